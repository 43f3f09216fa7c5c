#include "server_clock.h"

#include <QtNumeric>

#include <optional>

namespace velmarisa {

namespace {
// Microseconds since 1970, or none beyond some 292,000 years either way.
std::optional<qint64> microseconds(const QDateTime& time) {
    qint64 result = 0;
    if (qMulOverflow(time.toMSecsSinceEpoch(), qint64(1000), &result))
        return std::nullopt;
    return result;
}
} // namespace

void ServerClock::observe(const QDateTime& serverTime, const QDateTime& sentAt, const QDateTime& receivedAt) {
    const std::optional<qint64> server = microseconds(serverTime);
    const std::optional<qint64> sent = microseconds(sentAt);
    const std::optional<qint64> received = microseconds(receivedAt);
    qint64 roundTrip = 0;
    if (!server || !sent || !received || qSubOverflow(*received, *sent, &roundTrip))
        return;
    // The service stamped the message halfway through the round trip, as far as we can tell.
    qint64 offset = 0;
    if (qSubOverflow(*server, *sent + roundTrip / 2, &offset))
        return;
    m_offset = std::chrono::microseconds(offset);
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
