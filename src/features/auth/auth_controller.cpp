/*
 * Keeps the signed-in state of the application: it holds the current tokens, mirrors them in the
 * secure store and publishes a status through notify(). Sign-in, verification and provider login
 * obtain tokens from AuthApi and save them; restore() brings them back at a later start, and
 * validAccessToken() renews them when they are about to expire. Concurrent renewals share one
 * request. The operations are coroutines that can outlive the controller, so they hold a QPointer
 * to it and test that after a wait before touching members again.
 */
#include "auth_controller.h"

#include "async/detached.h"
#include "diagnostics/qa_diagnostics.h"
#include "diagnostics/qa_error_handlers.h"
#include "network/request_id.h"
#include "network/unexpected_errors.h"

namespace velmarisa {

namespace {

// The controller was destroyed while the operation waited; its callers are told rather than left hanging.
UnexpectedError gone() {
    return UnexpectedError("the authentication controller has gone");
}

// An absent session id is logged as JSON null, so the event keeps the same field either way.
QJsonValue sessionIdField(const AuthTokens& tokens) {
    return tokens.sessionId ? QJsonValue(*tokens.sessionId) : QJsonValue(QJsonValue::Null);
}

} // namespace

AuthController::AuthController(AuthApi api, SecureSessionStore store, GoogleDesktopSettings providerSettings,
                               const Clock& clock, QObject* parent)
    : QObject(parent), m_api(std::move(api)), m_store(std::move(store)),
      m_providerClient(std::move(providerSettings)), m_clock(&clock) {
    // The HTTP client is shared and may live longer than this controller, so the handler holds a
    // QPointer and does nothing once the controller has gone.
    if (const auto& http = m_api.http())
        http->setBearerRefusalHandler([self = QPointer(this)] {
            if (self)
                self->checkRefusedSession();
        });
}

// Reacts to a refused bearer token by trying a refresh, which decides whether the session is
// really over. Outside signedIn there is nothing to check, so late refusals arriving after the
// session has expired start no further refresh.
void AuthController::checkRefusedSession() {
    if (m_status != AuthStatus::signedIn)
        return;
    // The controller is passed as a parameter and not captured: a coroutine copies its parameters
    // into its frame, while captures stay in the lambda object, which is destroyed at the end of
    // this statement.
    detached([](QPointer<AuthController> self) -> QCoro::Task<> {
        try {
            co_await self->refresh();
        } catch (...) {
            // The refresh has set the status: expired when the session is gone, unchanged when only offline.
        }
    }(this));
}

// The margin makes a token count as expired early, so that it does not run out on the way to the
// service. Were the margin 60 seconds, a token with 45 seconds left, or with exactly 60, would be
// refused here.
bool AuthController::isValid(const AuthTokens& tokens) const {
    return tokens.accessExpiresAt > m_clock->now().addSecs(expiryMarginSeconds);
}

// Settles the initial status from the store: unreadable storage gives offline, an empty store
// signedOut, a usable token signedIn, and an expired one leaves the decision to refresh(). No
// failure reaches the caller.
QCoro::Task<> AuthController::restore() {
    QPointer self(this);
    QaDiagnostics::event(QStringLiteral("auth.restore_start"));
    std::optional<AuthTokens> stored;
    bool readFailed = false;
    try {
        stored = co_await m_store.read();
    } catch (...) {
        readFailed = true;
    }
    if (!self)
        co_return;
    // A failed read does not prove that no session exists, so the status is offline and not
    // signedOut, and nothing is deleted.
    if (readFailed) {
        m_status = AuthStatus::offline;
        notify();
        co_return;
    }
    if (!stored) {
        m_status = AuthStatus::signedOut;
        QaDiagnostics::event(QStringLiteral("auth.restore_empty"));
        notify();
        co_return;
    }
    // Set before the validity test so that refreshBody() finds the expired tokens in memory and
    // need not read the store a second time.
    m_tokens = stored;
    if (isValid(*stored)) {
        m_status = AuthStatus::signedIn;
        QaDiagnostics::event(QStringLiteral("auth.restore_valid"));
        notify();
        co_return;
    }
    try {
        co_await refresh();
    } catch (...) {
        // The refresh has already published expired or offline.
    }
}

// Returns the token in memory while it is valid and otherwise waits for a refresh. A failed
// refresh reaches the caller as an exception, never as an empty token.
QCoro::Task<QString> AuthController::validAccessToken() {
    if (m_tokens && isValid(*m_tokens))
        co_return QString(m_tokens->accessToken); // a copy: QCoro moves from what co_return names
    const AuthTokens fresh = co_await refresh();
    co_return fresh.accessToken;
}

// Joins a refresh that is already running or starts one. If three requests find the token expired
// together, the first creates the flight and the other two await its result, so the refresh token
// is sent once.
QCoro::Task<AuthTokens> AuthController::refresh() {
    std::shared_ptr<SharedTask<AuthTokens>> flight = m_refreshInFlight;
    if (!flight) {
        flight = std::make_shared<SharedTask<AuthTokens>>();
        // Stored before the body starts, because the body runs at once up to its first real wait.
        // A call to refresh() made during that stretch must already find this flight, and a body
        // that finishes immediately must have something to clear.
        m_refreshInFlight = flight;
        QPointer self(this);
        const SharedTask<AuthTokens>* running = flight.get();
        flight->run(refreshBody(), [self, running] {
            // Clears the member only if it still points to this flight, so a late completion
            // cannot drop a newer one. The raw pointer is used for comparison alone and does not
            // keep the flight alive.
            if (self && self->m_refreshInFlight.get() == running)
                self->m_refreshInFlight.reset();
        });
    }
    // The local shared_ptr keeps the flight alive for this caller even after the member has been
    // reset.
    co_return co_await flight->result();
}

// Does the actual renewal; call it through refresh(), which prevents two from running at once.
// Success stores the new tokens and publishes signedIn. Failure either ends the session or keeps
// the tokens for a later attempt, and is rethrown in both cases.
QCoro::Task<AuthTokens> AuthController::refreshBody() {
    QPointer self(this);
    QaDiagnostics::event(QStringLiteral("auth.refresh_start"));
    std::optional<AuthTokens> current = m_tokens;
    if (!current) {
        current = co_await m_store.read();
        if (!self)
            throw gone();
    }
    // Thrown outside the try block below, so having no session at all changes neither the status
    // nor the store.
    if (!current)
        throw AuthFailure(QStringLiteral("SESSION_EXPIRED"));

    // The exception is kept and handled after the block, because C++ does not allow co_await
    // inside a catch handler and the cleanup has to wait for the storage.
    std::exception_ptr failure;
    try {
        const QString requestId = co_await m_store.refreshRequestId(current->refreshToken);
        if (!self)
            throw gone();
        const AuthTokens fresh = co_await m_api.refresh(current->refreshToken, requestId);
        if (!self)
            throw gone();
        // Memory is updated before the store, so the new pair is in use even if writing it fails.
        m_tokens = fresh;
        co_await m_store.write(fresh);
        if (!self)
            throw gone();
        m_status = AuthStatus::signedIn;
        QaDiagnostics::event(QStringLiteral("auth.refresh_success"),
                             {{QStringLiteral("sessionId"), sessionIdField(fresh)}});
        notify();
        co_return fresh;
    } catch (...) {
        failure = std::current_exception();
    }
    // With the controller gone, including the case where gone() was thrown above, no member may be
    // touched; the callers just receive the failure.
    if (!self)
        std::rethrow_exception(failure);

    QaDiagnostics::event(QStringLiteral("auth.refresh_failure"),
                         {{QStringLiteral("errorType"), errorTypeName(failure)}});
    bool endsSession = false;
    // Rethrown only to learn its type. An AuthFailure may end the session; a time-out or storage
    // error says nothing about it and leaves the flag false.
    try {
        std::rethrow_exception(failure);
    } catch (const AuthFailure& refused) {
        endsSession = refused.invalidatesSession();
    } catch (...) {
    }
    if (endsSession) {
        // A copy of the shared pointer keeps the storage alive during the deletion even if the
        // controller is destroyed meanwhile.
        const std::shared_ptr<SecureStorage> storage = m_store.storage();
        try {
            co_await storage->deleteAll();
        } catch (...) {
            // The session ends in memory all the same; the refusal is what the caller needs to see.
        }
        if (!self)
            std::rethrow_exception(failure);
        m_tokens.reset();
        m_status = AuthStatus::expired;
    } else if (m_status != AuthStatus::signedIn) {
        m_status = AuthStatus::offline;
    }
    notify();
    std::rethrow_exception(failure);
}

// Publishes loading first, then ends in signedIn, suspended or signedOut. The failure is rethrown
// after the status is published, so the caller can show the reason. If the controller disappears
// between steps that succeeded, the task simply completes.
QCoro::Task<> AuthController::login(QString identifier, QString password) {
    QPointer self(this);
    QaDiagnostics::event(QStringLiteral("auth.login_start"));
    m_status = AuthStatus::loading;
    notify();

    std::exception_ptr failure;
    try {
        const QString installId = co_await m_store.installId();
        if (!self)
            co_return;
        const AuthTokens tokens = co_await m_api.login(identifier, password, installId);
        if (!self)
            co_return;
        m_tokens = tokens;
        co_await m_store.write(tokens);
        if (!self)
            co_return;
        m_status = AuthStatus::signedIn;
        QaDiagnostics::event(QStringLiteral("auth.login_success"),
                             {{QStringLiteral("sessionId"), sessionIdField(tokens)}});
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        std::rethrow_exception(failure);
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const AuthFailure& refused) {
            QaDiagnostics::event(QStringLiteral("auth.login_failure"),
                                 {{QStringLiteral("code"), refused.code()}});
            // Only a suspended account has a status of its own; other refusals, like errors that
            // are not an AuthFailure, return to signedOut.
            m_status = refused.code() == QLatin1String("ACCOUNT_SUSPENDED") ? AuthStatus::suspended
                                                                            : AuthStatus::signedOut;
        } catch (...) {
            m_status = AuthStatus::signedOut;
        }
    }
    notify();
    if (failure)
        std::rethrow_exception(failure);
}

