#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cstdint>
#include <optional>

// The JSON value of a fuzz input, or none when the bytes are not JSON. A bare number, text or null counts
// as well: the service may send them where a reader expects something else.
inline std::optional<QJsonValue> jsonValueOf(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error == QJsonParseError::NoError)
        return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + bytes + ']', &error);
    if (error.error != QJsonParseError::NoError || wrapped.array().size() != 1)
        return std::nullopt;
    return wrapped.array().first();
}

inline std::optional<QJsonValue> jsonValueOf(const uint8_t* data, size_t size) {
    return jsonValueOf(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
}

// Calls visit on the value and on every value nested in it, depth first, up to a bound on their number.
template <typename Visit> void forEachNestedValue(const QJsonValue& value, Visit&& visit, int& budget) {
    if (budget-- <= 0)
        return;
    visit(value);
    if (value.isArray()) {
        for (const QJsonValue& element : value.toArray())
            forEachNestedValue(element, visit, budget);
    } else if (value.isObject()) {
        for (const QJsonValue& member : value.toObject())
            forEachNestedValue(member, visit, budget);
    }
}
