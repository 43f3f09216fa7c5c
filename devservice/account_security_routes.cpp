/*
 * Serves the signed-in player's requests about passwords, sessions and access settings. Each
 * handler first passes the call through the gate and then works on the account and session that
 * the gate returns. Changing access takes two requests: the first proves the caller, mails a code
 * and opens a challenge whose id goes back as actionToken; the second checks token and code, looks
 * again at state that may have changed in between, and only then writes to the account. Expiry and
 * recency are measured on the service's clock, not the system's.
 */
#include "account_security_routes.h"

#include "auth_wire.h"
#include "password_policy.h"
#include "secrets.h"

#include <QJsonArray>

namespace devservice {

namespace {
const QString kInvalidRequest = QStringLiteral("INVALID_REQUEST");
// An account without a password proves itself by a provider sign-in this recent before changing its access.
constexpr qint64 kRecentProviderLoginSeconds = qint64{5} * 60;

Reply ok(const QJsonObject& body = {}) {
    return Reply::json(200, body);
}
} // namespace

AccountSecurityRoutes::AccountSecurityRoutes(Router& router, ClientGate& gate, AccountStore& accounts,
                                             SessionStore& sessions, CodeChallengeStore& codes,
                                             Mailbox& mailbox, const DevClock& clock)
    : m_gate(gate), m_accounts(accounts), m_sessions(sessions), m_codes(codes), m_mailbox(mailbox),
      m_clock(clock) {
    router.add("POST", QStringLiteral("/v1/auth/change-password"),
               handlerOf(this, &AccountSecurityRoutes::changePassword));
    router.add("GET", QStringLiteral("/v1/auth/sessions"), handlerOf(this, &AccountSecurityRoutes::sessions));
    router.add("DELETE", QStringLiteral("/v1/auth/sessions/{}"),
               handlerOf(this, &AccountSecurityRoutes::endSession));
    router.add("GET", QStringLiteral("/v1/auth/access-settings"),
               handlerOf(this, &AccountSecurityRoutes::accessSettings));
    router.add("POST", QStringLiteral("/v1/auth/access-settings/start"),
               handlerOf(this, &AccountSecurityRoutes::startAccessChange));
    router.add("POST", QStringLiteral("/v1/auth/access-settings/confirm"),
               handlerOf(this, &AccountSecurityRoutes::confirmAccessChange));
}

// Replaces an existing password only: checkPassword fails for an account that has none, so a first
// password has to go through the access-settings pair.
Reply AccountSecurityRoutes::changePassword(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    RequestBody body(call);
    const QString currentPassword = body.text(QStringLiteral("currentPassword"));
    const QString newPassword = body.text(QStringLiteral("newPassword"));
    // RequestBody records a failure instead of returning it, so the values read above count only
    // once ok() has been checked.
    body.allowOnly({QStringLiteral("currentPassword"), QStringLiteral("newPassword")});
    if (!body.ok())
        return body.failure();
    if (!m_accounts.checkPassword(*caller->account, currentPassword))
        return Reply::error(403, QStringLiteral("INVALID_CREDENTIALS"));
    if (!meetsPasswordPolicy(newPassword))
        return Reply::error(400, QStringLiteral("PASSWORD_POLICY"));
    m_accounts.setPassword(*caller->account, newPassword);
    // Sessions are ended after the new password is stored, so a request refused above leaves them
    // all running.
    const int ended = m_sessions.endAllOf(caller->account->id, caller->session->id);
    return ok({{"status", "changed"}, {"endedSessions", ended}});
}

Reply AccountSecurityRoutes::sessions(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    QJsonArray sessions;
    for (const Session* session : m_sessions.sessionsOf(caller->account->id, caller->session->id)) {
        sessions.append(QJsonObject{{"sessionId", session->id},
                                    {"current", session->id == caller->session->id},
                                    {"deviceLabel", session->deviceLabel},
                                    {"platform", session->device.platform},
                                    {"appVersion", session->device.appVersion},
                                    {"createdAt", session->createdAt.toString(Qt::ISODateWithMs)},
                                    {"lastUsedAt", session->lastUsedAt.toString(Qt::ISODateWithMs)}});
    }
    return ok({{"sessions", sessions}});
}

Reply AccountSecurityRoutes::endSession(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    const Session* target = m_sessions.byId(call.captures.value(0));
    // Another account's session gets the same answer as a missing one, so the reply does not
    // reveal that the id exists. The caller's own current session is not excluded and can be ended
    // here.
    if (!target || target->accountId != caller->account->id)
        return Reply::error(404, QStringLiteral("SESSION_NOT_FOUND"));
    m_sessions.end(target->id);
    return ok();
}

Reply AccountSecurityRoutes::accessSettings(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    const Account& account = *caller->account;
    QJsonArray emails;
    // An account without an address yields an empty array, not an entry with a blank address.
    if (!account.email.isEmpty())
        emails.append(QJsonObject{{"address", account.email}, {"verified", account.emailVerified}});
    return ok({{"emails", emails},
               {"hasPassword", account.hasPassword()},
               {"providers", QJsonArray::fromStringList(account.providers)}});
}

// The order matters: request shape, repeated command, proof of identity, destination, mail, and
// the challenge last. A refusal at any step leaves no new challenge behind.
Reply AccountSecurityRoutes::startAccessChange(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    RequestBody body(call);
    const QString requestId =
        body.matching(QStringLiteral("requestId"), QString::fromLatin1(kRequestIdPattern));
    const QString action = body.matching(QStringLiteral("action"), QStringLiteral("EMAIL|PASSWORD"));
    const std::optional<QString> email = body.optionalText(QStringLiteral("email"));
    const std::optional<QString> currentPassword = body.optionalText(QStringLiteral("currentPassword"));
    body.allowOnly({QStringLiteral("requestId"), QStringLiteral("action"), QStringLiteral("email"),
                    QStringLiteral("currentPassword")});
    const bool emailChange = action == QLatin1String("EMAIL");
    Account& account = *caller->account;
    // Comparing the two flags catches both mistakes at once: EMAIL without an address and PASSWORD
    // with one. Testing ok() first keeps an earlier failure from being replaced by this one.
    if (body.ok() && emailChange != email.has_value())
        body.fail(400, kInvalidRequest,
                  QStringLiteral("email is sent with action EMAIL only, and always then"));
    // From here on the presence of currentPassword equals hasPassword(), which the choice of proof
    // below relies on.
    if (body.ok() && account.hasPassword() != currentPassword.has_value())
        body.fail(400, kInvalidRequest,
                  QStringLiteral("currentPassword is sent exactly when the account has a password"));
    if (!body.ok())
        return body.failure();

    const QDateTime now = m_clock.now();
    // Shared by the first answer and the repeated one so that both have the same form. The
    // destination is masked, because the client needs only a hint of where the code went.
    const auto answer = [](const CodeChallenge& challenge) {
        return ok({{"actionToken", challenge.id},
                   {"destinationHint", maskedEmail(challenge.email)},
                   {"expiresAt", challenge.expiresAt.toString(Qt::ISODateWithMs)}});
    };
    // A repeated command gets the first answer again instead of a second e-mail.
    if (const CodeChallenge* earlier = m_codes.findByRequest(account.id, requestId, now))
        return answer(*earlier);

    // An account with a password proves itself by that password. Any other account needs a
    // provider sign-in on this very session: 300 seconds ago still passes, 301 does not, and a
    // session without one is refused.
    if (currentPassword) {
        if (!m_accounts.checkPassword(account, *currentPassword))
            return Reply::error(403, QStringLiteral("INVALID_CREDENTIALS"));
    } else {
        const auto& signedInWithProvider = caller->session->providerLoginAt;
        if (!signedInWithProvider || signedInWithProvider->secsTo(now) > kRecentProviderLoginSeconds)
            return Reply::error(403, QStringLiteral("RECENT_PROVIDER_LOGIN_REQUIRED"));
    }
    QString destination;
    if (email) { // an e-mail change: checked above to come with the address
        if (!isEmailAddress(*email))
            return Reply::error(400, QStringLiteral("INVALID_IDENTIFIER"));
        // The caller's own address is allowed through, so an account can confirm the address it
        // already has. Only a different owner makes it unavailable.
        const Account* owner = m_accounts.byEmail(*email);
        if (owner && owner->id != account.id)
            return Reply::error(409, QStringLiteral("EMAIL_UNAVAILABLE"));
        destination = normalisedEmail(*email);
    } else {
        // This action sets a first password only. An account that already has one is refused even
        // though its current password was correct.
        if (account.hasPassword())
            return Reply::error(409, QStringLiteral("ACCESS_STATE_CHANGED"));
        // The code goes to the address on file, so that address must already be known to belong to
        // the player.
        if (account.email.isEmpty() || !account.emailVerified)
            return Reply::error(403, QStringLiteral("VERIFIED_EMAIL_REQUIRED"));
        destination = account.email;
    }
    const QString code = sixDigitCode();
    // The mail goes out before the challenge is opened. If delivery fails, nothing is stored under
    // this requestId, and a retry sends a new code instead of getting an answer for a code that
    // never arrived.
    if (!m_mailbox.sendCode(destination, QStringLiteral("access"), code, now))
        return Reply::error(502, QStringLiteral("VERIFICATION_DELIVERY_FAILED"));
    CodeChallenge& challenge =
        m_codes.open(emailChange ? ChallengePurpose::emailChange : ChallengePurpose::passwordSetup,
                     destination, account.id, code, now);
    // Set through the reference to the stored challenge. Without it findByRequest could not
    // recognise a repeat of this command, and a second e-mail would go out.
    challenge.requestId = requestId;
    return answer(challenge);
}

Reply AccountSecurityRoutes::confirmAccessChange(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    RequestBody body(call);
    const QString actionToken = body.text(QStringLiteral("actionToken"));
    const QString code = body.text(QStringLiteral("code"));
    const std::optional<QString> newPassword = body.optionalText(QStringLiteral("newPassword"));
    body.allowOnly({QStringLiteral("actionToken"), QStringLiteral("code"), QStringLiteral("newPassword")});
    if (!body.ok())
        return body.failure();

    const QDateTime now = m_clock.now();
    Account& account = *caller->account;
    // The token does not say which change it belongs to, so each purpose is tried in turn, and the
    // variable ends up holding the one that matched. The later steps branch on it.
    ChallengePurpose purpose = ChallengePurpose::emailChange;
    const CodeChallenge* pending = m_codes.find(actionToken, purpose, now);
    if (!pending) {
        purpose = ChallengePurpose::passwordSetup;
        pending = m_codes.find(actionToken, purpose, now);
    }
    // Ownership is settled before the code is examined, and another account's token gets the same
    // reply as an expired one.
    if (!pending || pending->accountId != account.id)
        return Reply::error(400, QStringLiteral("INVALID_OR_EXPIRED_CHALLENGE"));
    // A password setup without newPassword and an e-mail change with one are both refused. This
    // also makes the later dereference of newPassword valid.
    if ((purpose == ChallengePurpose::passwordSetup) != newPassword.has_value())
        return Reply::error(400, kInvalidRequest,
                            QStringLiteral("newPassword is sent when setting a password, and only then"));
    const CodeChallenge* challenge = m_codes.check(actionToken, purpose, code, now);
    if (!challenge)
        return Reply::error(400, QStringLiteral("INVALID_OR_EXPIRED_CHALLENGE"));
    // Both values are copied because the challenge is removed from its store below, after which
    // the pointer must not be used.
    const QString challengeId = challenge->id;
    const QString destination = challenge->email;

    if (purpose == ChallengePurpose::emailChange) {
        // The address was free at the start but may have been taken since, so its owner is looked
        // up again. The challenge is removed before that result is judged, so it is used up
        // whether the change succeeds or not.
        const Account* owner = m_accounts.byEmail(destination);
        m_codes.remove(challengeId);
        if (owner && owner->id != account.id)
            return Reply::error(409, QStringLiteral("ACCESS_STATE_CHANGED"));
        account.email = destination;
        account.emailVerified = true;
        return ok();
    }
    // A password may have been set since the challenge was opened. This challenge can then no
    // longer succeed, so it is dropped with the refusal.
    if (account.hasPassword()) {
        m_codes.remove(challengeId);
        return Reply::error(409, QStringLiteral("ACCESS_STATE_CHANGED"));
    }
    // This refusal comes before the removal below, so this handler does not discard the challenge
    // over a weak password.
    if (!meetsPasswordPolicy(*newPassword))
        return Reply::error(400, QStringLiteral("PASSWORD_POLICY"));
    m_codes.remove(challengeId);
    m_accounts.setPassword(account, *newPassword);
    return ok();
}

} // namespace devservice
