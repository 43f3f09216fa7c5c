#pragma once

#include "async/shared_task.h"
#include "auth_api.h"
#include "auth_status.h"
#include "auth_tokens.h"
#include "native_provider_client.h"
#include "network/access_token_provider.h"
#include "secure_session_store.h"
#include "time/clock.h"

#include <QObject>
#include <QPointer>

#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace velmarisa {

// The single owner of the signed-in state: restores the stored session, signs in and out, keeps the access
// token fresh with one refresh shared by every caller, and publishes one AuthStatus for the screens.
// Operations report failures by throwing; the controller itself shows nothing.
class AuthController : public QObject, public AccessTokenProvider {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the root component")
    /// The published session state.
    Q_PROPERTY(velmarisa::AuthStatus status READ status NOTIFY changed)
    /// A provider sign-in is running; provider buttons are disabled meanwhile.
    Q_PROPERTY(bool providerBusy READ providerBusy NOTIFY changed)
    /// A registration is waiting for its e-mail code.
    Q_PROPERTY(bool awaitingCode READ awaitingCode NOTIFY changed)

public:
    // A stored access token counts as valid only while it outlives now by this margin.
    static constexpr qint64 expiryMarginSeconds = 30;

    AuthController(AuthApi api, SecureSessionStore store, GoogleDesktopSettings providerSettings,
                   const Clock& clock = SystemClock::instance(), QObject* parent = nullptr);

    [[nodiscard]] AuthStatus status() const { return m_status; }
    [[nodiscard]] bool providerBusy() const { return m_providerBusy; }
    [[nodiscard]] bool awaitingCode() const { return m_challengeId.has_value(); }
    [[nodiscard]] const std::optional<AuthTokens>& tokens() const { return m_tokens; }
    [[nodiscard]] const std::optional<QString>& challengeId() const { return m_challengeId; }
    [[nodiscard]] AuthApi& api() { return m_api; }
    // The secure storage of the session; other per-player records (favourites) live there too and go with it.
    [[nodiscard]] const std::shared_ptr<SecureStorage>& storage() const { return m_store.storage(); }

    // Restores the stored session at start and on retry from the offline page. Never fails.
    [[nodiscard]] QCoro::Task<> restore();
    [[nodiscard]] QCoro::Task<QString> validAccessToken() override;
    // A new token pair; concurrent callers share one request and its outcome.
    [[nodiscard]] QCoro::Task<AuthTokens> refresh();
    [[nodiscard]] QCoro::Task<> login(QString identifier, QString password);
    // Named so because "register" is reserved in C++.
    [[nodiscard]] QCoro::Task<> registerAccount(QString identifier, QString password);
    [[nodiscard]] QCoro::Task<> verify(QString code);
    // Does nothing while another provider sign-in runs.
    [[nodiscard]] QCoro::Task<> providerLogin(QString provider);
    // Always signs out locally; then re-raises a failure of the service call.
    [[nodiscard]] QCoro::Task<> logout();
    // The player's "Выйти": logout, whose failed service call matters no more once signed out locally.
    Q_INVOKABLE void signOut();
    void showSignedOut();

Q_SIGNALS:
    void changed();

private:
    [[nodiscard]] QCoro::Task<AuthTokens> refreshBody();
    // A signed-in session's token was refused: a refresh tells whether the session still exists, and ends it
    // here when the service has ended it (signed out from another device, for one).
    void checkRefusedSession();
    [[nodiscard]] static QCoro::Task<QString> exchangeGoogleCode(QPointer<AuthController> self,
                                                                 QString requestId, QString challengeId,
                                                                 QString installId, QString code,
                                                                 QString codeVerifier, QString redirectUri);
    [[nodiscard]] bool isValid(const AuthTokens& tokens) const;
    void notify() { Q_EMIT changed(); }

    AuthApi m_api;
    SecureSessionStore m_store;
    NativeProviderClient m_providerClient;
    const Clock* m_clock;

    AuthStatus m_status = AuthStatus::loading;
    std::optional<AuthTokens> m_tokens;
    std::optional<QString> m_challengeId;
    std::shared_ptr<SharedTask<AuthTokens>> m_refreshInFlight;
    bool m_providerBusy = false;
};

} // namespace velmarisa
