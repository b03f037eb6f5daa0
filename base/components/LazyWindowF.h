#pragma once

#include <functional>
#include <utility>

/// A window made the first time it is asked for: a run that never opens it
/// does not pay for its widgets at the start. `make` builds it with a Qt
/// parent, which owns it from then on.
template <class T> class TLazyWindow {
public:
    using TMake = std::function<T *()>;

    explicit TLazyWindow(TMake make)
        : m_make(std::move(make))
    {}

    T *Get()
    {
        if (!m_window)
            m_window = m_make();
        return m_window;
    }
    T *operator->() { return Get(); }
    /// The window if it has been made, else null; never makes it.
    T *IfMade() const { return m_window; }
    bool IsVisible() const { return m_window && m_window->isVisible(); }

private:
    TMake m_make;
    T *m_window = nullptr;
};
