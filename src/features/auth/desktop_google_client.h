#pragma once

#include "google_desktop_settings.h"

#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>

namespace velmarisa {

// Sends the authorisation code, the PKCE verifier and the redirect address to the service and yields the
// identity token it got from Google.
using ExchangeCallback =
    std::function<QCoro::Task<QString>(QString code, QString codeVerifier, QString redirectUri)>;

// One Google sign-in through the system browser: PKCE (S256) and a random state, Google's redirect received
// on a loopback listener, the code exchanged by the service. One object per attempt.
class DesktopGoogleClient {
public:
    DesktopGoogleClient(GoogleDesktopSettings settings, ExchangeCallback exchange);

    // The identity token bound to the server's nonce. Fails with AuthFailure "PROVIDER_UNAVAILABLE",
    // "PROVIDER_TIMEOUT", "PROVIDER_CANCELLED", "INVALID_PROVIDER_PROOF" or a refusal of the exchange.
    [[nodiscard]] QCoro::Task<QString> identityToken(QString nonce);

    [[nodiscard]] bool busy() const { return m_busy; }

    // Whether the text has the form of a Google OAuth client identifier of an application.
    [[nodiscard]] static bool isGoogleClientId(const QString& clientId);
    // 32 bytes from the system's secure random source, base64url without padding (43 characters).
    [[nodiscard]] static QString randomUrlSafeText();
    // base64url(SHA-256(verifier)) without padding: the "S256" code challenge.
    [[nodiscard]] static QString codeChallenge(const QString& verifier);
    // The authorisation endpoint with its query parameters in Google's documented order.
    [[nodiscard]] static QUrl authorizationUrl(const QUrl& endpoint, const QString& clientId,
                                               const QString& redirectUri, const QString& state,
                                               const QString& nonce, const QString& challenge);

private:
    GoogleDesktopSettings m_settings;
    ExchangeCallback m_exchange;
    bool m_busy = false;
};

} // namespace velmarisa
