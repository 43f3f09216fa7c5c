/*
 * Handles e-mail sign-in, registration, recovery, token refresh and sign-out. Headers are checked
 * first, then the body, then the account or challenge, and the first failure is the reply. Body
 * fields are read in a row and ok() is asked once afterwards, so no value may be used before that
 * test. Registration and recovery take two calls joined by a challenge id: the first opens the
 * challenge and mails a code, the second checks the code and removes the challenge. login and
 * verify both end in signIn, which opens the session.
 */
#include "auth_routes.h"

#include "auth_wire.h"
#include "password_policy.h"
#include "secrets.h"

namespace devservice {

namespace {
// Without an argument the body is an empty JSON object.
Reply ok(const QJsonObject& body = {}) {
    return Reply::json(200, body);
}
} // namespace

AuthRoutes::AuthRoutes(Router& router, ClientGate& gate, AccountStore& accounts, SessionStore& sessions,
                       CodeChallengeStore& codes, Mailbox& mailbox, const DevClock& clock, AuthStats& stats)
    : m_gate(gate), m_accounts(accounts), m_sessions(sessions), m_codes(codes), m_mailbox(mailbox),
      m_clock(clock), m_stats(stats) {
    router.add("POST", QStringLiteral("/v1/auth/login"), handlerOf(this, &AuthRoutes::login));
    router.add("POST", QStringLiteral("/v1/auth/register"), handlerOf(this, &AuthRoutes::registration));
    router.add("POST", QStringLiteral("/v1/auth/verify"), handlerOf(this, &AuthRoutes::verify));
    router.add("POST", QStringLiteral("/v1/auth/recovery"), handlerOf(this, &AuthRoutes::recovery));
    router.add("POST", QStringLiteral("/v1/auth/reset-password"),
               handlerOf(this, &AuthRoutes::resetPassword));
    router.add("POST", QStringLiteral("/v1/auth/refresh"), handlerOf(this, &AuthRoutes::refresh));
    router.add("POST", QStringLiteral("/v1/auth/logout"), handlerOf(this, &AuthRoutes::logout));
    router.add("POST", QStringLiteral("/v1/auth/logout-all"), handlerOf(this, &AuthRoutes::logoutAll));
}

// The last step of login and verify. The status is looked at only here, after the password or code
// has proved right, so a caller without either does not learn that an account is suspended or
// disabled.
Reply AuthRoutes::signIn(const Account& account, const Device& device) {
    if (const auto refusal = ClientGate::signInRefusal(account))
        return *refusal;
    return ok(m_sessions.open(account.id, device, m_clock.now(), account.sessionLifetimeSeconds).toJson());
}

Reply AuthRoutes::login(const Call& call) {
    // `false` means that this endpoint takes no token: a request that carries an authorization
    // header is refused, not just ignored.
    if (auto refusal = m_gate.checkHeaders(call, false))
        return *refusal;
    RequestBody body(call);
    body.literal(QStringLiteral("operation"), QStringLiteral("login"));
    const QString identifier = body.text(QStringLiteral("identifier"));
    const QString password = body.text(QStringLiteral("password"));
    body.literal(QStringLiteral("audience"), QStringLiteral("player"));
    const Device device = readDevice(body);
    // Repeats the name of each field read above; a new field has to be added in both places.
    body.allowOnly({QStringLiteral("operation"), QStringLiteral("identifier"), QStringLiteral("password"),
                    QStringLiteral("audience"), QStringLiteral("device")});
    if (!body.ok())
        return body.failure();
    if (!isEmailAddress(identifier))
        return Reply::error(400, QStringLiteral("INVALID_IDENTIFIER"));
    // An unknown address and a wrong password share one reply, so the client is not told which of
    // the two was wrong.
    const Account* account = m_accounts.byEmail(identifier);
    if (!account || !m_accounts.checkPassword(*account, password))
        return Reply::error(401, QStringLiteral("INVALID_CREDENTIALS"));
    return signIn(*account, device);
}

Reply AuthRoutes::registration(const Call& call) {
    if (auto refusal = m_gate.checkHeaders(call, false))
        return *refusal;
    RequestBody body(call);
    body.literal(QStringLiteral("operation"), QStringLiteral("register"));
    const QString identifier = body.text(QStringLiteral("identifier"));
    const QString password = body.text(QStringLiteral("password"));
    body.allowOnly({QStringLiteral("operation"), QStringLiteral("identifier"), QStringLiteral("password")});
    if (!body.ok())
        return body.failure();
    if (!isEmailAddress(identifier))
        return Reply::error(400, QStringLiteral("INVALID_IDENTIFIER"));
    // Asked before the password is judged, so such an address gets this answer even with a weak
    // password, and no code is sent.
    if (m_accounts.needsParentalConsent(identifier))
        return ok({{"status", "parental_consent_required"}});
    // Comes before the address is looked up, so a weak password is refused alike for a free and a
    // taken address.
    if (!meetsPasswordPolicy(password))
        return Reply::error(400, QStringLiteral("PASSWORD_POLICY"));
    // A taken address is accepted without a challenge, so registration does not reveal who has an account.
    if (m_accounts.byEmail(identifier))
        return ok({{"status", "accepted"}});
    const QDateTime now = m_clock.now();
    const QString code = sixDigitCode();
    // The code is sent before the challenge is opened, so a failed delivery leaves no challenge
    // behind.
    if (!m_mailbox.sendCode(identifier, QStringLiteral("registration"), code, now))
        return Reply::error(502, QStringLiteral("VERIFICATION_DELIVERY_FAILED"));
    // There is no account yet, so the account id stays empty. The reference leads to the stored
    // challenge, and the lines below put the salt and hash there for verify to pick up; the
    // password itself is not kept.
    CodeChallenge& challenge =
        m_codes.open(ChallengePurpose::registration, normalisedEmail(identifier), {}, code, now);
    challenge.passwordSalt = randomToken(16).toLatin1();
    challenge.passwordHash = passwordHash(password, challenge.passwordSalt);
    return ok({{"status", "accepted"}, {"challengeId", challenge.id}});
}

Reply AuthRoutes::verify(const Call& call) {
    if (auto refusal = m_gate.checkHeaders(call, false))
        return *refusal;
    RequestBody body(call);
    body.literal(QStringLiteral("operation"), QStringLiteral("verify"));
    const QString challengeId = body.text(QStringLiteral("challengeId"));
    const QString code = body.text(QStringLiteral("code"));
    const Device device = readDevice(body);
    body.allowOnly({QStringLiteral("operation"), QStringLiteral("challengeId"), QStringLiteral("code"),
                    QStringLiteral("device")});
    if (!body.ok())
        return body.failure();
    // Whatever makes the check fail, the client gets the same reply and cannot tell a wrong code
    // from an expired challenge.
    const CodeChallenge* challenge =
        m_codes.check(challengeId, ChallengePurpose::registration, code, m_clock.now());
    if (!challenge)
        return Reply::error(400, QStringLiteral("INVALID_OR_EXPIRED_CHALLENGE"));
    // A copy, because remove() takes away the entry `challenge` points to while its e-mail, salt
    // and hash are still needed.
    const CodeChallenge registration = *challenge;
    // Removed before the account is made, so the challenge is used up even when the address turns
    // out to be taken.
    m_codes.remove(registration.id);
    // The address was free when the challenge was opened, but an account may have appeared since,
    // and add() requires a free address.
    if (m_accounts.byEmail(registration.email))
        return Reply::error(409, QStringLiteral("IDENTIFIER_ALREADY_REGISTERED"));
    // Added without a password, since only the hash made at registration is at hand. Salt and hash
    // must be copied together: the hash was computed with that salt and matches no password under
    // another one.
    Account& account = m_accounts.add(registration.email, {}, m_clock.now());
    account.emailVerified = true;
    account.passwordSalt = registration.passwordSalt;
    account.passwordHash = registration.passwordHash;
    return signIn(account, device);
}

Reply AuthRoutes::recovery(const Call& call) {
    if (auto refusal = m_gate.checkHeaders(call, false))
        return *refusal;
    RequestBody body(call);
    body.literal(QStringLiteral("operation"), QStringLiteral("recover"));
    const QString identifier = body.text(QStringLiteral("identifier"));
    body.allowOnly({QStringLiteral("operation"), QStringLiteral("identifier")});
    if (!body.ok())
        return body.failure();
    if (!isEmailAddress(identifier))
        return Reply::error(400, QStringLiteral("INVALID_IDENTIFIER"));
    // Asked before the address is looked up, so a failing mailbox gives the same 502 for known and
    // unknown addresses.
    if (m_mailbox.deliveryFailing())
        return Reply::error(502, QStringLiteral("VERIFICATION_DELIVERY_FAILED"));
    // Unknown addresses get a challenge too, one that no code opens, so the answer reveals nothing.
    const QDateTime now = m_clock.now();
    const Account* account = m_accounts.byEmail(identifier);
    QString code;
    if (account) {
        code = sixDigitCode();
        // Goes to the address stored with the account, not to the text the client sent.
        m_mailbox.sendCode(account->email, QStringLiteral("recovery"), code, now);
    }
    const CodeChallenge& challenge = m_codes.open(ChallengePurpose::recovery, normalisedEmail(identifier),
                                                  account ? account->id : QString(), code, now);
    return ok({{"challengeId", challenge.id}});
}

Reply AuthRoutes::resetPassword(const Call& call) {
    if (auto refusal = m_gate.checkHeaders(call, false))
        return *refusal;
    RequestBody body(call);
    const QString challengeId = body.text(QStringLiteral("challengeId"));
    const QString code = body.text(QStringLiteral("code"));
    const QString newPassword = body.text(QStringLiteral("newPassword"));
    body.allowOnly({QStringLiteral("challengeId"), QStringLiteral("code"), QStringLiteral("newPassword")});
    if (!body.ok())
        return body.failure();
    const CodeChallenge* challenge =
        m_codes.check(challengeId, ChallengePurpose::recovery, code, m_clock.now());
    // A failed check and a challenge whose account cannot be found end in the same reply. The
    // account comes from the challenge, so the client never names the account whose password it
    // changes.
    Account* account = challenge ? m_accounts.byId(challenge->accountId) : nullptr;
    if (!account)
        return Reply::error(400, QStringLiteral("INVALID_OR_EXPIRED_CHALLENGE"));
    // The challenge stays open, so the player can choose a better password with the same code.
    if (!meetsPasswordPolicy(newPassword))
        return Reply::error(400, QStringLiteral("PASSWORD_POLICY"));
    m_accounts.setPassword(*account, newPassword);
    // Only now is the code used up. `challenge` points into the store and must not be read after
    // this line.
    m_codes.remove(challenge->id);
    // Whoever knew the old password must not stay signed in.
    m_sessions.endAllOf(account->id);
    return ok();
}

Reply AuthRoutes::refresh(const Call& call) {
    // Has to stay ahead of the first return, or refused requests would be missing from the count.
    ++m_stats.refreshRequests;
    if (auto refusal = m_gate.checkHeaders(call, false))
        return *refusal;
    RequestBody body(call);
    body.literal(QStringLiteral("operation"), QStringLiteral("refresh"));
    const QString refreshToken = body.text(QStringLiteral("refreshToken"));
    const QString requestId =
        body.matching(QStringLiteral("requestId"), QString::fromLatin1(kRequestIdPattern));
    body.allowOnly(
        {QStringLiteral("operation"), QStringLiteral("refreshToken"), QStringLiteral("requestId")});
    if (!body.ok())
        return body.failure();
    Session* session = m_sessions.byRefreshToken(refreshToken);
    // A token that belongs to no session and a session without an account are answered alike.
    const Account* account = session ? m_accounts.byId(session->accountId) : nullptr;
    if (!account)
        return Reply::error(401, QStringLiteral("INVALID_SESSION"));
    // The status is checked again because the account may have been blocked since sign-in. The
    // session is ended as well as refused, so lifting the block later does not bring it back and
    // the player has to sign in anew.
    if (const auto refusal = ClientGate::signInRefusal(*account)) {
        m_sessions.end(session->id);
        return *refusal;
    }
    // The result carries either a new pair or a refusal; the refusal is read only when there is no
    // pair.
    const SessionStore::Refresh result = m_sessions.refresh(*session, refreshToken, requestId, m_clock.now());
    if (result.pair)
        return ok(result.pair->toJson());
    switch (result.refusal) {
    case TokenRefusal::expired:
        return Reply::error(401, QStringLiteral("SESSION_EXPIRED"));
    case TokenRefusal::reused:
        return Reply::error(401, QStringLiteral("REFRESH_REUSE_DETECTED"));
    // Leaves the switch for the same reply as a token that no session was found for.
    case TokenRefusal::unknown:
        break;
    }
    return Reply::error(401, QStringLiteral("INVALID_SESSION"));
}

Reply AuthRoutes::logout(const Call& call) {
    Reply refusal;
    // Signing out must work with the token the client holds, even when it has just expired.
    const auto caller = m_gate.authenticate(call, refusal, true);
    // Only the access token may be out of date. Once the session itself has expired, authenticate
    // refuses here too.
    if (!caller)
        return refusal;
    RequestBody body(call);
    // An empty list: the body may carry no fields.
    body.allowOnly({});
    if (!body.ok())
        return body.failure();
    m_sessions.end(caller->session->id);
    return ok();
}

Reply AuthRoutes::logoutAll(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    RequestBody body(call);
    const bool keepCurrent = body.boolean(QStringLiteral("keepCurrent"));
    body.allowOnly({QStringLiteral("keepCurrent")});
    if (!body.ok())
        return body.failure();
    // The second argument names the session to spare. Without keepCurrent none is named, so the
    // caller's own session ends with the others.
    const int ended = m_sessions.endAllOf(caller->account->id, keepCurrent ? caller->session->id : QString());
    return ok({{"endedSessions", ended}, {"keptCurrent", keepCurrent}});
}

} // namespace devservice
