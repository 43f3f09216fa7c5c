/*
 * Splits the whole seconds left until a start into zero-padded hour, minute and second texts,
 * which both label methods join, so the visible and the spoken form agree.
 */
#include "lobby_countdown.h"

#include "time/iso_date_time.h"

namespace velmarisa {

QString LobbyCountdown::text() const {
    return hours + QLatin1Char(':') + minutes + QLatin1Char(':') + seconds;
}

QString LobbyCountdown::accessibleLabel() const {
    return QStringLiteral("До начала ") + hours + QStringLiteral(" часов ") + minutes +
           QStringLiteral(" минут ") + seconds + QStringLiteral(" секунд");
}

LobbyCountdown lobbyCountdown(const QJsonValue& startAt, const QDateTime& now) {
    qint64 remaining = 0;
    if (startAt.isString()) {
        if (const auto start = parseIsoDateTime(startAt.toString()))
            remaining = std::max<qint64>(0, now.secsTo(*start));
    }
    const auto twoDigits = [](qint64 value) {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    };
    // Only minutes and seconds wrap at 60: 90061 seconds give "25", "01" and "01".
    return {twoDigits(remaining / 3600), twoDigits(remaining / 60 % 60), twoDigits(remaining % 60)};
}

} // namespace velmarisa
