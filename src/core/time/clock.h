#pragma once

#include <QDateTime>
#include <QElapsedTimer>

namespace velmarisa {

// Wall time and a monotonic stopwatch, injected so that tests can move time.
class Clock {
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual QDateTime now() const = 0;
    // Milliseconds on a monotonic scale with an arbitrary origin.
    [[nodiscard]] virtual qint64 monotonicMs() const = 0;
};

class SystemClock final : public Clock {
public:
    SystemClock() { m_start.start(); }
    [[nodiscard]] QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    [[nodiscard]] qint64 monotonicMs() const override { return m_start.elapsed(); }

    static Clock& instance() {
        static SystemClock clock;
        return clock;
    }

private:
    QElapsedTimer m_start;
};

} // namespace velmarisa
