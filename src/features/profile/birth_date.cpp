/*
 * Formats a date in two fixed layouts, zero-padding day and month to two digits; the payload form
 * also pads the year to four.
 */
#include "birth_date.h"

namespace velmarisa {

QString birthDateText(QDate date) {
    return QStringLiteral("%1.%2.%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year());
}

QString birthDatePayload(QDate date) {
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

} // namespace velmarisa
