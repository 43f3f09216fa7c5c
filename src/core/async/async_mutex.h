#pragma once

#include "async/settlement.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include <deque>
#include <memory>

namespace velmarisa {

// Mutual exclusion between coroutines of the UI thread: a multi-step read-modify-write (for example
// updating an index and then the entry it lists) must not interleave with another one. Waiters are
// served in the order they arrived.
class AsyncMutex {
public:
    class Guard {
    public:
        explicit Guard(AsyncMutex* mutex) : m_mutex(mutex) {}
        Guard(Guard&& other) noexcept : m_mutex(std::exchange(other.m_mutex, nullptr)) {}
        Guard& operator=(Guard&&) = delete;
        ~Guard() {
            if (m_mutex)
                m_mutex->unlock();
        }

    private:
        AsyncMutex* m_mutex;
    };

    [[nodiscard]] QCoro::Task<Guard> lock() {
        if (!m_locked) {
            m_locked = true;
            co_return Guard(this);
        }
        auto turn = std::make_shared<detail::Settlement>();
        m_waiters.push_back(turn);
        co_await qCoro(turn.get(), &detail::Settlement::settled);
        // unlock() handed the lock over without releasing it.
        co_return Guard(this);
    }

private:
    void unlock() {
        if (m_waiters.empty()) {
            m_locked = false;
            return;
        }
        const std::shared_ptr<detail::Settlement> next = m_waiters.front();
        m_waiters.pop_front();
        Q_EMIT next->settled();
    }

    bool m_locked = false;
    std::deque<std::shared_ptr<detail::Settlement>> m_waiters;
};

} // namespace velmarisa
