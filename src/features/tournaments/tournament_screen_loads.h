#pragma once

#include "features/gameplay/gameplay_api.h"
#include "tournament_api.h"

#include <memory>

namespace velmarisa {

// The detail screen's object: the tournament record with "materials", "activeGame" and "spectatorAccess"
// added. The four requests run at once; any failure fails the load.
[[nodiscard]] QCoro::Task<QJsonObject> loadTournamentDetail(std::shared_ptr<TournamentApi> api,
                                                            std::shared_ptr<GameplayApi> gameplay,
                                                            QString accessToken, QString tournamentId);

// The lobby's object: the tournament record, every key of the lobby record written over it, and
// "materials". The three requests run at once; any failure fails the load.
[[nodiscard]] QCoro::Task<QJsonObject> loadTournamentLobby(std::shared_ptr<TournamentApi> api,
                                                           QString accessToken, QString tournamentId);

} // namespace velmarisa
