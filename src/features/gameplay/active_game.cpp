/*
 * Compares JSON values strictly by type, so an "active" of 1 or "true", or a numeric
 * "tournamentId", does not match.
 */
#include "active_game.h"

namespace velmarisa {

bool isActiveGameForTournament(const QJsonObject& activeGame, const QString& tournamentId) {
    const QJsonValue sessionId = activeGame.value(QLatin1String("sessionId"));
    return activeGame.value(QLatin1String("active")) == QJsonValue(true) &&
           activeGame.value(QLatin1String("tournamentId")) == QJsonValue(tournamentId) &&
           sessionId.isString() && !sessionId.toString().isEmpty();
}

} // namespace velmarisa
