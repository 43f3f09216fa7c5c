#pragma once

#include "network/api_client.h"
#include "network/api_failures.h"

#include <QJsonObject>

#include <chrono>

namespace velmarisa {

// The client of the game runtime. Refusals (status 400 and above) raise GameplayFailure; transport errors and
// undecodable answers pass through unchanged. A read that has not ended (answer and body) within the
// time-out fails with TimeoutError, so that a service that stops answering cannot hold up the callers that
// wait for one read to finish before the next.
class GameplayApi {
public:
    static constexpr std::chrono::milliseconds defaultTimeout{15'000};

    GameplayApi(AppConfig config, std::shared_ptr<QaHttpClient> http,
                std::chrono::milliseconds timeout = defaultTimeout)
        : m_client(std::move(config), std::move(http)), m_timeout(timeout) {}

    // The player's unfinished game: "active", "tournamentId", "sessionId", "streams", "moduleId".
    [[nodiscard]] QCoro::Task<QJsonObject> active(QString accessToken);
    // The authoritative state of the player's game session.
    [[nodiscard]] QCoro::Task<QJsonObject> state(QString sessionId, QString accessToken);
    // The final standings of a finished tournament ("standings").
    [[nodiscard]] QCoro::Task<QJsonObject> result(QString tournamentId, QString accessToken);

private:
    [[nodiscard]] QCoro::Task<QJsonObject> get(QString path, QString accessToken);
    [[nodiscard]] QCoro::Task<QJsonObject> exchange(ApiRequest request);

    ApiClient m_client;
    std::chrono::milliseconds m_timeout;
};

} // namespace velmarisa
