#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

/// An SNTP server on a loopback port for the tests: answers each request the
/// way it is told, well or in one of the broken ways a real network can show.
class TFakeSntpServer {
public:
    enum class TBehaviour {
        Good,
        WrongOriginate,
        WrongSourcePort,
        ClientMode,
        Leap3,
        Stratum0,
        Stratum16,
        Short20,
        ZeroTransmit,
        NoReply,
        /// 100 ms on the way in and 100 ms on the way back.
        Delayed
    };

    explicit TFakeSntpServer(TBehaviour behaviour, std::int64_t offsetUs = 0);
    ~TFakeSntpServer();
    TFakeSntpServer(const TFakeSntpServer &) = delete;
    TFakeSntpServer &operator=(const TFakeSntpServer &) = delete;

    std::uint16_t Port() const { return m_port; }
    int Requests() const { return m_requests.load(); }

private:
    void Serve();

    TBehaviour m_behaviour;
    std::int64_t m_offsetUs;
    int m_fd = -1;
    int m_otherFd = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::thread m_thread;
};
