#pragma once

#include <QJsonObject>
#include <QString>

namespace velmarisa {

// The name a standings row shows to everybody: the trimmed "displayName" (or "Участник"), then " · " and
// the trimmed "city" when there is one.
[[nodiscard]] QString publicPlayerName(const QJsonObject& row);

} // namespace velmarisa
