#include "gameplay_api.h"

namespace velmarisa {

QCoro::Task<QJsonObject> GameplayApi::active(QString accessToken) {
    ApiRequest request;
    request.url = m_client.resolvedUrl(QStringLiteral("/v1/player/realtime/active"));
    request.accessToken = std::move(accessToken);
    const HttpResponse response = co_await m_client.send(std::move(request));
    const QByteArray body = co_await response.body();
    if (response.status() > 399)
        throw GameplayFailure();
    co_return ApiClient::decodeObject(body);
}

} // namespace velmarisa
