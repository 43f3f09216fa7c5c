/*
 * Turns JSON data into checked values, reporting at most one problem. Every typed read marks its
 * key as read and tests the value; nested objects get readers of their own that write to the same
 * error string, so a failure deep inside also stops the outer reader. Nested readers are finished
 * automatically, but whoever creates the top reader must call finish() after the last read, or
 * unknown keys pass unnoticed. readJsonFile() supplies the top object.
 */
#include "data_reader.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <array>
#include <cmath>

namespace devservice {

namespace {
// "-2d 4h": whole days, hours and minutes, in this order and each at most once; a minus for the past.
std::optional<qint64> spanSeconds(QString span) {
    // \z matches only at the very end, where $ would also let a trailing line break through. Five
    // digits at most keep the sums far inside qint64.
    static const QRegularExpression part(QStringLiteral("\\A([0-9]{1,5})([dhm])\\z"));
    static const QString units = QStringLiteral("dhm");
    constexpr std::array<qint64, 3> unitMinutes{qint64(24) * 60, 60, 1};
    const bool past = span.startsWith(u'-');
    if (past)
        span.remove(0, 1);
    qint64 minutes = 0;
    qsizetype next = 0;
    for (const QString& text : span.split(u' ')) {
        const QRegularExpressionMatch match = part.match(text);
        const qsizetype unit = match.hasMatch() ? units.indexOf(match.captured(2)) : -1;
        // `next` is the lowest unit still allowed. In "2d 4h" the units are 0 and 1, so both pass;
        // in "4h 2d" the second is 0 when 2 is needed, and a repeated unit fails likewise. Text
        // that does not match has unit -1 and always fails.
        if (unit < next)
            return std::nullopt;
        next = unit + 1;
        minutes += match.captured(1).toLongLong() * unitMinutes[std::size_t(unit)];
    }
    // "2d 4h" is 2880 + 240 = 3120 minutes, so 187200 seconds; "-5m" gives -300, the minus
    // covering the whole span.
    return (past ? -60 : 60) * minutes;
}
} // namespace

DataReader::DataReader(QJsonObject object, QString place, QString& error)
    : m_object(std::move(object)), m_place(std::move(place)), m_error(error) {}

QString DataReader::name(const QString& key) const {
    return m_place.isEmpty() ? key : m_place + u'.' + key;
}

void DataReader::fail(const QString& key, const QString& problem) {
    // Later problems are dropped, since they may only follow from the first.
    if (m_error.isEmpty())
        m_error = name(key) + u' ' + problem;
}

QJsonValue DataReader::take(const QString& key, bool required) {
    // Marked even when the key is absent or its value bad: asking for a key is what makes it known
    // to finish().
    m_read.insert(key);
    if (!ok())
        return QJsonValue::Undefined;
    const QJsonValue value = m_object.value(key);
    if (value.isUndefined() && required)
        fail(key, QStringLiteral("is missing"));
    return value;
}

QString DataReader::text(const QString& key) {
    const QJsonValue value = take(key, true);
    if (value.isUndefined())
        return {};
    if (!value.isString() || value.toString().isEmpty())
        fail(key, QStringLiteral("must be a non-empty string"));
    return ok() ? value.toString() : QString();
}

QString DataReader::optionalText(const QString& key) {
    if (m_object.contains(key))
        return text(key);
    // text() would report the absent key as missing, so it is only marked here.
    m_read.insert(key);
    return {};
}

int DataReader::integer(const QString& key, int lowest, int highest) {
    const QJsonValue value = take(key, true);
    // Failures return `lowest`, so the result stays in the caller's range even before ok() is
    // tested.
    if (value.isUndefined())
        return lowest;
    const double number = value.toDouble();
    if (!value.isDouble() || number < lowest || number > highest || number != std::trunc(number))
        fail(key, QStringLiteral("must be a whole number from %1 to %2").arg(lowest).arg(highest));
    return ok() ? int(number) : lowest;
}

std::optional<int> DataReader::optionalInteger(const QString& key, int lowest, int highest) {
    if (!m_object.contains(key)) {
        m_read.insert(key);
        return std::nullopt;
    }
    return integer(key, lowest, highest);
}

bool DataReader::flag(const QString& key) {
    const QJsonValue value = take(key, false);
    // A JSON null is a value, not an absent key, so it is refused here.
    if (!value.isUndefined() && !value.isBool())
        fail(key, QStringLiteral("must be true or false"));
    return ok() && value.toBool();
}

std::optional<QStringList> DataReader::optionalTexts(const QString& key) {
    const QJsonValue value = take(key, false);
    if (value.isUndefined())
        return std::nullopt;
    QStringList texts;
    for (const QJsonValue item : value.toArray()) {
        if (!item.isString() || item.toString().isEmpty())
            break;
        texts.append(item.toString());
    }
    // The loop stops at the first bad item, so a shorter list reveals it. toArray() is empty for
    // other types, which is why the array test is needed; an empty array passes.
    if (!value.isArray() || texts.size() != value.toArray().size())
        fail(key, QStringLiteral("must be an array of non-empty strings"));
    return ok() ? std::optional(texts) : std::nullopt;
}

QStringList DataReader::texts(const QString& key) {
    if (!m_object.contains(key)) {
        // Called only to mark the key and record that it is missing.
        take(key, true);
        return {};
    }
    return optionalTexts(key).value_or(QStringList());
}

qint64 DataReader::duration(const QString& key) {
    const QString span = text(key);
    if (!ok())
        return 0;
    const std::optional<qint64> seconds = spanSeconds(span);
    if (!seconds)
        fail(key, QStringLiteral("must be a span such as \"2d 4h\", \"90m\" or \"-5m\""));
    return seconds.value_or(0);
}

QDate DataReader::optionalDate(const QString& key) {
    const QString text = optionalText(key);
    // Empty text yields an invalid date, which is also the answer for an absent key, so only
    // non-empty text can be an error.
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!text.isEmpty() && !date.isValid())
        fail(key, QStringLiteral("must be a date such as 2001-04-12"));
    return date;
}

