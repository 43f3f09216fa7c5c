/*
 * Gives tests a wall time and a millisecond counter that move together, and only through advance.
 */
#pragma once

#include "time/clock.h"

#include <QDateTime>
#include <QTimeZone>

// Wall time that moves only when a test moves it.
class FakeClock final : public velmarisa::Clock {
public:
    explicit FakeClock(QDateTime now = QDateTime(QDate(2025, 3, 5), QTime(12, 0), QTimeZone::utc()))
        : m_now(now) {}
    [[nodiscard]] QDateTime now() const override { return m_now; }
    [[nodiscard]] qint64 monotonicMs() const override { return m_monotonicMs; }
    // From the default start, advance(1500) gives 12:00:01.500 and a counter of 1500.
    void advance(qint64 ms) {
        m_now = m_now.addMSecs(ms);
        m_monotonicMs += ms;
    }

private:
    QDateTime m_now;
    qint64 m_monotonicMs = 0;
};
