/*
 * Formats a tournament's start for display, treating a value that is not a string like text that
 * does not parse.
 */
#include "guest_date.h"

#include "time/iso_date_time.h"

namespace velmarisa {

QString guestDate(const QJsonValue& startAt, const QTimeZone& zone) {
    const std::optional<QDateTime> start =
        startAt.isString() ? parseIsoDateTime(startAt.toString()) : std::nullopt;
    if (!start)
        return QStringLiteral("Время уточняется");
    // A start at 06:30 UTC reads 09:30 in a UTC+3 zone.
    return start->toTimeZone(zone).toString(QStringLiteral("dd.MM · HH:mm"));
}

} // namespace velmarisa
