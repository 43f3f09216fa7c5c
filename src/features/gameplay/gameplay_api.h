#pragma once

#include "network/api_client.h"
#include "network/api_failures.h"

#include <QJsonObject>

namespace velmarisa {

// The client of the game runtime. Refusals (status 400 and above) raise GameplayFailure; transport errors and
// undecodable answers pass through unchanged.
class GameplayApi {
public:
    explicit GameplayApi(AppConfig config) : m_client(std::move(config)) {}

    // The player's unfinished game: "active", "tournamentId", "sessionId", "streams", "moduleId".
    [[nodiscard]] QCoro::Task<QJsonObject> active(QString accessToken);

private:
    ApiClient m_client;
};

} // namespace velmarisa
