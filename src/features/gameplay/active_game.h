#pragma once

#include <QJsonObject>
#include <QString>

namespace velmarisa {

// Whether an active game record is the running game of this tournament: "active" exactly true, the same
// "tournamentId" and a non-empty "sessionId" (without a session there is nothing to join).
[[nodiscard]] bool isActiveGameForTournament(const QJsonObject& activeGame, const QString& tournamentId);

} // namespace velmarisa
