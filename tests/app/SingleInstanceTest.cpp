#include "tests/support/CoreAppFixture.h"

#include "app/SingleInstanceU.h"

#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureCoreApplication();
        ASSERT_TRUE(m_dir.isValid());
    }
    QTemporaryDir m_dir;
};

TEST_F(SingleInstanceTest, TheSecondStartAsksTheFirstToComeForward)
{
    TSingleInstance first(m_dir.path());
    ASSERT_FALSE(first.CheckSingleInstance());
    QSignalSpy activated(&first, &TSingleInstance::ActivateRequested);

    TSingleInstance second(m_dir.path());
    EXPECT_TRUE(second.CheckSingleInstance());
    EXPECT_TRUE(activated.wait(3000));
    EXPECT_EQ(activated.count(), 1);
}

// A hidden start (the bus, brisken-cli) while one runs leaves it as it is:
// no window pops up for a command typed in a terminal.
TEST_F(SingleInstanceTest, AHiddenSecondStartAsksNothing)
{
    TSingleInstance first(m_dir.path());
    ASSERT_FALSE(first.CheckSingleInstance());
    QSignalSpy activated(&first, &TSingleInstance::ActivateRequested);
    TSingleInstance second(m_dir.path());
    EXPECT_TRUE(second.CheckSingleInstance(false));
    EXPECT_FALSE(activated.wait(500));
}

TEST_F(SingleInstanceTest, TheLockOfAnEndedInstanceIsTakenOver)
{
    {
        TSingleInstance first(m_dir.path());
        ASSERT_FALSE(first.CheckSingleInstance());
    }
    // The socket file of a crashed instance stays behind; the lock does not.
    TSingleInstance again(m_dir.path());
    EXPECT_FALSE(again.CheckSingleInstance());
    TSingleInstance third(m_dir.path());
    EXPECT_TRUE(third.CheckSingleInstance());
}

TEST_F(SingleInstanceTest, OtherWordsOnTheSocketAreIgnored)
{
    TSingleInstance first(m_dir.path());
    ASSERT_FALSE(first.CheckSingleInstance());
    QSignalSpy activated(&first, &TSingleInstance::ActivateRequested);
    QLocalSocket socket;
    socket.connectToServer(first.SocketPath());
    ASSERT_TRUE(socket.waitForConnected(1000));
    socket.write("quit\n");
    socket.waitForBytesWritten(1000);
    EXPECT_FALSE(activated.wait(300));
}

} // namespace
