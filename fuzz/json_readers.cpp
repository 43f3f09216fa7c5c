// The loosely typed JSON readers: total over every value a service answer can hold, and consistent with
// one another.
#include "fuzz_check.h"
#include "json_input.h"

#include "time/iso_date_time.h"
#include "json/ordered_json.h"
#include "json/readers.h"

#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <cstdlib>

using namespace velmarisa;

namespace {

void checkReaders(const QJsonValue& value, const QJsonValue& neighbour) {
    const QJsonObject object = json::map(value);
    FUZZ_CHECK(value.isObject() ? object == value.toObject() : object.isEmpty());

    const QList<QJsonObject> objects = json::maps(value);
    qsizetype objectElements = 0;
    if (value.isArray()) {
        for (const QJsonValue& element : value.toArray()) {
            if (element.isObject()) {
                FUZZ_CHECK(objectElements < objects.size() && objects[objectElements] == element.toObject());
                ++objectElements;
            }
        }
    }
    FUZZ_CHECK(objects.size() == objectElements);

    // A whole number reads back from its own text.
    const qint64 number = json::toInt(value);
    FUZZ_CHECK(json::toInt(QJsonValue(QString::number(number))) == number);
    if (value.isDouble() && std::isfinite(value.toDouble()))
        FUZZ_CHECK(std::abs(static_cast<double>(number)) <= std::abs(value.toDouble()));

    const double ratio = json::ratio(value, neighbour);
    FUZZ_CHECK(ratio >= 0.0 && ratio <= 1.0);

    const QString text = json::textForm(value);
    FUZZ_CHECK(!text.isEmpty() || (value.isString() && value.toString().isEmpty()));
    const QString orEmpty = json::textOrEmpty(value);
    FUZZ_CHECK(orEmpty == (value.isNull() || value.isUndefined() ? QString() : text));

    // The date lines show a readable date-time in local time, or their fixed fallback.
    static const QRegularExpression dateLine(
        QStringLiteral("^-?\\d{2}\\.\\d{2}\\.-?\\d{4,} · \\d{2}:\\d{2}$"));
    static const QRegularExpression shortDateLine(
        QStringLiteral("^\\d{1,2} (янв|фев|мар|апр|май|июн|июл|авг|сен|окт|ноя|дек) · \\d{2}:\\d{2}$"));
    const bool readable = parseIsoDateTime(text).has_value();
    const QString date = json::date(value);
    FUZZ_CHECK(readable ? dateLine.match(date).hasMatch() : date == QStringLiteral("Дата уточняется"));
    const QString shortDate = json::shortDate(value);
    FUZZ_CHECK(readable ? shortDateLine.match(shortDate).hasMatch()
                        : shortDate == QStringLiteral("Дата скоро"));

    // What the ordered encoder writes reads back as the same value.
    const std::optional<QJsonValue> encoded = jsonValueOf(json::encodeValue(value));
    FUZZ_CHECK(encoded.has_value());
    FUZZ_CHECK(*encoded == (value.isUndefined() ? QJsonValue() : value));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<QJsonValue> root = jsonValueOf(data, size);
    if (!root)
        return 0;
    // Each value is also read as the total of a ratio over the value visited before it.
    QJsonValue previous = *root;
    int budget = 2000;
    forEachNestedValue(
        *root,
        [&](const QJsonValue& value) {
            checkReaders(value, previous);
            checkReaders(previous, value);
            previous = value;
        },
        budget);
    checkReaders(QJsonValue(QJsonValue::Undefined), *root);
    return 0;
}
