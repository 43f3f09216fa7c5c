#pragma once

#include <QJsonObject>
#include <QString>

namespace velmarisa {

// The picture identity of an award: a known badge key or stable code, an older badge key's identity, or
// first_flight.
[[nodiscard]] QString awardIdentity(const QJsonObject& award);
// Earned, marked completed, or progress at its target.
[[nodiscard]] bool awardComplete(const QJsonObject& award);
// Progress at its target ("current" 0 and "target" 1 when absent).
[[nodiscard]] bool awardReached(const QJsonObject& award);
// The award's picture path: the identity, with "_secret" or "_locked" while it is incomplete.
[[nodiscard]] QString arenaAwardAsset(const QJsonObject& award);

} // namespace velmarisa
