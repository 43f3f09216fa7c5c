#pragma once

#include "desktop_google_client.h"
#include "google_desktop_settings.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace velmarisa {

// What an identity provider returns for the service's provider sign-in.
struct NativeProviderProof {
    QString identityToken;
    // Never present on this client; kept because the service's sign-in accepts one.
    std::optional<QString> authorizationCode;
};

// Chooses the identity provider; on this desktop client only Google, through the system browser.
class NativeProviderClient {
public:
    explicit NativeProviderClient(GoogleDesktopSettings googleSettings)
        : m_googleSettings(std::move(googleSettings)) {}

    // "PROVIDER_UNAVAILABLE" for any provider but "google".
    [[nodiscard]] QCoro::Task<NativeProviderProof> identityToken(QString provider, QString nonce,
                                                                 ExchangeCallback exchange);

private:
    GoogleDesktopSettings m_googleSettings;
};

} // namespace velmarisa
