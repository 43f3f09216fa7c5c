/*
 * Sends account and session requests to the "/v1/auth" endpoints and turns their answers into
 * tokens, JSON objects or AuthFailure. Most methods only build an ordered JSON body and hand it to
 * post(), which sends it, decodes the answer and checks the status; reading settings, listing
 * sessions and revoking one build their requests themselves. Nothing is remembered between calls,
 * so callers carry challenge ids, request ids and tokens from one step to the next. A provider
 * sign-in, for example, runs from the challenge through the Google exchange to the login with one
 * request id.
 */
#include "auth_api.h"

#include "player_version.h"

namespace velmarisa {

namespace {

using json::NestedFields;
using json::OrderedFields;

// The refusal of an auth request: the body's text "code", else "AUTH_ERROR".
AuthFailure refusal(const QJsonObject& body, int status) {
    // A missing key gives an undefined value, which is not a string, so it takes the same path as
    // a numeric code: {"code": 7} with status 400 becomes "AUTH_ERROR" with status 400.
    const QJsonValue code = body.value(QLatin1String("code"));
    return AuthFailure(code.isString() ? code.toString() : QStringLiteral("AUTH_ERROR"), status);
}

} // namespace

// The result is a flat record that callers nest under "device", which is why their bodies are
// NestedFields while requests without a device use OrderedFields.
OrderedFields AuthApi::device(const QString& installId) {
    return {{QStringLiteral("installId"), installId},
            {QStringLiteral("platform"), QStringLiteral("windows")},
            {QStringLiteral("appVersion"), QString::fromLatin1(playerVersion)}};
}

// The parameters are taken by value because the coroutine is suspended while the request runs: its
// frame must own them, as a caller's temporaries may be gone by then. An empty access token is the
// default for calls made before there is a session.
QCoro::Task<QJsonObject> AuthApi::post(QString path, QByteArray body, QString accessToken) {
    ApiRequest request;
    request.method = "POST";
    request.url = m_client.resolvedUrl(path);
    request.accessToken = std::move(accessToken);
    request.body = std::move(body);
    request.timeout = m_timeout;
    const HttpResponse response = co_await m_client.send(std::move(request));
    // The body is decoded even for a refusal, since the refusal's code is inside it. An error
    // answer that cannot be decoded therefore surfaces as the decoding failure and not as an
    // AuthFailure.
    const QJsonObject answer = ApiClient::decodeObject(co_await response.body());
    if (response.status() < 200 || response.status() > 299)
        throw refusal(answer, response.status());
    co_return answer;
}

// The password goes out as given, without trimming or checks here. An answer that passes the
// status check must still be readable by AuthTokens::fromJson before the caller gets a session.
QCoro::Task<AuthTokens> AuthApi::login(QString identifier, QString password, QString installId) {
    const NestedFields body{{QStringLiteral("operation"), QStringLiteral("login")},
                            {QStringLiteral("identifier"), identifier},
                            {QStringLiteral("password"), password},
                            {QStringLiteral("audience"), QStringLiteral("player")},
                            {QStringLiteral("device"), device(installId)}};
    co_return AuthTokens::fromJson(co_await post(QStringLiteral("/v1/auth/login"), json::encodeNested(body)));
}

// The raw answer is returned because a successful status does not settle the outcome: the caller
// must still look at "status" and "challengeId".
QCoro::Task<QJsonObject> AuthApi::registerAccount(QString identifier, QString password) {
    const OrderedFields body{{QStringLiteral("operation"), QStringLiteral("register")},
                             {QStringLiteral("identifier"), identifier},
                             {QStringLiteral("password"), password}};
    co_return co_await post(QStringLiteral("/v1/auth/register"), json::encodeOrdered(body));
}

// Completes a challenge with its code. The device record is sent here, and not at registration,
// because this is the step that yields tokens.
QCoro::Task<AuthTokens> AuthApi::verify(QString challengeId, QString code, QString installId) {
    const NestedFields body{{QStringLiteral("operation"), QStringLiteral("verify")},
                            {QStringLiteral("challengeId"), challengeId},
                            {QStringLiteral("code"), code},
                            {QStringLiteral("device"), device(installId)}};
    co_return AuthTokens::fromJson(
        co_await post(QStringLiteral("/v1/auth/verify"), json::encodeNested(body)));
}

QCoro::Task<QJsonObject> AuthApi::recovery(QString identifier) {
    const OrderedFields body{{QStringLiteral("operation"), QStringLiteral("recover")},
                             {QStringLiteral("identifier"), identifier}};
    co_return co_await post(QStringLiteral("/v1/auth/recovery"), json::encodeOrdered(body));
}

// Needs no access token: the challenge and its code stand in for the session. The answer's content
// is dropped, so completing without an exception is the only sign of success.
QCoro::Task<> AuthApi::resetPassword(QString challengeId, QString code, QString newPassword) {
    const OrderedFields body{{QStringLiteral("challengeId"), challengeId},
                             {QStringLiteral("code"), code},
                             {QStringLiteral("newPassword"), newPassword}};
    co_await post(QStringLiteral("/v1/auth/reset-password"), json::encodeOrdered(body));
}

// The refresh token travels in the body and no access token is sent, so the call also works once
// the access token has expired. The caller supplies the request id and thereby decides whether a
// repeated attempt carries the same one.
QCoro::Task<AuthTokens> AuthApi::refresh(QString refreshToken, QString requestId) {
    const OrderedFields body{{QStringLiteral("operation"), QStringLiteral("refresh")},
                             {QStringLiteral("refreshToken"), refreshToken},
                             {QStringLiteral("requestId"), requestId}};
    co_return AuthTokens::fromJson(
        co_await post(QStringLiteral("/v1/auth/refresh"), json::encodeOrdered(body)));
}

QCoro::Task<> AuthApi::logout(QString accessToken) {
    co_await post(QStringLiteral("/v1/auth/logout"), ApiClient::emptyBody(), accessToken);
}

// The flag asks the service to leave the session of this access token in place while the others
// end.
QCoro::Task<QJsonObject> AuthApi::logoutAll(QString accessToken) {
    const OrderedFields body{{QStringLiteral("keepCurrent"), true}};
    co_return co_await post(QStringLiteral("/v1/auth/logout-all"), json::encodeOrdered(body), accessToken);
}

QCoro::Task<QJsonObject> AuthApi::changePassword(QString accessToken, QString currentPassword,
                                                 QString newPassword) {
    const OrderedFields body{{QStringLiteral("currentPassword"), currentPassword},
                             {QStringLiteral("newPassword"), newPassword}};
    co_return co_await post(QStringLiteral("/v1/auth/change-password"), json::encodeOrdered(body),
                            accessToken);
}

// First step of a provider sign-in. The same request id and installation id are expected to be
// passed on to the later steps by the caller.
QCoro::Task<QJsonObject> AuthApi::providerChallenge(QString provider, QString requestId, QString installId) {
    const NestedFields body{{QStringLiteral("provider"), provider},
                            {QStringLiteral("requestId"), requestId},
                            {QStringLiteral("device"), device(installId)}};
    co_return co_await post(QStringLiteral("/v1/auth/provider/challenge"), json::encodeNested(body));
}

QCoro::Task<AuthTokens> AuthApi::providerLogin(QString provider, QString requestId, QString installId,
                                               QString challengeId, QString identityToken,
                                               std::optional<QString> authorizationCode) {
    NestedFields body{{QStringLiteral("provider"), provider},
                      {QStringLiteral("requestId"), requestId},
                      {QStringLiteral("device"), device(installId)},
                      {QStringLiteral("challengeId"), challengeId},
                      {QStringLiteral("identityToken"), identityToken}};
    // Without an authorization code the key is left out altogether instead of being sent as null.
    // When present it comes last, after "identityToken".
    if (authorizationCode)
        body.append({QStringLiteral("authorizationCode"), *authorizationCode});
    co_return AuthTokens::fromJson(
        co_await post(QStringLiteral("/v1/auth/provider/login"), json::encodeNested(body)));
}

// Trades the authorization code, with the verifier and redirect address belonging to it, for an
// identity token. This opens no session; the token still has to go through providerLogin().
QCoro::Task<QString> AuthApi::googleDesktopExchange(QString requestId, QString challengeId, QString code,
                                                    QString codeVerifier, QString redirectUri,
                                                    QString installId) {
    const NestedFields body{
        {QStringLiteral("provider"), QStringLiteral("google")}, {QStringLiteral("requestId"), requestId},
        {QStringLiteral("challengeId"), challengeId},           {QStringLiteral("code"), code},
        {QStringLiteral("codeVerifier"), codeVerifier},         {QStringLiteral("redirectUri"), redirectUri},
        {QStringLiteral("device"), device(installId)}};
    const QJsonObject answer =
        co_await post(QStringLiteral("/v1/auth/provider/google-desktop/exchange"), json::encodeNested(body));
    const QJsonValue token = answer.value(QLatin1String("identityToken"));
    // Both bounds are inclusive: 32 and 16384 characters pass, 31 and 16385 do not. A missing or
    // non-text token fails the first test, so its length is never considered.
    if (!token.isString() || token.toString().size() < minimumIdentityTokenLength ||
        token.toString().size() > maximumIdentityTokenLength)
        throw AuthFailure(QStringLiteral("INVALID_PROVIDER_PROOF"));
    co_return token.toString();
}

// Bypasses post() because there is no body to send. Success is exactly 200 here, so a 204, which
// post() would accept, is treated as a refusal.
QCoro::Task<QJsonObject> AuthApi::accessSettings(QString accessToken) {
    ApiRequest request;
    request.url = m_client.resolvedUrl(QStringLiteral("/v1/auth/access-settings"));
    request.accessToken = std::move(accessToken);
    request.timeout = m_timeout;
    const HttpResponse response = co_await m_client.send(std::move(request));
    const QJsonObject answer = ApiClient::decodeObject(co_await response.body());
    if (response.status() != 200)
        throw refusal(answer, response.status());
    co_return answer;
}

// The caller builds the body, since its fields depend on the kind of change. The answer is handed
// back whole for use in the confirming step.
QCoro::Task<QJsonObject> AuthApi::startAccessChange(QString accessToken, json::OrderedFields body) {
    co_return co_await post(QStringLiteral("/v1/auth/access-settings/start"), json::encodeOrdered(body),
                            accessToken);
}

QCoro::Task<> AuthApi::confirmAccessChange(QString accessToken, json::OrderedFields body) {
    co_await post(QStringLiteral("/v1/auth/access-settings/confirm"), json::encodeOrdered(body), accessToken);
}

// The status is checked before the body is decoded, the reverse of post(): an unreadable error
// page still ends as AuthFailure, and the code in a refusal's body is not looked at.
QCoro::Task<QJsonObject> AuthApi::sessions(QString accessToken) {
    ApiRequest request;
    request.url = m_client.resolvedUrl(QStringLiteral("/v1/auth/sessions"));
    request.accessToken = std::move(accessToken);
    const HttpResponse response = co_await m_client.send(std::move(request));
    if (response.status() != 200)
        throw AuthFailure(QStringLiteral("SESSION_EXPIRED"));
    co_return ApiClient::decodeObject(co_await response.body());
}

QCoro::Task<> AuthApi::revokeSession(QString accessToken, QString sessionId) {
    ApiRequest request;
    request.method = "DELETE";
    // The id becomes part of the path, so it goes through ApiClient::segment first instead of
    // being joined as it is.
    request.url = m_client.resolvedUrl(QStringLiteral("/v1/auth/sessions/") + ApiClient::segment(sessionId));
    request.accessToken = std::move(accessToken);
    const HttpResponse response = co_await m_client.send(std::move(request));
    // The body is not read on either outcome; the failure carries one fixed code whatever the
    // service answered.
    if (response.status() < 200 || response.status() > 299)
        throw AuthFailure(QStringLiteral("SESSION_REVOKE_FAILED"));
}

} // namespace velmarisa
