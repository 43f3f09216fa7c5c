/*
 * Sends the player's notification requests and turns the answers into JSON. Each public call
 * builds an ApiRequest with its address and token, directly or through post(), and hands it to
 * exchange(), the single place where a status is judged. Reading calls decode the bytes it
 * returns, while writing calls wait for it only to learn of a failure. All parameters are taken by
 * value, so each coroutine owns its arguments while suspended.
 */
#include "notification_api.h"

#include "network/api_failures.h"

namespace velmarisa {

namespace {
QByteArray preferenceBody(const QString& category, const QString& channel, bool enabled) {
    return ApiClient::jsonBody(json::OrderedFields{{QStringLiteral("category"), QJsonValue(category)},
                                                   {QStringLiteral("channel"), QJsonValue(channel)},
                                                   {QStringLiteral("enabled"), QJsonValue(enabled)}});
}
} // namespace

QCoro::Task<QByteArray> NotificationApi::exchange(ApiRequest request) {
    const HttpResponse response = co_await m_client.send(std::move(request));
    // Checked before the body is awaited, so an error answer is never passed to a decoder: 399
    // would still count as success, 400 does not.
    if (response.status() >= 400)
        throw NotificationFailure();
    co_return co_await response.body();
}

// Serves the two calls that mark notifications as read; everything they have to say is in the
// path, so no body is set.
QCoro::Task<> NotificationApi::post(QString path, QString accessToken) {
    ApiRequest request;
    request.method = "POST";
    request.url = m_client.appendedUrl(path);
    request.accessToken = std::move(accessToken);
    co_await exchange(std::move(request));
}

QCoro::Task<QJsonObject> NotificationApi::inbox(QString accessToken, std::optional<QString> cursor) {
    QueryParameters query;
    // Left out entirely for the first page. A cursor that is present but empty is still sent,
    // since the test is for presence and not for content.
    if (cursor)
        query.append({QStringLiteral("cursor"), *cursor});
    ApiRequest request;
    request.url = m_client.appendedUrl(QStringLiteral("/v1/player/notifications"), query);
    request.accessToken = std::move(accessToken);
    // Decoding follows the status check in exchange(), so a refusal surfaces as
    // NotificationFailure and not as a decoding error.
    co_return ApiClient::decodeObject(co_await exchange(std::move(request)));
}

QCoro::Task<> NotificationApi::read(QString accessToken, QString notificationId) {
    // The id is the only variable part of the path and goes through ApiClient::segment; the pieces
    // around it are fixed.
    QString path = QStringLiteral("/v1/player/notifications/") + ApiClient::segment(notificationId) +
                   QStringLiteral("/read");
    co_await post(std::move(path), std::move(accessToken));
}

QCoro::Task<> NotificationApi::readAll(QString accessToken) {
    co_await post(QStringLiteral("/v1/player/notifications/read-all"), std::move(accessToken));
}

QCoro::Task<QJsonArray> NotificationApi::preferences(QString accessToken) {
    ApiRequest request;
    request.url = m_client.appendedUrl(QStringLiteral("/v1/player/notification-preferences"));
    request.accessToken = std::move(accessToken);
    co_return ApiClient::decodeArray(co_await exchange(std::move(request)));
}

QCoro::Task<> NotificationApi::setPreference(QString accessToken, QString category, QString channel,
                                             bool enabled) {
    ApiRequest request;
    // The same address serves preferences(), so the method is what makes this call a change
    // instead of a read.
    request.method = "PATCH";
    request.url = m_client.appendedUrl(QStringLiteral("/v1/player/notification-preferences"));
    request.accessToken = std::move(accessToken);
    // Carries a single category and channel pair, so changing several preferences takes one call
    // for each.
    request.body = preferenceBody(category, channel, enabled);
    co_await exchange(std::move(request));
}

} // namespace velmarisa