// Asks for an account and, on success, remembers the challenge that verify() needs. A failure
// leaves the status and an earlier challenge unchanged.
QCoro::Task<> AuthController::registerAccount(QString identifier, QString password) {
    QPointer self(this);
    // The installation identifier is not sent here, but must exist before the code is verified.
    co_await m_store.installId();
    if (!self)
        co_return;
    const QJsonObject answer = co_await m_api.registerAccount(identifier, password);
    if (!self)
        co_return;
    const QJsonValue status = answer.value(QLatin1String("status"));
    const QJsonValue challengeId = answer.value(QLatin1String("challengeId"));
    // The order of the tests matters. Required consent wins even if a challenge is present.
    // {"status": "accepted"} without a challenge then means the identifier is taken, while the
    // same answer with "challengeId": "c1" stores "c1" and moves on to verification.
    if (status == QLatin1String("parental_consent_required"))
        throw AuthFailure(QStringLiteral("PARENTAL_CONSENT_REQUIRED"));
    if (status == QLatin1String("accepted") && !challengeId.isString())
        throw AuthFailure(QStringLiteral("IDENTIFIER_ALREADY_REGISTERED"));
    if (!challengeId.isString())
        throw TypeError("the registration answer has no challenge");
    m_challengeId = challengeId.toString();
    m_status = AuthStatus::verification;
    notify();
}

