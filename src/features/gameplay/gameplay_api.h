#pragma once

#include "network/api_client.h"
#include "network/api_failures.h"

#include <QJsonObject>

namespace velmarisa {

// The client of the game runtime. Refusals (status 400 and above) raise GameplayFailure; transport errors and
// undecodable answers pass through unchanged.
class GameplayApi {
public:
    GameplayApi(AppConfig config, std::shared_ptr<LoggingHttpClient> http)
        : m_client(std::move(config), std::move(http)) {}

    // The player's unfinished game: "active", "tournamentId", "sessionId", "streams", "moduleId".
    [[nodiscard]] QCoro::Task<QJsonObject> active(QString accessToken);
    // The authoritative state of the player's game session.
    [[nodiscard]] QCoro::Task<QJsonObject> state(QString sessionId, QString accessToken);
    // The final standings of a finished tournament ("standings").
    [[nodiscard]] QCoro::Task<QJsonObject> result(QString tournamentId, QString accessToken);

private:
    [[nodiscard]] QCoro::Task<QJsonObject> get(QString path, QString accessToken);

    ApiClient m_client;
};

} // namespace velmarisa
