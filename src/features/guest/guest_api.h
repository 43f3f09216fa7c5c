#pragma once

#include "network/api_client.h"
#include "network/api_failures.h"

#include <QJsonObject>

namespace velmarisa {

// The client of the guest endpoints. Refusals (status 400 and above) raise GuestFailure; transport errors
// and undecodable answers pass through unchanged. Holds no token: the guest session controller does.
class GuestApi {
public:
    GuestApi(AppConfig config, std::shared_ptr<QaHttpClient> http)
        : m_client(std::move(config), std::move(http)) {}

    // A new guest of the tournament: "accessToken", "expiresAt", "recoverySecret".
    [[nodiscard]] QCoro::Task<QJsonObject> createSession(QString tournamentId, QString nickname);
    // A fresh token of the guest who holds the recovery secret: "accessToken", "expiresAt".
    [[nodiscard]] QCoro::Task<QJsonObject> recover(QString tournamentId, QString recoverySecret);
    // Seats the guest; the promo code is sent trimmed, and only when something is left of it.
    [[nodiscard]] QCoro::Task<QJsonObject> enroll(QString tournamentId, QString accessToken,
                                                  QString promoCode);
    [[nodiscard]] QCoro::Task<QJsonObject> lobby(QString tournamentId, QString accessToken);
    // The final standings as the guest sees them.
    [[nodiscard]] QCoro::Task<QJsonObject> result(QString tournamentId, QString accessToken);

private:
    [[nodiscard]] QCoro::Task<QJsonObject> exchange(ApiRequest request);
    [[nodiscard]] QCoro::Task<QJsonObject> post(QString path, QString accessToken, QByteArray body);
    [[nodiscard]] QCoro::Task<QJsonObject> get(QString path, QString accessToken);

    ApiClient m_client;
};

} // namespace velmarisa
