/*
 * Sends the guest's requests and returns their decoded JSON. The public methods build a path and,
 * where needed, a body, then go through post or get, which both end in exchange, the one place
 * where a refusal becomes an exception. No token is kept between calls, so the caller passes it
 * in.
 */
#include "guest_api.h"

namespace velmarisa {

namespace {
// The tail is Latin-1 text that brings its own leading slash, such as "/enroll".
QString guestTournamentPath(const QString& tournamentId, const char* tail) {
    return QStringLiteral("/v1/guest/tournaments/") + ApiClient::segment(tournamentId) + QLatin1String(tail);
}
} // namespace

QCoro::Task<QJsonObject> GuestApi::exchange(ApiRequest request) {
    const HttpResponse response = co_await m_client.send(std::move(request));
    const QByteArray body = co_await response.body();
    // Status 399 still passes and 400 is refused. The check precedes decoding, so a refusal raises
    // GuestFailure even if its body is not a JSON object.
    if (response.status() > 399)
        throw GuestFailure();
    co_return ApiClient::decodeObject(body);
}

QCoro::Task<QJsonObject> GuestApi::post(QString path, QString accessToken, QByteArray body) {
    ApiRequest request;
    request.method = "POST";
    request.url = m_client.resolvedUrl(path);
    request.accessToken = std::move(accessToken);
    request.body = std::move(body);
    request.headers.append({QByteArrayLiteral("x-request-id"), ApiClient::timestampRequestId()});
    co_return co_await exchange(std::move(request));
}

// The method stays at ApiRequest's default, and unlike post no x-request-id header is added here.
QCoro::Task<QJsonObject> GuestApi::get(QString path, QString accessToken) {
    ApiRequest request;
    request.url = m_client.resolvedUrl(path);
    request.accessToken = std::move(accessToken);
    co_return co_await exchange(std::move(request));
}

QCoro::Task<QJsonObject> GuestApi::createSession(QString tournamentId, QString nickname) {
    const QByteArray body = ApiClient::jsonBody(
        {{QStringLiteral("tournamentId"), tournamentId}, {QStringLiteral("nickname"), nickname}});
    // The access token is what this call obtains, so an empty one is passed.
    co_return co_await post(QStringLiteral("/v1/guest/session"), QString(), body);
}

QCoro::Task<QJsonObject> GuestApi::recover(QString tournamentId, QString recoverySecret) {
    const QByteArray body = ApiClient::jsonBody(
        {{QStringLiteral("tournamentId"), tournamentId}, {QStringLiteral("recoverySecret"), recoverySecret}});
    co_return co_await post(QStringLiteral("/v1/guest/session/recover"), QString(), body);
}

QCoro::Task<QJsonObject> GuestApi::enroll(QString tournamentId, QString accessToken, QString promoCode) {
    const QString code = promoCode.trimmed();
    // A code typed as " AB12 " goes out as "AB12"; one made of spaces trims to nothing and
    // ApiClient::emptyBody() is sent instead.
    const QByteArray body =
        code.isEmpty() ? ApiClient::emptyBody() : ApiClient::jsonBody({{QStringLiteral("promoCode"), code}});
    co_return co_await post(guestTournamentPath(tournamentId, "/enroll"), std::move(accessToken), body);
}

QCoro::Task<QJsonObject> GuestApi::lobby(QString tournamentId, QString accessToken) {
    co_return co_await get(QStringLiteral("/v1/player/tournaments/") + ApiClient::segment(tournamentId) +
                               QStringLiteral("/lobby"),
                           std::move(accessToken));
}

QCoro::Task<QJsonObject> GuestApi::result(QString tournamentId, QString accessToken) {
    co_return co_await get(guestTournamentPath(tournamentId, "/result"), std::move(accessToken));
}

} // namespace velmarisa
