#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace velmarisa::json {

// Total readers of loosely typed service values: none of them ever fails.

// An object as it is; anything else gives an empty object.
[[nodiscard]] QJsonObject map(const QJsonValue& value);
// The objects of an array in their order, other elements skipped; anything else gives an empty list.
[[nodiscard]] QList<QJsonObject> maps(const QJsonValue& value);
// Numbers truncated toward zero; texts parsed as whole numbers (sign, "0x" hex, white space); else 0.
[[nodiscard]] qint64 toInt(const QJsonValue& value);
// value / total as whole numbers, clamped to 0..1; 0 when total is not positive.
[[nodiscard]] double ratio(const QJsonValue& value, const QJsonValue& total);
// "05.03.2025 · 18:30" in local time, or "Дата уточняется".
[[nodiscard]] QString date(const QJsonValue& value);
// "5 мар · 18:30" in local time, or "Дата скоро".
[[nodiscard]] QString shortDate(const QJsonValue& value);

// The text form of a JSON value, as a loosely typed reader sees it ("null" for none).
[[nodiscard]] QString textForm(const QJsonValue& value);
// The text form, or the empty text when the value is absent or null.
[[nodiscard]] QString textOrEmpty(const QJsonValue& value);

} // namespace velmarisa::json
