// E-mail sign-in, registration, recovery, token refresh, sign-out and the account-security endpoints.
#include "auth_wire.h"
#include "demo_accounts.h"
#include "dev_service.h"
#include "password_policy.h"
#include "secrets.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace devservice {

namespace {
const QString kInvalidRequest = QStringLiteral("INVALID_REQUEST");
// An account without a password proves itself by a provider sign-in this recent before changing its access.
constexpr qint64 kRecentProviderLoginSeconds = 5 * 60;

Reply ok(const QJsonObject& body = {}) {
    return Reply::json(200, body);
}
} // namespace

// Reads the nested device object through a RequestBody of its own and passes any failure on to the
// outer body. The result may be empty or partly filled, so callers must check body.ok() before
// they use it.
Device readDevice(RequestBody& body) {
    RequestBody device(body.object(QStringLiteral("device")), QStringLiteral("device"));
    if (!body.ok())
        return {};
    Device result;
    result.installId = device.matching(QStringLiteral("installId"), QStringLiteral("[0-9a-f]{48}"));
    result.platform = device.matching(QStringLiteral("platform"), QStringLiteral("[a-z]{2,16}"));
    // Three dot-separated groups of one to four digits: "1.1.6" fits, "1.1" does not.
    result.appVersion =
        device.matching(QStringLiteral("appVersion"), QStringLiteral("[0-9]{1,4}(\\.[0-9]{1,4}){2}"));
    device.allowOnly({QStringLiteral("installId"), QStringLiteral("platform"), QStringLiteral("appVersion")});
    if (!device.ok()) {
        // The nested failure exists only as a finished reply, so its message is read back out of
        // the JSON. The outer body then reports it under the general code with status 400.
        const QJsonObject refusal = QJsonDocument::fromJson(device.failure().body).object();
        body.fail(400, kInvalidRequest, refusal.value(QStringLiteral("message")).toString());
    }
    return result;
}

// Keeps the first character and everything from the @ on, and puts three stars between them
// whatever the length of the name. With the @ at index 4, characters 1 to 3 disappear. With no @
// (index -1) or nothing before it (index 0), only the stars are returned.
QString maskedEmail(const QString& email) {
    const qsizetype at = email.indexOf(u'@');
    if (at <= 0)
        return QStringLiteral("***");
    return email.left(1) + QStringLiteral("***") + email.mid(at);
}

// Tests the headers before any handler reads the body; an empty result means go on. The bearer
// flag only stops a token from being refused as unexpected: a missing or malformed token is left
// to authenticate.
std::optional<Reply> DevService::checkClientHeaders(const Call& call, bool bearer) const {
    if (call.header("x-player-version").value_or(QByteArray()).trimmed().isEmpty())
        return Reply::error(400, QStringLiteral("PLAYER_VERSION_REQUIRED"),
                            QStringLiteral("x-player-version is missing"));
    if (!bearer && call.header("authorization"))
        return Reply::error(400, QStringLiteral("UNEXPECTED_AUTHORIZATION"),
                            QStringLiteral("this endpoint takes no bearer token"));
    // GET and DELETE are taken as requests without a body, so a content type on them is refused.
    const QByteArray method = methodName(call.request);
    if ((method == "GET" || method == "DELETE") && call.header("content-type"))
        return Reply::error(400, QStringLiteral("UNEXPECTED_CONTENT_TYPE"),
                            QStringLiteral("a request without a body has no content type"));
    return std::nullopt;
}

