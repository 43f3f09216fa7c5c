/*
 * Keeps one guest session and renews its token on demand. create and restore start a session, from
 * a new guest or from the secret in storage, and validAccessToken later hands out the token or
 * exchanges the secret held in memory for a new one. All three take an answer through accept,
 * which checks it with grantOf before changing a field, so the tournament, secret, token and
 * expiry always come from the same session.
 */
#include "guest_session_controller.h"

#include "network/unexpected_errors.h"
#include "time/iso_date_time.h"

#include <QPointer>

#include <stdexcept>

namespace velmarisa {

namespace {
// The token and its expiry of a session answer, checked before anything is kept.
struct GuestGrant {
    QString accessToken;
    QDateTime expiresAt;
};

// Throws TypeError unless the token is non-empty text and the expiry parses. The nickname is
// checked but not returned: it may be absent, but an explicit null is refused, since null is not
// undefined.
GuestGrant grantOf(const QJsonObject& answer) {
    const QJsonValue token = answer.value(QLatin1String("accessToken"));
    const QJsonValue expires = answer.value(QLatin1String("expiresAt"));
    const QJsonValue nickname = answer.value(QLatin1String("nickname"));
    if (!token.isString() || token.toString().isEmpty())
        throw TypeError("the guest session has no accessToken");
    if (!(nickname.isUndefined() || nickname.isString()))
        throw TypeError("the guest session's nickname is not text");
    const std::optional<QDateTime> expiresAt =
        expires.isString() ? parseIsoDateTime(expires.toString()) : std::nullopt;
    if (!expiresAt)
        throw TypeError("the guest session's expiresAt is not a date-time");
    return {token.toString(), *expiresAt};
}
} // namespace

// Only the clock's address is kept, so the clock must outlive the controller.
GuestSessionController::GuestSessionController(std::shared_ptr<GuestApi> api,
                                               std::shared_ptr<SecureStorage> storage, const Clock& clock,
                                               QObject* parent)
    : QObject(parent), m_api(std::move(api)), m_storage(std::move(storage)), m_clock(&clock) {}

QString GuestSessionController::recoveryKey(const QString& tournamentId) {
    return QStringLiteral("guest_recovery_") + tournamentId;
}

bool GuestSessionController::active() const {
    // The comparison is strict: a token that expires at 12:00:00 is no longer active at 12:00:00.
    return m_accessToken && m_expiresAt && *m_expiresAt > m_clock->now();
}

void GuestSessionController::accept(const QString& tournamentId, const QString& recoverySecret,
                                    const QJsonObject& answer) {
    // May throw, so it runs before the first assignment and a bad answer leaves the previous
    // session whole.
    const GuestGrant grant = grantOf(answer);
    m_tournamentId = tournamentId;
    m_recoverySecret = recoverySecret;
    m_accessToken = grant.accessToken;
    m_expiresAt = grant.expiresAt;
    Q_EMIT changed();
}

QCoro::Task<QString> GuestSessionController::validAccessToken() {
    if (active() && m_accessToken)
        co_return QString(*m_accessToken); // a copy: QCoro moves from what it is given
    if (!m_tournamentId || !m_recoverySecret)
        throw std::logic_error("GUEST_SESSION_EXPIRED");
    QPointer self(this);
    // The id, the secret and the API pointer are copied because the controller may be destroyed or
    // take another session while the request waits.
    const QString tournamentId = *m_tournamentId;
    const QString secret = *m_recoverySecret;
    const auto api = m_api;
    const QJsonObject answer = co_await api->recover(tournamentId, secret);
    if (!self)
        throw std::logic_error("GUEST_SESSION_EXPIRED");
    accept(tournamentId, secret, answer);
    if (!m_accessToken)
        throw std::logic_error("GUEST_SESSION_EXPIRED");
    co_return QString(*m_accessToken); // a copy: QCoro moves from what it is given
}

QCoro::Task<> GuestSessionController::create(QString tournamentId, QString nickname) {
    QPointer self(this);
    const auto api = m_api;
    const auto storage = m_storage;
    const QJsonObject answer = co_await api->createSession(tournamentId, nickname);
    const QJsonValue secret = answer.value(QLatin1String("recoverySecret"));
    if (!secret.isString() || secret.toString().isEmpty())
        throw TypeError("the guest session has no recoverySecret");
    // Called only for its checks: a malformed answer throws here, before the write could replace a
    // usable secret stored for this tournament.
    grantOf(answer);
    // Storing comes first, so if the write throws, no session is accepted whose secret was not
    // saved.
    co_await storage->write(recoveryKey(tournamentId), secret.toString());
    if (!self)
        co_return;
    accept(tournamentId, secret.toString(), answer);
}

// False covers a missing or empty secret and a controller destroyed during the request. A refused
// secret is different: the exception from recover reaches the caller, and the stored secret is
// left as it was.
QCoro::Task<bool> GuestSessionController::restore(QString tournamentId) {
    QPointer self(this);
    const auto api = m_api;
    const auto storage = m_storage;
    const std::optional<QString> secret = co_await storage->read(recoveryKey(tournamentId));
    if (!secret || secret->isEmpty())
        co_return false;
    const QJsonObject answer = co_await api->recover(tournamentId, *secret);
    if (!self)
        co_return false;
    // The answer to recover need not carry a secret, so the one just used is kept for later
    // renewals.
    accept(tournamentId, *secret, answer);
    co_return true;
}

} // namespace velmarisa
