/*
 * Sends this client's version, protocol and platform to the service and reduces the answer to a
 * status and a minimum version.
 */
#include "compatibility_api.h"

#include "network/api_failures.h"
#include "player_version.h"

namespace velmarisa {

QCoro::Task<CompatibilityResult> CompatibilityApi::check() {
    ApiRequest request;
    request.url = m_client.resolvedUrl(
        QStringLiteral("/compatibility"),
        {{"appVersion", playerVersion}, {"protocolVersion", "1.0.0"}, {"platform", "windows"}});
    const HttpResponse response = co_await m_client.send(std::move(request));
    // Checked before decoding, so a refusal gives CompatibilityFailure whatever its body holds.
    if (response.status() < 200 || response.status() > 299)
        throw CompatibilityFailure();

    const QJsonObject body = ApiClient::decodeObject(co_await response.body());
    const QJsonValue minimum = body.value(QLatin1String("minimumSupportedVersion"));
    // Only the exact text "COMPATIBLE" lets the client through. A missing status, another type or
    // an unknown word counts as upgradeRequired.
    co_return CompatibilityResult{body.value(QLatin1String("status")) == QLatin1String("COMPATIBLE")
                                      ? CompatibilityStatus::compatible
                                      : CompatibilityStatus::upgradeRequired,
                                  minimum.isString() ? minimum.toString() : QStringLiteral("—")};
}

} // namespace velmarisa