// Requires the challenge left by registerAccount(). It is copied before the first wait, as the
// member may be replaced or cleared meanwhile, and reset only after the tokens are saved, so a
// mistyped code can be followed by another attempt.
QCoro::Task<> AuthController::verify(QString code) {
    QPointer self(this);
    if (!m_challengeId)
        throw AuthFailure(QStringLiteral("INVALID_OR_EXPIRED_CHALLENGE"));
    const QString challengeId = *m_challengeId;
    const QString installId = co_await m_store.installId();
    if (!self)
        co_return;
    const AuthTokens tokens = co_await m_api.verify(challengeId, code, installId);
    if (!self)
        co_return;
    m_tokens = tokens;
    co_await m_store.write(tokens);
    if (!self)
        co_return;
    m_challengeId.reset();
    m_status = AuthStatus::signedIn;
    notify();
}

// Takes the controller as a guarded pointer, since the exchange is called at a time the provider
// client chooses. The values are parameters of the coroutine, so they remain valid after the
// callback that started it has returned.
QCoro::Task<QString> AuthController::exchangeGoogleCode(QPointer<AuthController> self, QString requestId,
                                                        QString challengeId, QString installId, QString code,
                                                        QString codeVerifier, QString redirectUri) {
    if (!self)
        throw gone();
    co_return co_await self->m_api.googleDesktopExchange(requestId, challengeId, code, codeVerifier,
                                                         redirectUri, installId);
}

