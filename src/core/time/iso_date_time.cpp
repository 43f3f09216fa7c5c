#include "iso_date_time.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>

namespace velmarisa {

namespace {

// The largest year either way that the text form holds (six digits).
constexpr int kLargestYear = 999999;

// The fields of "YYYY-MM-DDTHH:MM[:SS[.F]]" with "Z" or "±HH:MM", the forms the service writes.
struct CommonForm {
    QDate date;
    QTime time;
    bool utc = true;
    int offsetSeconds = 0;
};

// The number written by the count ASCII digits at position, or -1 when one of them is something else.
int digitsAt(QStringView text, qsizetype position, qsizetype count) {
    int number = 0;
    for (qsizetype i = position; i < position + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        number = number * 10 + (c - u'0');
    }
    return number;
}

// Reads the common forms, with every field in range, by hand; none for anything else, which the general
// pattern then decides on. Catalogues and realtime frames carry one such text per record or frame.
std::optional<CommonForm> readCommonForm(QStringView text) {
    // "YYYY-MM-DDTHH:MM" and a zone of at least one character.
    constexpr qsizetype shortest = 17;
    if (text.size() < shortest || text[4] != u'-' || text[7] != u'-' || text[13] != u':')
        return std::nullopt;
    if (const char16_t separator = text[10].unicode();
        separator != u'T' && separator != u't' && separator != u' ')
        return std::nullopt;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    int second = 0;
    int millisecond = 0;
    qsizetype position = 16;
    if (text[position] == u':') {
        second = position + 3 <= text.size() ? digitsAt(text, position + 1, 2) : -1;
        position += 3;
        if (position < text.size() && (text[position] == u'.' || text[position] == u',')) {
            const qsizetype first = ++position;
            while (position < text.size() && position - first < 10 && digitsAt(text, position, 1) >= 0)
                ++position;
            const qsizetype digits = position - first;
            // Up to nine digits (nanoseconds); more is left to the pattern. Milliseconds are kept, truncated.
            if (digits < 1 || digits > 9)
                return std::nullopt;
            millisecond = digitsAt(text, first, std::min<qsizetype>(digits, 3));
            for (qsizetype scale = digits; scale < 3; ++scale)
                millisecond *= 10;
        }
    }
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 || position >= text.size())
        return std::nullopt;

    CommonForm form;
    const char16_t zone = text[position].unicode();
    if (zone == u'Z' || zone == u'z') {
        if (position + 1 != text.size())
            return std::nullopt;
    } else if (zone == u'+' || zone == u'-') {
        if (position + 6 != text.size() || text[position + 3] != u':')
            return std::nullopt;
        const int offsetHours = digitsAt(text, position + 1, 2);
        const int offsetMinutes = digitsAt(text, position + 4, 2);
        // Fixed-offset zones reach fourteen hours either way; the pattern decides on the rest.
        if (offsetHours < 0 || offsetMinutes < 0 || offsetMinutes > 59 ||
            offsetHours * 60 + offsetMinutes > 14 * 60)
            return std::nullopt;
        form.utc = false;
        form.offsetSeconds = (zone == u'-' ? -1 : 1) * (offsetHours * 3600 + offsetMinutes * 60);
    } else {
        return std::nullopt;
    }
    if (!QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second, millisecond))
        return std::nullopt;
    form.date = QDate(year, month, day);
    form.time = QTime(hour, minute, second, millisecond);
    return form;
}

} // namespace

namespace detail {

std::optional<QDateTime> parseIsoDateTimeByPattern(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[Tt ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)?)"
        R"(\s*(?:([Zz])|([+-])(\d\d)(?::?(\d\d))?)?$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;

    const auto number = [&](int group) {
        return match.captured(group).isEmpty() ? 0 : match.captured(group).toInt();
    };
    const QDate date(number(1), number(2), number(3));
    int milliseconds = 0;
    if (const QString fraction = match.captured(7); !fraction.isEmpty())
        milliseconds = (fraction + QStringLiteral("00")).left(3).toInt();
    const QTime time(number(4), number(5), number(6), milliseconds);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;

    if (!match.captured(8).isEmpty())
        return QDateTime(date, time, QTimeZone::utc());
    if (!match.captured(9).isEmpty()) {
        const int hours = number(10);
        const int minutes = number(11);
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        const int sign = match.captured(9) == QLatin1String("-") ? -1 : 1;
        // Beyond fourteen hours either way there is no such zone, and the time is invalid. The offset may
        // also carry a six-digit year past what formatIsoDateTime writes (in UTC).
        QDateTime zoned(date, time, QTimeZone(sign * (hours * 3600 + minutes * 60)));
        if (!zoned.isValid() || qAbs(zoned.toUTC().date().year()) > kLargestYear)
            return std::nullopt;
        return zoned;
    }
    QDateTime local(date, time, Qt::LocalTime);
    if (!local.isValid())
        return std::nullopt;
    return local;
}

} // namespace detail

std::optional<QDateTime> parseIsoDateTime(const QString& text) {
    if (const std::optional<CommonForm> form = readCommonForm(text)) {
        return QDateTime(form->date, form->time,
                         form->utc ? QTimeZone::utc() : QTimeZone(form->offsetSeconds));
    }
    return detail::parseIsoDateTimeByPattern(text);
}

std::optional<qint64> parseIsoDateTimeMsecs(const QString& text) {
    if (const std::optional<CommonForm> form = readCommonForm(text)) {
        constexpr qint64 unixEpochJulianDay = 2'440'588;
        constexpr qint64 msecsPerDay = 86'400'000;
        return (form->date.toJulianDay() - unixEpochJulianDay) * msecsPerDay +
               form->time.msecsSinceStartOfDay() - qint64(form->offsetSeconds) * 1000;
    }
    const std::optional<QDateTime> parsed = detail::parseIsoDateTimeByPattern(text);
    if (!parsed)
        return std::nullopt;
    return parsed->toMSecsSinceEpoch();
}

QString formatIsoDateTime(const QDateTime& value) {
    const bool local = value.timeSpec() == Qt::LocalTime;
    const QDateTime shown = local ? value : value.toUTC();
    const QDate date = shown.date();
    const int year = date.year();
    // Years outside 0..9999 take a sign and six digits, as ISO-8601 expanded years do.
    const QString yearText = year >= 0 && year <= 9999
                                 ? QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'))
                                 : (year < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
                                       QStringLiteral("%1").arg(qAbs(year), 6, 10, QLatin1Char('0'));
    QString text = yearText + shown.toString(QStringLiteral("-MM-dd'T'HH:mm:ss.zzz"));
    if (!local)
        text += QLatin1Char('Z');
    return text;
}

} // namespace velmarisa