// Turns the bearer token into the account and session that signed-in handlers work on. If it
// returns nothing, refusal has been filled and must be sent; on success refusal is left untouched.
// The account is handed over by pointer, so a handler's changes to it reach the stored account.
std::optional<Caller> DevService::authenticate(const Call& call, Reply& refusal, bool acceptExpired) {
    if (auto wrong = checkClientHeaders(call, true)) {
        refusal = *wrong;
        return std::nullopt;
    }
    const QByteArray header = call.header("authorization").value_or(QByteArray());
    // The prefix "Bearer " is seven characters long, so a header of size 7 carries no token, and
    // the token starts at index 7.
    if (!header.startsWith("Bearer ") || header.size() <= 7) {
        refusal = Reply::error(401, QStringLiteral("AUTHORIZATION_REQUIRED"),
                               QStringLiteral("authorization: Bearer <access token> is required"));
        return std::nullopt;
    }
    const SessionStore::Bearer bearer =
        m_sessions.authenticate(QString::fromLatin1(header.mid(7)), m_clock.now());
    // acceptExpired forgives an expired access token only; an expired session is refused either
    // way.
    if (bearer.sessionExpired || (bearer.accessExpired && !acceptExpired)) {
        refusal = Reply::error(401, QStringLiteral("SESSION_EXPIRED"));
        return std::nullopt;
    }
    // A token without a session and a session without an account end in the same INVALID_SESSION
    // answer.
    Account* account = bearer.session ? m_accounts.byId(bearer.session->accountId) : nullptr;
    if (!account) {
        refusal = Reply::error(401, QStringLiteral("INVALID_SESSION"));
        return std::nullopt;
    }
    // The status is read again on each authenticated request, so suspending an account also stops
    // tokens issued earlier.
    if (const auto blocked = signInRefusal(*account)) {
        refusal = *blocked;
        return std::nullopt;
    }
    return Caller{account, bearer.session};
}

// An empty result means the account may proceed. Sign-in, bearer authentication and token refresh
// all ask here, so a blocked account gets the same 403 codes from each.
std::optional<Reply> DevService::signInRefusal(const Account& account) {
    switch (account.status) {
    case AccountStatus::active:
        return std::nullopt;
    case AccountStatus::suspended:
        return Reply::error(403, QStringLiteral("ACCOUNT_SUSPENDED"));
    case AccountStatus::disabled:
        return Reply::error(403, QStringLiteral("ACCOUNT_DISABLED"));
    }
    return std::nullopt;
}

// Last step of login and of registration's verify. It checks no credentials, so callers must have
// done that first; the account status therefore shows only to someone who has proved access. On
// success it opens a session for the device and returns its tokens.
Reply DevService::signIn(const Account& account, const Device& device) {
    if (const auto refusal = signInRefusal(account))
        return *refusal;
    return ok(m_sessions.open(account.id, device, m_clock.now(), account.sessionLifetimeSeconds).toJson());
}

// Returns -1 for an unknown address, which keeps that case apart from an account with no token to
// expire.
int DevService::expireAccessTokens(const QString& email) {
    const Account* account = m_accounts.byEmail(email);
    return account ? m_sessions.expireAccessTokens(account->id, m_clock.now()) : -1;
}

// Returns false when no account has this address. Sessions are not ended here; authenticate and
// the refresh route act on the new status at the next request.
bool DevService::setAccountStatus(const QString& email, AccountStatus status) {
    Account* account = m_accounts.byEmail(email);
    if (account)
        account->status = status;
    return account != nullptr;
}

void DevService::seedDemoWorld() {
    const QDateTime now = m_clock.now();
    // Must run before the lookup below, which finds the demo player only once the accounts exist.
    m_accounts.seedDemo(now);
    // The demo player is also signed in on a phone and a tablet, so the security screen has devices to end.
    if (const Account* player = m_accounts.byEmail(QString::fromLatin1(demo::kPlayerEmail))) {
        // Both devices are dated relative to the service clock: this one signed in 40 days ago and
        // was last used 7200 seconds, or two hours, ago.
        m_sessions.seedForeign(player->id, {randomToken(18), QStringLiteral("ios"), QStringLiteral("1.1.6")},
                               QStringLiteral("iPhone Алины"), now.addDays(-40), now.addSecs(-2 * 3600));
        m_sessions.seedForeign(player->id,
                               {randomToken(18), QStringLiteral("android"), QStringLiteral("1.1.5")},
                               QStringLiteral("Galaxy Tab S9"), now.addDays(-75), now.addDays(-3));
    }
}

