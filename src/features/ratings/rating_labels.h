#pragma once

#include <QJsonValue>
#include <QString>

namespace velmarisa {

// The short label of a rating scope type ("Общий", "Лига", "Сезон", "Сезон · лига", else "Рейтинг").
[[nodiscard]] QString scopeLabel(const QString& scopeType);
// Accuracy in hundredths of a per cent as the shortest decimal that reads back the same, always with a
// fractional digit: 8750 → "87.5", 9000 → "90.0". Empty when the value is not a number.
[[nodiscard]] QString accuracyText(const QJsonValue& basisPoints);
// A rating change with its sign: "+12", "+0", "-7".
[[nodiscard]] QString signedDelta(qint64 delta);
// A place, a total or a count as the screens print it: the value's text, or `absent` when it is missing
// or null.
[[nodiscard]] QString valueText(const QJsonValue& value, const QString& absent);

} // namespace velmarisa
