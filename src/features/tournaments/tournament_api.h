#pragma once

#include "network/api_client.h"
#include "network/api_failures.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace velmarisa {

// The client of the tournament endpoints. Refusals (status 400 and above) raise TournamentFailure;
// transport errors and undecodable answers pass through unchanged. Holds no session: every call but the
// public catalogue takes the access token.
class TournamentApi {
public:
    TournamentApi(AppConfig config, std::shared_ptr<QaHttpClient> http)
        : m_client(std::move(config), std::move(http)) {}

    // The first catalogue page.
    [[nodiscard]] QCoro::Task<QJsonObject> catalog(QString accessToken);
    // Every page, one after another: the last page with "tournaments" replaced by the tournaments of all
    // pages in order. A "nextCursor" seen before fails with a TournamentFailure without status or code.
    [[nodiscard]] QCoro::Task<QJsonObject> catalogPages(QString accessToken,
                                                        std::optional<QString> status = std::nullopt);
    // The first catalogue page without signing in (guest play).
    [[nodiscard]] QCoro::Task<QJsonObject> publicCatalog();
    [[nodiscard]] QCoro::Task<QJsonObject> detail(QString accessToken, QString tournamentId);
    [[nodiscard]] QCoro::Task<QJsonObject> lobby(QString accessToken, QString tournamentId);
    [[nodiscard]] QCoro::Task<QJsonObject> spectatorAccess(QString accessToken, QString tournamentId);
    [[nodiscard]] QCoro::Task<QJsonArray> materials(QString accessToken, QString tournamentId);
    [[nodiscard]] QCoro::Task<QJsonObject> leagues(QString accessToken);
    // Carries the current time in microseconds as "x-request-id".
    [[nodiscard]] QCoro::Task<QJsonObject> enroll(QString accessToken, QString tournamentId);
    [[nodiscard]] QCoro::Task<QJsonObject> leave(QString accessToken, QString tournamentId);
    // The watch result with the spectator "streamId".
    [[nodiscard]] QCoro::Task<QJsonObject> watch(QString accessToken, QString tournamentId);

private:
    [[nodiscard]] QCoro::Task<QJsonObject> catalogPage(QString accessToken, std::optional<QString> status,
                                                       std::optional<QString> cursor);
    // Sends and gives the body of a success; a status above 399 raises TournamentFailure.
    [[nodiscard]] QCoro::Task<QByteArray> exchange(ApiRequest request);
    [[nodiscard]] QCoro::Task<QJsonObject> get(QString path, QString accessToken);
    [[nodiscard]] QCoro::Task<QJsonObject> command(QString path, QString accessToken,
                                                   HttpHeaders headers = {});
    [[nodiscard]] static QString tournamentPath(const QString& tournamentId, const char* tail = "");

    ApiClient m_client;
};

} // namespace velmarisa
