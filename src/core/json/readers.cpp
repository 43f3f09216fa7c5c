/*
 * Turns loosely typed JSON values into plain Qt types and display texts, with a default where a
 * value does not fit. textForm() is the common step: toInt() and the two date formatters parse the
 * text it gives. Real JSON numbers skip that step in toInt(), and ratio() is built on toInt(). The
 * functions share no changing state, so the order of calls does not matter.
 */
#include "readers.h"

#include "time/iso_date_time.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

namespace velmarisa::json {

namespace {

// The sign and the "0x" prefix come off first, then every remaining character must be a digit,
// because toULongLong() has looser rules of its own, such as ignoring white space. "-0x10" gives
// -16, while "1.5", "+-3" and a bare "-" give nothing.
std::optional<qint64> parseWholeNumber(QString text) {
    text = text.trimmed();
    bool negative = false;
    if (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'))) {
        negative = text.startsWith(QLatin1Char('-'));
        text.remove(0, 1);
    }
    int base = 10;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        text.remove(0, 2);
    }
    if (text.isEmpty())
        return std::nullopt;
    for (QChar c : text) {
        const bool digit = base == 16 ? std::isxdigit(c.toLatin1()) != 0 : c.isDigit() && c.unicode() < 128;
        if (!digit)
            return std::nullopt;
    }
    bool ok = false;
    const qulonglong magnitude = text.toULongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    // The negative side reaches one further: "-9223372036854775808" has the magnitude limit + 1
    // and still fits, while the same digits without the sign are refused.
    const auto limit = static_cast<qulonglong>(std::numeric_limits<qint64>::max());
    if (!negative && magnitude > limit)
        return std::nullopt;
    if (negative && magnitude > limit + 1)
        return std::nullopt;
    // Subtracting in unsigned arithmetic wraps instead of overflowing, so the smallest qint64
    // needs no case of its own.
    return negative ? static_cast<qint64>(0 - magnitude) : static_cast<qint64>(magnitude);
}

// `month` counts from 1 as in QDate, so 3 picks index 2, "мар". The range is not checked here.
const QString& monthAbbreviation(int month) {
    static const QString months[] = {"янв", "фев", "мар", "апр", "май", "июн",
                                     "июл", "авг", "сен", "окт", "ноя", "дек"};
    return months[month - 1];
}

const QString kSeparator = QStringLiteral(" \u00B7 ");

} // namespace

QString textForm(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // 5.0 becomes "5", without a fraction or an exponent. The 1e15 bound also keeps the cast
        // well inside qint64.
        if (std::trunc(number) == number && std::abs(number) < 1e15)
            return QString::number(static_cast<qint64>(number));
        // 17 significant digits are enough to tell any two doubles apart, so 0.1 reads
        // "0.10000000000000001".
        return QString::number(number, 'g', 17);
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QStringLiteral("null");
    case QJsonValue::Array:
    case QJsonValue::Object:
        return QStringLiteral("[structured]");
    }
    return {};
}

QString textOrEmpty(const QJsonValue& value) {
    return value.isUndefined() || value.isNull() ? QString() : textForm(value);
}

QJsonObject map(const QJsonValue& value) {
    return value.isObject() ? value.toObject() : QJsonObject();
}

QList<QJsonObject> maps(const QJsonValue& value) {
    QList<QJsonObject> result;
    if (!value.isArray())
        return result;
    for (const QJsonValue element : value.toArray()) {
        if (element.isObject())
            result.append(element.toObject());
    }
    return result;
}

qint64 toInt(const QJsonValue& value) {
    if (value.isDouble()) {
        const double number = std::trunc(value.toDouble());
        // The bound is 2 to the power of 63. Casting a double that large to qint64 is undefined,
        // so the result stops at the end of the range; a text that is too large gives 0 instead.
        if (number >= 9.2233720368547758e18)
            return std::numeric_limits<qint64>::max();
        if (number <= -9.2233720368547758e18)
            return std::numeric_limits<qint64>::min();
        return static_cast<qint64>(number);
    }
    return parseWholeNumber(textForm(value)).value_or(0);
}

double ratio(const QJsonValue& value, const QJsonValue& total) {
    const qint64 t = toInt(total);
    // Leaving here avoids a division by zero, and covers a total that is missing or unreadable,
    // since toInt() makes it 0.
    if (t <= 0)
        return 0.0;
    return std::clamp(static_cast<double>(toInt(value)) / static_cast<double>(t), 0.0, 1.0);
}

QString date(const QJsonValue& value) {
    const auto parsed = parseIsoDateTime(textForm(value));
    if (!parsed)
        return QStringLiteral("Дата уточняется");
    const QDateTime local = parsed->toLocalTime();
    return local.toString(QStringLiteral("dd.MM.yyyy")) + kSeparator +
           local.toString(QStringLiteral("HH:mm"));
}

QString shortDate(const QJsonValue& value) {
    const auto parsed = parseIsoDateTime(textForm(value));
    if (!parsed)
        return QStringLiteral("Дата скоро");
    const QDateTime local = parsed->toLocalTime();
    return QString::number(local.date().day()) + QLatin1Char(' ') + monthAbbreviation(local.date().month()) +
           kSeparator + local.toString(QStringLiteral("HH:mm"));
}

} // namespace velmarisa::json
