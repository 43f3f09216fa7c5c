#pragma once

#include <QJsonValue>
#include <QString>

namespace velmarisa {

// The spectator view's phase in words ("ожидание", "идёт вопрос", ...), compared exactly; anything unknown,
// lower-case spellings included, is "синхронизация". Shown in capitals.
[[nodiscard]] QString broadcastPhaseLabel(const QJsonValue& phase);

} // namespace velmarisa
