#include "iso_date_time.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace velmarisa {

namespace {
// The largest year either way that the text form holds (six digits).
constexpr int kLargestYear = 999999;
} // namespace

std::optional<QDateTime> parseIsoDateTime(const QString& text) {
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
        // A zone holds offsets up to 14 hours either way, as real ones are; beyond that it is invalid. The
        // offset may also carry a six-digit year past what formatIsoDateTime writes (in UTC).
        const QDateTime zoned(date, time, QTimeZone(sign * (hours * 3600 + minutes * 60)));
        if (!zoned.isValid() || qAbs(zoned.toUTC().date().year()) > kLargestYear)
            return std::nullopt;
        return zoned;
    }
    const QDateTime local(date, time, Qt::LocalTime);
    if (!local.isValid())
        return std::nullopt;
    return local;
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
