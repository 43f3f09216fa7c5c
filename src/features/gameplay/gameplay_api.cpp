/*
 * Turns three reads of the game runtime into requests: the public methods build the path, get adds
 * the address, token and time limit, and exchange sends the request and decodes the answer.
 * Strings are taken by value so that the suspended coroutines own them. The coroutines use
 * m_client through this, so the object must outlive a read in progress.
 */
#include "gameplay_api.h"

#include "async/with_timeout.h"

namespace velmarisa {

QCoro::Task<QJsonObject> GameplayApi::active(QString accessToken) {
    return get(QStringLiteral("/v1/player/realtime/active"), std::move(accessToken));
}

QCoro::Task<QJsonObject> GameplayApi::state(QString sessionId, QString accessToken) {
    return get(QStringLiteral("/v1/player/game-runtime/sessions/") + ApiClient::segment(sessionId),
               std::move(accessToken));
}

QCoro::Task<QJsonObject> GameplayApi::result(QString tournamentId, QString accessToken) {
    return get(QStringLiteral("/v1/player/game-runtime/tournaments/") + ApiClient::segment(tournamentId) +
                   QStringLiteral("/result"),
               std::move(accessToken));
}

QCoro::Task<QJsonObject> GameplayApi::get(QString path, QString accessToken) {
    ApiRequest request;
    request.url = m_client.resolvedUrl(path);
    request.accessToken = std::move(accessToken);
    // The body is bounded too: a service may send the head and then stall.
    co_return co_await withTimeout(exchange(std::move(request)), m_timeout);
}

QCoro::Task<QJsonObject> GameplayApi::exchange(ApiRequest request) {
    const HttpResponse response = co_await m_client.send(std::move(request));
    const QByteArray body = co_await response.body();
    // Statuses up to 399 go on to decoding; the exception surfaces at the co_await in get.
    if (response.status() > 399)
        throw GameplayFailure();
    co_return ApiClient::decodeObject(body);
}

} // namespace velmarisa