QJsonObject DataReader::optionalObject(const QString& key) {
    const QJsonValue value = take(key, false);
    if (!value.isUndefined() && !value.isObject())
        fail(key, QStringLiteral("must be an object"));
    // The object is handed over raw: keys inside it are not checked by finish().
    return value.toObject();
}

void DataReader::eachObject(const QString& key, bool required, const std::function<void(DataReader&)>& read) {
    const QJsonValue value = take(key, required);
    if (value.isUndefined())
        return;
    if (!value.isArray()) {
        fail(key, QStringLiteral("must be an array"));
        return;
    }
    const QJsonArray items = value.toArray();
    // The index becomes part of the place, so a bad status in the third account is reported at
    // accounts[2].status. The loop ends at the first problem.
    for (qsizetype i = 0; i < items.size() && ok(); ++i)
        readNested(items[i], name(key) + QStringLiteral("[%1]").arg(i), read);
}

void DataReader::child(const QString& key, bool required, const std::function<void(DataReader&)>& read) {
    const QJsonValue value = take(key, required);
    if (!value.isUndefined())
        readNested(value, name(key), read);
}

void DataReader::readNested(const QJsonValue& value, const QString& place,
                            const std::function<void(DataReader&)>& read) {
    if (!value.isObject()) {
        // Set directly because `place` is already the full path and fail() would prefix it again.
        // Nothing is overwritten: both callers get here only while there is no error.
        m_error = place + QStringLiteral(" must be an object");
        return;
    }
    DataReader nested(value.toObject(), place, m_error);
    read(nested);
    nested.finish();
}

void DataReader::finish() {
    // Skipped after an earlier problem, when reads cut short would make good keys look unknown.
    for (auto it = m_object.begin(); it != m_object.end() && ok(); ++it) {
        if (!m_read.contains(it.key()) && it.key() != QLatin1String("note"))
            fail(it.key(), QStringLiteral("is not a key of this entry"));
    }
}

std::optional<QJsonObject> readJsonFile(const QString& path, QString& error) {
    // Messages carry the bare file name, not the whole path.
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = name + QStringLiteral(": cannot be read (") + file.errorString() + u')';
        return std::nullopt;
    }
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError) {
        error =
            name + QStringLiteral(": not JSON at byte %1 (%2)").arg(parse.offset).arg(parse.errorString());
        return std::nullopt;
    }
    if (!document.isObject()) {
        error = name + QStringLiteral(": the top level must be an object");
        return std::nullopt;
    }
    return document.object();
}

} // namespace devservice
