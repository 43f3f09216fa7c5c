#include "server_clock.h"

namespace velmarisa {

namespace {
qint64 microseconds(const QDateTime& time) {
    return time.toMSecsSinceEpoch() * 1000;
}
} // namespace

void ServerClock::observe(const QDateTime& serverTime, const QDateTime& sentAt, const QDateTime& receivedAt) {
    // The service stamped the message halfway through the round trip, as far as we can tell.
    const qint64 sent = microseconds(sentAt);
    const qint64 midpoint = sent + (microseconds(receivedAt) - sent) / 2;
    m_offset = std::chrono::microseconds(microseconds(serverTime) - midpoint);
}

QDateTime ServerClock::now() const {
    return m_clock->now().toUTC().addMSecs(
        std::chrono::duration_cast<std::chrono::milliseconds>(m_offset).count());
}

std::chrono::milliseconds ServerClock::remaining(const QDateTime& deadline) const {
    const qint64 left = now().msecsTo(deadline);
    return std::chrono::milliseconds(left > 0 ? left : 0);
}

} // namespace velmarisa