// A second call while one is running returns at once without an error. On failure the status stays
// as it was and only the busy flag is cleared.
QCoro::Task<> AuthController::providerLogin(QString provider) {
    if (m_providerBusy)
        co_return;
    QPointer self(this);
    m_providerBusy = true;
    notify();

    std::exception_ptr failure;
    try {
        // One id for the challenge, the exchange and the sign-in, so the service can tie them together.
        const QString requestId = newRequestId();
        const QString installId = co_await m_store.installId();
        if (!self)
            co_return;
        const QJsonObject challenge = co_await m_api.providerChallenge(provider, requestId, installId);
        if (!self)
            co_return;
        const QJsonValue nonce = challenge.value(QLatin1String("nonce"));
        const QJsonValue challengeId = challenge.value(QLatin1String("challengeId"));
        if (!nonce.isString() || !challengeId.isString())
            throw TypeError("the provider challenge has no nonce or challenge");

        // The callback lets the provider client redeem a code without knowing AuthApi or the
        // request's ids; they are captured by value because it may run after further waits.
        ExchangeCallback exchange = [self, requestId, challengeId = challengeId.toString(),
                                     installId](QString code, QString codeVerifier, QString redirectUri) {
            return exchangeGoogleCode(self, requestId, challengeId, installId, std::move(code),
                                      std::move(codeVerifier), std::move(redirectUri));
        };
        const NativeProviderProof proof =
            co_await m_providerClient.identityToken(provider, nonce.toString(), std::move(exchange));
        if (!self)
            co_return;
        const AuthTokens tokens =
            co_await m_api.providerLogin(provider, requestId, installId, challengeId.toString(),
                                         proof.identityToken, proof.authorizationCode);
        if (!self)
            co_return;
        // Saved before the tokens are taken into memory, so a failed write leaves the previous
        // session in place.
        co_await m_store.write(tokens);
        if (!self)
            co_return;
        m_tokens = tokens;
        m_status = AuthStatus::signedIn;
        // Cleared before notify(), so observers see the signed-in status and the end of the busy
        // state together.
        m_providerBusy = false;
        notify();
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        std::rethrow_exception(failure);
    m_providerBusy = false;
    notify();
    std::rethrow_exception(failure);
}

// Signs out locally even when the service or the storage fails, and reports the failure only
// afterwards. Without tokens the service is not called, but the store is still emptied.
QCoro::Task<> AuthController::logout() {
    QPointer self(this);
    QaDiagnostics::event(QStringLiteral("auth.logout_start"));
    std::exception_ptr failure;
    if (m_tokens) {
        try {
            // The token as it is: a sign-out must not wait for, or cause, a refresh.
            co_await m_api.logout(m_tokens->accessToken);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
    }
    const std::shared_ptr<SecureStorage> storage = m_store.storage();
    try {
        co_await storage->deleteAll();
    } catch (...) {
        // The first failure is kept: if the service call and the deletion both fail, the caller
        // sees the one from the service.
        if (!failure)
            failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_tokens.reset();
    m_challengeId.reset();
    m_status = AuthStatus::signedOut;
    QaDiagnostics::event(QStringLiteral("auth.logout_complete"));
    notify();
    if (failure)
        std::rethrow_exception(failure);
}

// For callers that cannot await: starts logout() and drops its failure.
void AuthController::signOut() {
    detached([](QPointer<AuthController> self) -> QCoro::Task<> {
        try {
            co_await self->logout();
        } catch (...) {
            // Signed out here all the same; the service ends the session on its own in time.
        }
    }(this));
}

// Changes the published status alone; the tokens, the challenge and the store are left untouched,
// unlike with logout().
void AuthController::showSignedOut() {
    m_status = AuthStatus::signedOut;
    notify();
}

} // namespace velmarisa
