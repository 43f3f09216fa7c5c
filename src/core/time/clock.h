#pragma once

#include <QDateTime>
#include <QElapsedTimer>

#include <chrono>

namespace velmarisa {

// Wall time and a monotonic stopwatch, injected so that tests can move time.
class Clock {
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual QDateTime now() const = 0;
    // Milliseconds on a monotonic scale with an arbitrary origin.
    [[nodiscard]] virtual qint64 monotonicMs() const = 0;
    // Wall time in microseconds since 1970; a clock that knows only milliseconds gives whole thousands.
    [[nodiscard]] virtual qint64 epochMicroseconds() const { return now().toMSecsSinceEpoch() * 1000; }
};

class SystemClock final : public Clock {
public:
    SystemClock() { m_start.start(); }
    [[nodiscard]] QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    [[nodiscard]] qint64 monotonicMs() const override { return m_start.elapsed(); }
    [[nodiscard]] qint64 epochMicroseconds() const override {
        using namespace std::chrono;
        return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    }

    static Clock& instance() {
        static SystemClock clock;
        return clock;
    }

private:
    QElapsedTimer m_start;
};

} // namespace velmarisa
