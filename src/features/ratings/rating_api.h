#pragma once

#include "network/api_client.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace velmarisa {

// The history filters; empty texts are not sent.
struct HistoryFilters {
    std::optional<int> year;
    QString seasonId;
    QString gameModeKey;
    QString leagueCode;

    bool operator==(const HistoryFilters&) const = default;
};

// The client of the rating endpoints: summary, history, leaderboards, leagues, age leagues and seasons.
// Answers are the decoded JSON, unchanged. A status of 400 or more raises RatingFailure without reading the
// body; transport and decoding errors pass through unchanged. Holds no session: every call takes the token.
class RatingApi {
public:
    RatingApi(AppConfig config, std::shared_ptr<QaHttpClient> http)
        : m_client(std::move(config), std::move(http)) {}

    [[nodiscard]] QCoro::Task<QJsonArray> summary(QString accessToken);
    [[nodiscard]] QCoro::Task<QJsonArray> history(QString accessToken, HistoryFilters filters = {});
    [[nodiscard]] QCoro::Task<QJsonObject> historyDetail(QString resultRevisionId, QString accessToken);
    [[nodiscard]] QCoro::Task<QJsonObject> leaderboard(QString accessToken,
                                                       QString scopeType = QStringLiteral("GLOBAL"),
                                                       QString scopeKey = QStringLiteral("global"),
                                                       bool aroundMe = true);
    [[nodiscard]] QCoro::Task<QJsonObject> leagues(QString accessToken);
    // A 404 means the age leagues are off: {"enabled": false}.
    [[nodiscard]] QCoro::Task<QJsonObject> ageLeagues(QString accessToken);
    // Carries a new "requestId" on every call.
    [[nodiscard]] QCoro::Task<QJsonObject> chooseAgeLeague(QString leagueCode, QString accessToken);
    [[nodiscard]] QCoro::Task<QJsonObject> applyToLeague(QString leagueCode, QString message,
                                                         QString accessToken);
    [[nodiscard]] QCoro::Task<QJsonObject> withdrawLeagueApplication(QString applicationId,
                                                                     QString accessToken);
    [[nodiscard]] QCoro::Task<QJsonArray> seasons(QString accessToken);

private:
    // The body of a success; RatingFailure for a refusal, or for a 404 when `notFoundIsAnswer` is false.
    [[nodiscard]] QCoro::Task<std::optional<QByteArray>> exchange(ApiRequest request,
                                                                  bool notFoundIsAnswer = false);
    [[nodiscard]] QCoro::Task<QJsonObject> getObject(QUrl url, QString accessToken);
    [[nodiscard]] QCoro::Task<QJsonArray> getArray(QUrl url, QString accessToken);
    [[nodiscard]] QCoro::Task<QJsonObject> post(QString path, QByteArray body, QString accessToken);

    ApiClient m_client;
};

} // namespace velmarisa
