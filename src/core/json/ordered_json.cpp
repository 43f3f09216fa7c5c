/*
 * Writes JSON objects field by field so that they keep the order of the list, which QJsonObject
 * would replace with sorted keys. Keys and values both pass through encodeValue, which leaves
 * quoting and escaping to Qt. Objects held inside a QJsonValue are written by Qt and do not keep a
 * custom order.
 */
#include "ordered_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace velmarisa::json {

QByteArray encodeValue(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Object:
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    case QJsonValue::Array:
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    case QJsonValue::Undefined:
        return QByteArrayLiteral("null");
    default: {
        // A scalar inside a one-element array gives its exact JSON text.
        const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        // Cuts off the array's brackets: [12.5] becomes 12.5.
        return wrapped.mid(1, wrapped.size() - 2);
    }
    }
}

QByteArray encodeOrdered(const OrderedFields& fields) {
    QByteArray out = "{";
    for (const auto& [key, value] : fields) {
        // A size of 1 means that only the opening brace is there, so the first field gets no
        // comma.
        if (out.size() > 1)
            out += ',';
        out += encodeValue(key) + ':' + encodeValue(value);
    }
    return out + '}';
}

QByteArray encodeNested(const NestedFields& fields) {
    QByteArray out = "{";
    for (const auto& [key, value] : fields) {
        if (out.size() > 1)
            out += ',';
        out += encodeValue(key) + ':';
        // An ordered value keeps its own order one level down.
        out += std::holds_alternative<OrderedFields>(value) ? encodeOrdered(std::get<OrderedFields>(value))
                                                            : encodeValue(std::get<QJsonValue>(value));
    }
    return out + '}';
}

} // namespace velmarisa::json
