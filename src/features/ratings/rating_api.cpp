/*
 * Sends the rating requests and returns their decoded JSON. Public methods build a path, query or
 * body and hand it to getObject(), getArray() or post(), which attach the token and decode the
 * result. These pass through exchange(), the one place where the status is judged. ageLeagues()
 * calls exchange() directly because it takes a 404 for an answer.
 */
#include "rating_api.h"

#include "network/api_failures.h"
#include "network/request_id.h"

namespace velmarisa {

namespace {
// Builds an object with a single text field, for example {"message": value}; an empty value is
// still sent as a field.
QByteArray textBody(const char* key, const QString& value) {
    return ApiClient::jsonBody(json::OrderedFields{{QLatin1String(key), QJsonValue(value)}});
}

// The body of an exchange that does not take "not found" for an answer, which therefore always has one.
QByteArray presentBody(std::optional<QByteArray> body) {
    // With exchange() called in its default mode a 404 has already thrown, so this guards against
    // a caller that let "not found" through.
    if (!body)
        throw RatingFailure();
    return std::move(*body);
}

// Only the identifier goes through ApiClient::segment(); head and tail are joined as they are and
// must bring their own slashes.
QString segmentPath(const char* head, const QString& identifier, const char* tail = "") {
    return QLatin1String(head) + ApiClient::segment(identifier) + QLatin1String(tail);
}
} // namespace

// The request is taken by value, so the coroutine owns it across the waits. An empty optional
// comes back only for a 404 that the caller declared to be an answer.
QCoro::Task<std::optional<QByteArray>> RatingApi::exchange(ApiRequest request, bool notFoundIsAnswer) {
    const HttpResponse response = co_await m_client.send(std::move(request));
    // Must come before the general test below, which would otherwise turn this 404 into a
    // RatingFailure.
    if (notFoundIsAnswer && response.status() == 404)
        co_return std::nullopt;
    // Everything below 400 counts as success, and only then is the body awaited.
    if (response.status() >= 400)
        throw RatingFailure();
    co_return co_await response.body();
}

QCoro::Task<QJsonObject> RatingApi::getObject(QUrl url, QString accessToken) {
    ApiRequest request;
    request.url = std::move(url);
    request.accessToken = std::move(accessToken);
    // The method is left at the request's default, unlike in post(), and a 404 is a failure here.
    co_return ApiClient::decodeObject(presentBody(co_await exchange(std::move(request))));
}

QCoro::Task<QJsonArray> RatingApi::getArray(QUrl url, QString accessToken) {
    ApiRequest request;
    request.url = std::move(url);
    request.accessToken = std::move(accessToken);
    co_return ApiClient::decodeArray(presentBody(co_await exchange(std::move(request))));
}

QCoro::Task<QJsonObject> RatingApi::post(QString path, QByteArray body, QString accessToken) {
    ApiRequest request;
    request.method = "POST";
    request.url = m_client.appendedUrl(path);
    request.accessToken = std::move(accessToken);
    request.body = std::move(body);
    co_return ApiClient::decodeObject(presentBody(co_await exchange(std::move(request))));
}

QCoro::Task<QJsonArray> RatingApi::summary(QString accessToken) {
    co_return co_await getArray(m_client.appendedUrl(QStringLiteral("/v1/player/ratings/summary")),
                                std::move(accessToken));
}

// Sends only the filters that are set: with year 2023 and a leagueCode, the query holds these two
// and neither seasonId nor gameModeKey.
QCoro::Task<QJsonArray> RatingApi::history(QString accessToken, HistoryFilters filters) {
    QueryParameters query;
    if (filters.year)
        query.append({QStringLiteral("year"), QString::number(*filters.year)});
    // The table points into filters, which was passed by value and therefore lives in the
    // coroutine for as long as the loop needs it.
    const std::pair<const char*, const QString*> texts[] = {{"seasonId", &filters.seasonId},
                                                            {"gameModeKey", &filters.gameModeKey},
                                                            {"leagueCode", &filters.leagueCode}};
    for (const auto& [key, value] : texts) {
        if (!value->isEmpty())
            query.append({QLatin1String(key), *value});
    }
    co_return co_await getArray(m_client.resolvedUrl(QStringLiteral("/v1/player/history"), query),
                                std::move(accessToken));
}

QCoro::Task<QJsonObject> RatingApi::historyDetail(QString resultRevisionId, QString accessToken) {
    QUrl url = m_client.appendedUrl(segmentPath("/v1/player/history/", resultRevisionId));
    co_return co_await getObject(std::move(url), std::move(accessToken));
}

QCoro::Task<QJsonObject> RatingApi::leaderboard(QString accessToken, QString scopeType, QString scopeKey,
                                                bool aroundMe) {
    // Unlike the history filters, all three parameters are sent on each call, empty texts
    // included. With the defaults these are GLOBAL, global and true.
    const QueryParameters query{
        {QStringLiteral("scopeType"), scopeType},
        {QStringLiteral("scopeKey"), scopeKey},
        {QStringLiteral("aroundMe"), aroundMe ? QStringLiteral("true") : QStringLiteral("false")}};
    co_return co_await getObject(
        m_client.appendedUrl(QStringLiteral("/v1/player/ratings/leaderboard"), query),
        std::move(accessToken));
}

QCoro::Task<QJsonObject> RatingApi::leagues(QString accessToken) {
    co_return co_await getObject(m_client.appendedUrl(QStringLiteral("/v1/player/leagues")),
                                 std::move(accessToken));
}

QCoro::Task<QJsonObject> RatingApi::ageLeagues(QString accessToken) {
    ApiRequest request;
    request.url = m_client.appendedUrl(QStringLiteral("/v1/player/age-leagues"));
    request.accessToken = std::move(accessToken);
    const std::optional<QByteArray> body = co_await exchange(std::move(request), true);
    // Puts the 404 in the form of an ordinary answer, so a caller such as K4LeagueSummary tests
    // one field and needs no separate path for it.
    if (!body)
        co_return QJsonObject{{QStringLiteral("enabled"), false}};
    co_return ApiClient::decodeObject(*body);
}

QCoro::Task<QJsonObject> RatingApi::chooseAgeLeague(QString leagueCode, QString accessToken) {
    QString path = segmentPath("/v1/player/age-leagues/", leagueCode, "/select");
    // The id is created inside the call, so choosing the same league twice sends two different
    // ones.
    co_return co_await post(std::move(path), textBody("requestId", newRequestId()), std::move(accessToken));
}

QCoro::Task<QJsonObject> RatingApi::applyToLeague(QString leagueCode, QString message, QString accessToken) {
    QString path = segmentPath("/v1/player/leagues/", leagueCode, "/applications");
    co_return co_await post(std::move(path), textBody("message", message), std::move(accessToken));
}

QCoro::Task<QJsonObject> RatingApi::withdrawLeagueApplication(QString applicationId, QString accessToken) {
    QString path = segmentPath("/v1/player/league-applications/", applicationId, "/withdraw");
    // Withdrawing needs no fields, but post() expects a body, so the client's empty one is passed.
    co_return co_await post(std::move(path), ApiClient::emptyBody(), std::move(accessToken));
}

QCoro::Task<QJsonArray> RatingApi::seasons(QString accessToken) {
    co_return co_await getArray(m_client.appendedUrl(QStringLiteral("/v1/player/seasons")),
                                std::move(accessToken));
}

} // namespace velmarisa
