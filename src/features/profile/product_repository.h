#pragma once

#include "network/api_client.h"

#include <QJsonObject>

namespace velmarisa {

// The player's own records on the service: profile, settings and the rest of the product endpoints.
// Holds no state; every operation takes the access token the caller has just obtained.
class ProductRepository {
public:
    ProductRepository(AppConfig config, std::shared_ptr<QaHttpClient> http)
        : m_client(std::move(config), std::move(http)) {}

    // The profile record. ProductFailure "OPERATION_FAILED" for any refusal.
    [[nodiscard]] QCoro::Task<QJsonObject> profile(QString accessToken);
    // The awards, "achievements", for the filter "ALL", "EARNED" or "AVAILABLE".
    [[nodiscard]] QCoro::Task<QJsonObject> gamification(QString accessToken, QString filter);

private:
    [[nodiscard]] QCoro::Task<QJsonObject> read(QString accessToken, QString path);

    ApiClient m_client;
};

} // namespace velmarisa
