#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <utility>
#include <variant>

namespace velmarisa::json {

// A JSON object whose keys keep the order in which they were written (QJsonObject sorts them).
using OrderedFields = QList<std::pair<QString, QJsonValue>>;

// Compact JSON text of one value; undefined is written as null.
[[nodiscard]] QByteArray encodeValue(const QJsonValue& value);
// Compact JSON text of an object with its keys in the given order.
[[nodiscard]] QByteArray encodeOrdered(const OrderedFields& fields);

// An object whose members may themselves be objects with ordered keys (a record inside a request body).
using NestedFields = QList<std::pair<QString, std::variant<QJsonValue, OrderedFields>>>;
[[nodiscard]] QByteArray encodeNested(const NestedFields& fields);

} // namespace velmarisa::json
