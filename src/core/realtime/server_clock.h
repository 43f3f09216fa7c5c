#pragma once

#include "time/clock.h"

#include <QDateTime>

#include <chrono>

namespace velmarisa {

// The service's idea of the time: the local clock plus the offset seen in the latest observation.
// Deadlines sent by the service are measured against it, so a device clock that is off does not shorten
// or stretch the time to answer.
class ServerClock {
public:
    explicit ServerClock(const Clock& clock = SystemClock::instance()) : m_clock(&clock) {}

    // The service stamped serverTime on a message sent at sentAt and received at receivedAt (local times);
    // replaces the offset, without averaging. A time too far from ours to keep the offset in microseconds
    // (some 292,000 years) is no observation.
    void observe(const QDateTime& serverTime, const QDateTime& sentAt, const QDateTime& receivedAt);
    // The local time in UTC plus the offset.
    [[nodiscard]] QDateTime now() const;
    // How long until the deadline by the service's time; zero once it has passed.
    [[nodiscard]] std::chrono::milliseconds remaining(const QDateTime& deadline) const;
    [[nodiscard]] std::chrono::microseconds offset() const { return m_offset; }

private:
    const Clock* m_clock;
    std::chrono::microseconds m_offset{0};
};

} // namespace velmarisa
