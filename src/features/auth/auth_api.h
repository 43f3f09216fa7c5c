#pragma once

#include "auth_tokens.h"
#include "network/api_client.h"
#include "network/api_failures.h"

#include <QJsonObject>

#include <chrono>
#include <optional>

namespace velmarisa {

// The client of the "/v1/auth" endpoints. Refusals raise AuthFailure; transport errors, time-outs and
// undecodable answers pass through unchanged. Holds no session: authenticated calls take the token.
class AuthApi {
public:
    static constexpr std::chrono::milliseconds defaultTimeout{15'000};
    // Bounds of the identity token that the Google exchange must return.
    static constexpr qsizetype minimumIdentityTokenLength = 32;
    static constexpr qsizetype maximumIdentityTokenLength = 16384;

    AuthApi(AppConfig config, std::shared_ptr<QaHttpClient> http,
            std::chrono::milliseconds timeout = defaultTimeout)
        : m_client(std::move(config), std::move(http)), m_timeout(timeout) {}

    [[nodiscard]] const AppConfig& config() const { return m_client.config(); }
    [[nodiscard]] const std::shared_ptr<QaHttpClient>& http() const { return m_client.http(); }

    // The record that every request creating a session carries.
    [[nodiscard]] static json::OrderedFields device(const QString& installId);

    [[nodiscard]] QCoro::Task<AuthTokens> login(QString identifier, QString password, QString installId);
    // The answer with "status" and possibly "challengeId". Named so because "register" is reserved in C++.
    [[nodiscard]] QCoro::Task<QJsonObject> registerAccount(QString identifier, QString password);
    [[nodiscard]] QCoro::Task<AuthTokens> verify(QString challengeId, QString code, QString installId);
    [[nodiscard]] QCoro::Task<QJsonObject> recovery(QString identifier);
    [[nodiscard]] QCoro::Task<> resetPassword(QString challengeId, QString code, QString newPassword);
    [[nodiscard]] QCoro::Task<AuthTokens> refresh(QString refreshToken, QString requestId);
    [[nodiscard]] QCoro::Task<> logout(QString accessToken);
    [[nodiscard]] QCoro::Task<QJsonObject> logoutAll(QString accessToken);
    [[nodiscard]] QCoro::Task<QJsonObject> changePassword(QString accessToken, QString currentPassword,
                                                          QString newPassword);
    // The answer with "nonce" and "challengeId".
    [[nodiscard]] QCoro::Task<QJsonObject> providerChallenge(QString provider, QString requestId,
                                                             QString installId);
    [[nodiscard]] QCoro::Task<AuthTokens> providerLogin(QString provider, QString requestId,
                                                        QString installId, QString challengeId,
                                                        QString identityToken,
                                                        std::optional<QString> authorizationCode);
    // The identity token for a Google authorisation code; "INVALID_PROVIDER_PROOF" when it is not 32 to
    // 16384 characters long.
    [[nodiscard]] QCoro::Task<QString> googleDesktopExchange(QString requestId, QString challengeId,
                                                             QString code, QString codeVerifier,
                                                             QString redirectUri, QString installId);
    [[nodiscard]] QCoro::Task<QJsonObject> accessSettings(QString accessToken);
    [[nodiscard]] QCoro::Task<QJsonObject> startAccessChange(QString accessToken, json::OrderedFields body);
    [[nodiscard]] QCoro::Task<> confirmAccessChange(QString accessToken, json::OrderedFields body);
    [[nodiscard]] QCoro::Task<QJsonObject> sessions(QString accessToken);
    [[nodiscard]] QCoro::Task<> revokeSession(QString accessToken, QString sessionId);

private:
    // The common POST: decodes the answer before looking at the status; 200-299 is success.
    [[nodiscard]] QCoro::Task<QJsonObject> post(QString path, QByteArray body, QString accessToken = {});

    ApiClient m_client;
    std::chrono::milliseconds m_timeout;
};

} // namespace velmarisa
