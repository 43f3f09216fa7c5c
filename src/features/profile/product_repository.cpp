#include "product_repository.h"

#include "network/api_failures.h"

namespace velmarisa {

QCoro::Task<QJsonObject> ProductRepository::profile(QString accessToken) {
    return read(std::move(accessToken), QStringLiteral("/v1/player/profile"));
}

QCoro::Task<QJsonObject> ProductRepository::gamification(QString accessToken, QString filter) {
    return read(std::move(accessToken), QStringLiteral("/v1/player/gamification?filter=") + filter);
}

QCoro::Task<QJsonObject> ProductRepository::read(QString accessToken, QString path) {
    ApiRequest request;
    request.url = m_client.appendedUrl(path);
    request.accessToken = std::move(accessToken);
    const HttpResponse response = co_await m_client.send(std::move(request));
    // A refused read says nothing useful: the body is not read.
    if (response.status() >= 400)
        throw ProductFailure(QStringLiteral("OPERATION_FAILED"));
    co_return ApiClient::decodeObject(co_await response.body());
}

} // namespace velmarisa
