#pragma once

#include "network/api_client.h"

#include <QJsonObject>

#include <optional>

namespace velmarisa {

// The player's own records on the service: profile, settings, the avatar photo, news, awards, legal
// confirmations, the tournament identity, feedback and the deletion request. Holds no state; every
// operation takes the access token the caller has just obtained. Reads refused by the service raise
// ProductFailure "OPERATION_FAILED"; writes raise it with the service's code when the code looks like one.
class ProductRepository {
public:
    ProductRepository(AppConfig config, std::shared_ptr<QaHttpClient> http)
        : m_client(std::move(config), std::move(http)) {}

    [[nodiscard]] QCoro::Task<QJsonObject> profile(QString accessToken);
    [[nodiscard]] QCoro::Task<> updateProfile(QString accessToken, QJsonObject body);
    [[nodiscard]] QCoro::Task<> settings(QString accessToken, QJsonObject body);
    // The PNG bytes as the new own photo; the answer's "upload:…" key. A retry passes the first request id.
    [[nodiscard]] QCoro::Task<QString> uploadAvatar(QString accessToken, QByteArray png,
                                                    std::optional<QString> requestId = std::nullopt);
    [[nodiscard]] QCoro::Task<QJsonObject> news(QString accessToken);
    [[nodiscard]] QCoro::Task<QJsonObject> newsDetail(QString accessToken, QString slug);
    // The awards, "achievements", for the filter "ALL", "EARNED" or "AVAILABLE".
    [[nodiscard]] QCoro::Task<QJsonObject> gamification(QString accessToken, QString filter);
    [[nodiscard]] QCoro::Task<QJsonObject> legalConfirmations(QString accessToken);
    [[nodiscard]] QCoro::Task<> confirmLegal(QString accessToken, QJsonObject body);
    // The player's own tournament identity, or a child's of the signed-in guardian.
    [[nodiscard]] QCoro::Task<QJsonObject>
    tournamentIdentity(QString accessToken, const std::optional<QString>& childId = std::nullopt);
    [[nodiscard]] QCoro::Task<>
    decideTournamentIdentity(QString accessToken, QJsonObject body,
                             const std::optional<QString>& childId = std::nullopt);
    // A retry passes the first idempotency key; without one the call's time in microseconds is the key.
    [[nodiscard]] QCoro::Task<> feedback(QString accessToken, QString message,
                                         const std::optional<QString>& idempotencyKey = std::nullopt);
    [[nodiscard]] QCoro::Task<> requestAccountDeletion(QString accessToken, QString idempotencyKey);

    // The code of a refused write: the body's "code" (or "message" when "code" is absent or null) when it
    // matches the general pattern, else "OPERATION_FAILED".
    [[nodiscard]] static QString writeFailureCode(const QByteArray& body);
    // The same for a refused photo upload, whose codes are capitals and underscores only.
    [[nodiscard]] static QString uploadFailureCode(const QByteArray& body);

private:
    [[nodiscard]] QCoro::Task<QJsonObject> read(QString accessToken, QString path);
    // Sends a PATCH or POST; a refusal raises ProductFailure with writeFailureCode.
    [[nodiscard]] QCoro::Task<> write(QByteArray method, QString path, QByteArray body, QString accessToken);
    [[nodiscard]] static QString identityPath(const std::optional<QString>& childId);

    ApiClient m_client;
};

} // namespace velmarisa
