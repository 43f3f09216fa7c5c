#pragma once

#include "network/api_client.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace velmarisa {

// The client of the inbox and preference endpoints. A status of 400 or more raises NotificationFailure
// without reading the body; the reading calls decode an object (inbox) or an array (preferences), and any
// other shape fails with a DecodeError; the writing calls ignore the body. Holds no session: every call
// takes the token.
class NotificationApi {
public:
    NotificationApi(AppConfig config, std::shared_ptr<QaHttpClient> http)
        : m_client(std::move(config), std::move(http)) {}

    // One page of the inbox: the service's first page, or the one after `cursor`.
    [[nodiscard]] QCoro::Task<QJsonObject> inbox(QString accessToken, std::optional<QString> cursor = {});
    [[nodiscard]] QCoro::Task<> read(QString accessToken, QString notificationId);
    [[nodiscard]] QCoro::Task<> readAll(QString accessToken);
    [[nodiscard]] QCoro::Task<QJsonArray> preferences(QString accessToken);
    [[nodiscard]] QCoro::Task<> setPreference(QString accessToken, QString category, QString channel,
                                              bool enabled);

private:
    // The body of a success; NotificationFailure for a refusal.
    [[nodiscard]] QCoro::Task<QByteArray> exchange(ApiRequest request);
    [[nodiscard]] QCoro::Task<> post(QString path, QString accessToken);

    ApiClient m_client;
};

} // namespace velmarisa