// The handlers share one order: check headers or authenticate, read the body fields, name the
// permitted ones with allowOnly, test body.ok() once, and only then touch accounts, sessions or
// challenges. Values read before that test may be unusable. The lambdas capture this, so the
// service must outlive any call through the router.
void DevService::addAuthRoutes() {
    m_router.add("POST", QStringLiteral("/v1/auth/login"), [this](const Call& call) {
        if (auto refusal = checkClientHeaders(call, false))
            return *refusal;
        RequestBody body(call);
        body.literal(QStringLiteral("operation"), QStringLiteral("login"));
        const QString identifier = body.text(QStringLiteral("identifier"));
        const QString password = body.text(QStringLiteral("password"));
        body.literal(QStringLiteral("audience"), QStringLiteral("player"));
        const Device device = readDevice(body);
        body.allowOnly({QStringLiteral("operation"), QStringLiteral("identifier"), QStringLiteral("password"),
                        QStringLiteral("audience"), QStringLiteral("device")});
        if (!body.ok())
            return body.failure();
        if (!isEmailAddress(identifier))
            return Reply::error(400, QStringLiteral("INVALID_IDENTIFIER"));
        const Account* account = m_accounts.byEmail(identifier);
        // An unknown address and a wrong password give the same answer, so login does not tell
        // which of the two was wrong.
        if (!account || !m_accounts.checkPassword(*account, password))
            return Reply::error(401, QStringLiteral("INVALID_CREDENTIALS"));
        return signIn(*account, device);
    });

    m_router.add("POST", QStringLiteral("/v1/auth/register"), [this](const Call& call) {
        if (auto refusal = checkClientHeaders(call, false))
            return *refusal;
        RequestBody body(call);
        body.literal(QStringLiteral("operation"), QStringLiteral("register"));
        const QString identifier = body.text(QStringLiteral("identifier"));
        const QString password = body.text(QStringLiteral("password"));
        body.allowOnly(
            {QStringLiteral("operation"), QStringLiteral("identifier"), QStringLiteral("password")});
        if (!body.ok())
            return body.failure();
        if (!isEmailAddress(identifier))
            return Reply::error(400, QStringLiteral("INVALID_IDENTIFIER"));
        // Decided before the password policy and before any code is sent, so this outcome leaves
        // no challenge behind.
        if (m_accounts.needsParentalConsent(identifier))
            return ok({{"status", "parental_consent_required"}});
        if (!meetsPasswordPolicy(password))
            return Reply::error(400, QStringLiteral("PASSWORD_POLICY"));
        // A taken address is accepted without a challenge, so registration does not reveal who has an
        // account.
        if (m_accounts.byEmail(identifier))
            return ok({{"status", "accepted"}});
        const QDateTime now = m_clock.now();
        const QString code = sixDigitCode();
        // The code is mailed before the challenge is opened, so a failed delivery leaves no
        // pending registration.
        if (!m_mailbox.sendCode(identifier, QStringLiteral("registration"), code, now))
            return Reply::error(502, QStringLiteral("VERIFICATION_DELIVERY_FAILED"));
        // No account exists yet, so the challenge is opened without an account id; verify creates
        // the account from what is stored here.
        CodeChallenge& challenge =
            m_codes.open(ChallengePurpose::registration, normalisedEmail(identifier), {}, code, now);
        // The challenge keeps only the salt and the hash while it waits, not the password itself.
        // They are written through the reference that open returned, so they land in the stored
        // challenge.
        challenge.passwordSalt = randomToken(16).toLatin1();
        challenge.passwordHash = passwordHash(password, challenge.passwordSalt);
        return ok({{"status", "accepted"}, {"challengeId", challenge.id}});
    });

    m_router.add("POST", QStringLiteral("/v1/auth/verify"), [this](const Call& call) {
        if (auto refusal = checkClientHeaders(call, false))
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
        const CodeChallenge* challenge =
            m_codes.check(challengeId, ChallengePurpose::registration, code, m_clock.now());
        if (!challenge)
            return Reply::error(400, QStringLiteral("INVALID_OR_EXPIRED_CHALLENGE"));
        // Copied because remove drops the stored challenge, while its address, salt and hash are
        // still needed below.
        const CodeChallenge registration = *challenge;
        m_codes.remove(registration.id);
        // The address was free when registration began, but another account may have taken it
        // since, for instance through an e-mail change. The challenge is spent by now, so the same
        // code cannot be tried again.
        if (m_accounts.byEmail(registration.email))
            return Reply::error(409, QStringLiteral("IDENTIFIER_ALREADY_REGISTERED"));
        // The code has proved access to the mailbox, so the address starts out verified. Salt and
        // hash are copied as they are, since the plain password is no longer at hand for
        // setPassword.
        Account& account = m_accounts.add(registration.email, {}, m_clock.now());
        account.emailVerified = true;
        account.passwordSalt = registration.passwordSalt;
        account.passwordHash = registration.passwordHash;
        return signIn(account, device);
    });

    m_router.add("POST", QStringLiteral("/v1/auth/recovery"), [this](const Call& call) {
        if (auto refusal = checkClientHeaders(call, false))
            return *refusal;
        RequestBody body(call);
        body.literal(QStringLiteral("operation"), QStringLiteral("recover"));
        const QString identifier = body.text(QStringLiteral("identifier"));
        body.allowOnly({QStringLiteral("operation"), QStringLiteral("identifier")});
        if (!body.ok())
            return body.failure();
        if (!isEmailAddress(identifier))
            return Reply::error(400, QStringLiteral("INVALID_IDENTIFIER"));
        // Tested before the account lookup, so a delivery outage gives the same 502 for known and
        // unknown addresses.
        if (m_mailbox.deliveryFailing())
            return Reply::error(502, QStringLiteral("VERIFICATION_DELIVERY_FAILED"));
        // Unknown addresses get a challenge too, one that no code opens, so the answer reveals nothing.
        const QDateTime now = m_clock.now();
        // Only a known account has a code generated and mailed; both cases go on to open a
        // challenge and return its id.
        const Account* account = m_accounts.byEmail(identifier);
        QString code;
        if (account) {
            code = sixDigitCode();
            m_mailbox.sendCode(account->email, QStringLiteral("recovery"), code, now);
        }
        const CodeChallenge& challenge = m_codes.open(ChallengePurpose::recovery, normalisedEmail(identifier),
                                                      account ? account->id : QString(), code, now);
        return ok({{"challengeId", challenge.id}});
    });

    m_router.add("POST", QStringLiteral("/v1/auth/reset-password"), [this](const Call& call) {
        if (auto refusal = checkClientHeaders(call, false))
            return *refusal;
        RequestBody body(call);
        const QString challengeId = body.text(QStringLiteral("challengeId"));
        const QString code = body.text(QStringLiteral("code"));
        const QString newPassword = body.text(QStringLiteral("newPassword"));
        body.allowOnly(
            {QStringLiteral("challengeId"), QStringLiteral("code"), QStringLiteral("newPassword")});
        if (!body.ok())
            return body.failure();
        // Asking for the recovery purpose keeps a registration or access code from being used to
        // reset a password.
        const CodeChallenge* challenge =
            m_codes.check(challengeId, ChallengePurpose::recovery, code, m_clock.now());
        // A refused code and a challenge that leads to no account share one answer below.
        Account* account = challenge ? m_accounts.byId(challenge->accountId) : nullptr;
        if (!account)
            return Reply::error(400, QStringLiteral("INVALID_OR_EXPIRED_CHALLENGE"));
        // The challenge stays open, so the player can choose a better password with the same code.
        if (!meetsPasswordPolicy(newPassword))
            return Reply::error(400, QStringLiteral("PASSWORD_POLICY"));
        m_accounts.setPassword(*account, newPassword);
        // Removed only after the password has been set, which makes the code usable for one
        // successful reset.
        m_codes.remove(challenge->id);
        // Whoever knew the old password must not stay signed in.
        m_sessions.endAllOf(account->id);
        // No session was spared and no tokens are returned, so the player signs in again with the
        // new password.
        return ok();
    });

    m_router.add("POST", QStringLiteral("/v1/auth/refresh"), [this](const Call& call) {
        // Counted ahead of every check, so refused refresh requests are included.
        ++m_refreshRequests;
        if (auto refusal = checkClientHeaders(call, false))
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
        // This route takes no bearer token: the refresh token in the body is what identifies the
        // session.
        Session* session = m_sessions.byRefreshToken(refreshToken);
        const Account* account = session ? m_accounts.byId(session->accountId) : nullptr;
        if (!account)
            return Reply::error(401, QStringLiteral("INVALID_SESSION"));
        // A blocked account loses this session here, whereas authenticate merely refuses the
        // request. Once unblocked, the player has to sign in again on this device.
        if (const auto refusal = signInRefusal(*account)) {
            m_sessions.end(session->id);
            return *refusal;
        }
        const SessionStore::Refresh result =
            m_sessions.refresh(*session, refreshToken, requestId, m_clock.now());
        // A pair means success; without one, refusal gives the reason.
        if (result.pair)
            return ok(result.pair->toJson());
        // The unknown case leaves the switch for the INVALID_SESSION below, the same answer as for
        // a token that finds no session.
        switch (result.refusal) {
        case TokenRefusal::expired:
            return Reply::error(401, QStringLiteral("SESSION_EXPIRED"));
        case TokenRefusal::reused:
            return Reply::error(401, QStringLiteral("REFRESH_REUSE_DETECTED"));
        case TokenRefusal::unknown:
            break;
        }
        return Reply::error(401, QStringLiteral("INVALID_SESSION"));
    });

    m_router.add("POST", QStringLiteral("/v1/auth/logout"), [this](const Call& call) {
        Reply refusal;
        // Signing out must work with the token the client holds, even when it has just expired.
        const auto caller = authenticate(call, refusal, true);
        if (!caller)
            return refusal;
        RequestBody body(call);
        // An empty list permits no fields at all, so any field in the body is refused.
        body.allowOnly({});
        if (!body.ok())
            return body.failure();
        m_sessions.end(caller->session->id);
        return ok();
    });

    m_router.add("POST", QStringLiteral("/v1/auth/logout-all"), [this](const Call& call) {
        Reply refusal;
        const auto caller = authenticate(call, refusal);
        if (!caller)
            return refusal;
        RequestBody body(call);
        const bool keepCurrent = body.boolean(QStringLiteral("keepCurrent"));
        body.allowOnly({QStringLiteral("keepCurrent")});
        if (!body.ok())
            return body.failure();
        // The second argument names a session to spare. Without keepCurrent the caller's own
        // session is not spared, so the client must expect to be signed out as well.
        const int ended =
            m_sessions.endAllOf(caller->account->id, keepCurrent ? caller->session->id : QString());
        return ok({{"endedSessions", ended}, {"keptCurrent", keepCurrent}});
    });

    m_router.add("POST", QStringLiteral("/v1/auth/change-password"), [this](const Call& call) {
        Reply refusal;
        const auto caller = authenticate(call, refusal);
        if (!caller)
            return refusal;
        RequestBody body(call);
        const QString currentPassword = body.text(QStringLiteral("currentPassword"));
        const QString newPassword = body.text(QStringLiteral("newPassword"));
        body.allowOnly({QStringLiteral("currentPassword"), QStringLiteral("newPassword")});
        if (!body.ok())
            return body.failure();
        // The caller is already signed in, so a wrong current password is a 403 here, although
        // login sends the same code with 401.
        if (!m_accounts.checkPassword(*caller->account, currentPassword))
            return Reply::error(403, QStringLiteral("INVALID_CREDENTIALS"));
        if (!meetsPasswordPolicy(newPassword))
            return Reply::error(400, QStringLiteral("PASSWORD_POLICY"));
        m_accounts.setPassword(*caller->account, newPassword);
        // The caller's session is spared, so this device stays signed in while the others must use
        // the new password.
        const int ended = m_sessions.endAllOf(caller->account->id, caller->session->id);
        return ok({{"status", "changed"}, {"endedSessions", ended}});
    });

    m_router.add("GET", QStringLiteral("/v1/auth/sessions"), [this](const Call& call) {
        Reply refusal;
        const auto caller = authenticate(call, refusal);
        if (!caller)
            return refusal;
        QJsonArray sessions;
        // The session that carried this request is the one marked current, so a client can tell
        // its own device from the others.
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
    });

    m_router.add("DELETE", QStringLiteral("/v1/auth/sessions/{}"), [this](const Call& call) {
        Reply refusal;
        const auto caller = authenticate(call, refusal);
        if (!caller)
            return refusal;
        // The capture is the path segment matched by {}. Another player's session gets the same
        // 404 as an unknown id, so the answer does not confirm that it exists. The caller may end
        // the current session this way too.
        const Session* target = m_sessions.byId(call.captures.value(0));
        if (!target || target->accountId != caller->account->id)
            return Reply::error(404, QStringLiteral("SESSION_NOT_FOUND"));
        m_sessions.end(target->id);
        return ok();
    });

    m_router.add("GET", QStringLiteral("/v1/auth/access-settings"), [this](const Call& call) {
        Reply refusal;
        const auto caller = authenticate(call, refusal);
        if (!caller)
            return refusal;
        const Account& account = *caller->account;
        // The list holds one entry, or none for an account without an e-mail address.
        QJsonArray emails;
        if (!account.email.isEmpty())
            emails.append(QJsonObject{{"address", account.email}, {"verified", account.emailVerified}});
        return ok({{"emails", emails},
                   {"hasPassword", account.hasPassword()},
                   {"providers", QJsonArray::fromStringList(account.providers)}});
    });

    // First of two steps for changing the e-mail or setting a first password: it checks the right
    // to do so, mails a code and returns the challenge id as actionToken. Nothing on the account
    // changes until the confirm route receives that token with the code.
    m_router.add("POST", QStringLiteral("/v1/auth/access-settings/start"), [this](const Call& call) {
        Reply refusal;
        const auto caller = authenticate(call, refusal);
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
        // The inequality catches both mismatches: EMAIL without an address and PASSWORD with one.
        // Testing body.ok() first keeps an earlier failure from being replaced by this one.
        if (body.ok() && emailChange != email.has_value())
            body.fail(400, kInvalidRequest,
                      QStringLiteral("email is sent with action EMAIL only, and always then"));
        // Works in both directions too: a password account must send its password, and an account
        // without one must not.
        if (body.ok() && account.hasPassword() != currentPassword.has_value())
            body.fail(400, kInvalidRequest,
                      QStringLiteral("currentPassword is sent exactly when the account has a password"));
        if (!body.ok())
            return body.failure();

        const QDateTime now = m_clock.now();
        // Shared by the first and the repeated request, so both get the same fields built from the
        // same challenge.
        const auto answer = [](const CodeChallenge& challenge) {
            return ok({{"actionToken", challenge.id},
                       {"destinationHint", maskedEmail(challenge.email)},
                       {"expiresAt", challenge.expiresAt.toString(Qt::ISODateWithMs)}});
        };
        // A repeated command gets the first answer again instead of a second e-mail.
        if (const CodeChallenge* earlier = m_codes.findByRequest(account.id, requestId, now))
            return answer(*earlier);

        // The check above ties this field to the account state, so the else branch is reached only
        // by accounts without a password.
        if (currentPassword) {
            if (!m_accounts.checkPassword(account, *currentPassword))
                return Reply::error(403, QStringLiteral("INVALID_CREDENTIALS"));
        } else {
            // The limit is inclusive: 300 seconds after the provider sign-in still passes, 301
            // does not. A session that records no provider sign-in is refused.
            const auto& signedInWithProvider = caller->session->providerLoginAt;
            if (!signedInWithProvider || signedInWithProvider->secsTo(now) > kRecentProviderLoginSeconds)
                return Reply::error(403, QStringLiteral("RECENT_PROVIDER_LOGIN_REQUIRED"));
        }
        QString destination;
        if (emailChange) {
            if (!isEmailAddress(*email))
                return Reply::error(400, QStringLiteral("INVALID_IDENTIFIER"));
            // An address the account already holds is allowed, so a player can verify it through
            // this route; only another owner is a conflict.
            const Account* owner = m_accounts.byEmail(*email);
            if (owner && owner->id != account.id)
                return Reply::error(409, QStringLiteral("EMAIL_UNAVAILABLE"));
            // The normalised form goes into the challenge, and confirm later writes it to the
            // account unchanged.
            destination = normalisedEmail(*email);
        } else {
            // This action only sets a first password. An account that has one passes the checks
            // above with its correct password and is turned away here; change-password is the
            // route for it.
            if (account.hasPassword())
                return Reply::error(409, QStringLiteral("ACCESS_STATE_CHANGED"));
            // The code goes to the address on file, so that address must already be verified;
            // otherwise the code would prove nothing about the account's owner.
            if (account.email.isEmpty() || !account.emailVerified)
                return Reply::error(403, QStringLiteral("VERIFIED_EMAIL_REQUIRED"));
            destination = account.email;
        }
        const QString code = sixDigitCode();
        // Mailing comes before open, so after a failed delivery a retry with the same requestId
        // finds no earlier challenge and sends a fresh code.
        if (!m_mailbox.sendCode(destination, QStringLiteral("access"), code, now))
            return Reply::error(502, QStringLiteral("VERIFICATION_DELIVERY_FAILED"));
        // The purpose stored here decides what confirm will do, as the confirm request does not
        // name an action.
        CodeChallenge& challenge =
            m_codes.open(emailChange ? ChallengePurpose::emailChange : ChallengePurpose::passwordSetup,
                         destination, account.id, code, now);
        // Without this, findByRequest could not recognise a repeated request, and each repeat
        // would send another e-mail.
        challenge.requestId = requestId;
        return answer(challenge);
    });

    m_router.add("POST", QStringLiteral("/v1/auth/access-settings/confirm"), [this](const Call& call) {
        Reply refusal;
        const auto caller = authenticate(call, refusal);
        if (!caller)
            return refusal;
        RequestBody body(call);
        const QString actionToken = body.text(QStringLiteral("actionToken"));
        const QString code = body.text(QStringLiteral("code"));
        const std::optional<QString> newPassword = body.optionalText(QStringLiteral("newPassword"));
        body.allowOnly(
            {QStringLiteral("actionToken"), QStringLiteral("code"), QStringLiteral("newPassword")});
        if (!body.ok())
            return body.failure();

        const QDateTime now = m_clock.now();
        Account& account = *caller->account;
        ChallengePurpose purpose = ChallengePurpose::emailChange;
        // The token does not say which action it belongs to, so both purposes are tried in turn;
        // purpose is left at the one that matched. This lookup does not involve the code, which is
        // checked further down.
        const CodeChallenge* pending = m_codes.find(actionToken, purpose, now);
        if (!pending) {
            purpose = ChallengePurpose::passwordSetup;
            pending = m_codes.find(actionToken, purpose, now);
        }
        // A token belonging to another account gets the same answer as an unknown or expired one.
        if (!pending || pending->accountId != account.id)
            return Reply::error(400, QStringLiteral("INVALID_OR_EXPIRED_CHALLENGE"));
        // Both sides must agree: an e-mail change with newPassword compares false with true and is
        // refused, as is a password setup without it. This precedes the code check, so a malformed
        // request is rejected before its code is tried.
        if ((purpose == ChallengePurpose::passwordSetup) != newPassword.has_value())
            return Reply::error(400, kInvalidRequest,
                                QStringLiteral("newPassword is sent when setting a password, and only then"));
        const CodeChallenge* challenge = m_codes.check(actionToken, purpose, code, now);
        if (!challenge)
            return Reply::error(400, QStringLiteral("INVALID_OR_EXPIRED_CHALLENGE"));
        // Copied because the challenge is removed before the last use of these values.
        const QString challengeId = challenge->id;
        const QString destination = challenge->email;

        if (purpose == ChallengePurpose::emailChange) {
            // The owner is looked up again because the address may have been taken since the start
            // step. The challenge is removed before the verdict, so the code is spent on success
            // and on conflict alike.
            const Account* owner = m_accounts.byEmail(destination);
            m_codes.remove(challengeId);
            if (owner && owner->id != account.id)
                return Reply::error(409, QStringLiteral("ACCESS_STATE_CHANGED"));
            // The code was sent to this address, so entering it proves access and the address is
            // stored as verified.
            account.email = destination;
            account.emailVerified = true;
            return ok();
        }
        // A password may have been set since the start step, for example through recovery. The
        // challenge is dropped then, because it can no longer lead to a valid setup.
        if (account.hasPassword()) {
            m_codes.remove(challengeId);
            return Reply::error(409, QStringLiteral("ACCESS_STATE_CHANGED"));
        }
        // Returns before the removal below, so the same code can be sent again with a stronger
        // password.
        if (!meetsPasswordPolicy(*newPassword))
            return Reply::error(400, QStringLiteral("PASSWORD_POLICY"));
        m_codes.remove(challengeId);
        m_accounts.setPassword(account, *newPassword);
        return ok();
    });
}

} // namespace devservice
