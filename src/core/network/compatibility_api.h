#pragma once

#include "network/api_client.h"

namespace velmarisa {

enum class CompatibilityStatus { compatible, upgradeRequired };

struct CompatibilityResult {
    CompatibilityStatus status = CompatibilityStatus::upgradeRequired;
    // "—" when the service did not name one.
    QString minimumSupportedVersion;
};

// Asks the service whether this client version may still be used.
class CompatibilityApi {
public:
    CompatibilityApi(AppConfig config, std::shared_ptr<QaHttpClient> http)
        : m_client(std::move(config), std::move(http)) {}

    // CompatibilityFailure for a status outside 200-299; DecodeError when the body is not an object.
    [[nodiscard]] QCoro::Task<CompatibilityResult> check();

private:
    ApiClient m_client;
};

} // namespace velmarisa
