#include "account_controls.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace devservice {

namespace {
// Malformed JSON or a top-level array gives an empty object here, not an error. Fields then read
// as undefined, and it is up to each handler's own check to refuse them.
QJsonObject controlBody(const Call& call) {
    return QJsonDocument::fromJson(call.request.body()).object();
}
} // namespace

// The stores, clock and counters are kept by reference and must outlive this object. The handlers
// are bound to this instance, so it must also stay alive for as long as the router can dispatch to
// them.
AccountControls::AccountControls(Router& router, AccountStore& accounts, SessionStore& sessions,
                                 Mailbox& mailbox, ProviderStore& providers, DevClock& clock,
                                 const AuthStats& stats)
    : m_accounts(accounts), m_sessions(sessions), m_mailbox(mailbox), m_providers(providers), m_clock(clock),
      m_stats(stats) {
    router.add("GET", QStringLiteral("/__dev/mailbox"), handlerOf(this, &AccountControls::mailboxMessages));
    router.add("GET", QStringLiteral("/__dev/mailbox/last-code"),
               handlerOf(this, &AccountControls::lastMailedCode));
    router.add("POST", QStringLiteral("/__dev/mailbox/delivery"),
               handlerOf(this, &AccountControls::setMailDelivery));
    router.add("POST", QStringLiteral("/__dev/auth/expire-access"),
               handlerOf(this, &AccountControls::expireAccess));
    router.add("POST", QStringLiteral("/__dev/auth/token-lifetime"),
               handlerOf(this, &AccountControls::setTokenLifetime));
    router.add("POST", QStringLiteral("/__dev/auth/account-status"),
               handlerOf(this, &AccountControls::changeAccountStatus));
    router.add("GET", QStringLiteral("/__dev/auth/stats"), handlerOf(this, &AccountControls::stats));
    router.add("POST", QStringLiteral("/__dev/google/deny-next"),
               handlerOf(this, &AccountControls::denyNextGoogleAuthorization));
    router.add("POST", QStringLiteral("/__dev/google/identity"),
               handlerOf(this, &AccountControls::setGoogleIdentity));
    router.add("POST", QStringLiteral("/__dev/clock/advance"),
               handlerOf(this, &AccountControls::advanceClock));
}

// Returning -1 keeps an unknown address apart from 0, an account with nothing to expire;
// expireAccess turns only the negative result into a 404. Expiry is set against the service's
// clock, so earlier clock advances count.
int AccountControls::expireAccessTokens(const QString& email) {
    const Account* account = m_accounts.byEmail(email);
    return account ? m_sessions.expireAccessTokens(account->id, m_clock.now()) : -1;
}

// The pointer leads into the store, so the assignment changes the stored account itself. Only the
// status field is touched here.
bool AccountControls::setAccountStatus(const QString& email, AccountStatus status) {
    Account* account = m_accounts.byEmail(email);
    if (account)
        account->status = status;
    return account != nullptr;
}

// ?address=...: every message mailed to the address, oldest first.
Reply AccountControls::mailboxMessages(const Call& call) {
    const QString address = call.query(QStringLiteral("address"));
    if (address.isEmpty())
        return Reply::error(400, QStringLiteral("INVALID_QUERY"), QStringLiteral("address is required"));
    QJsonArray messages;
    // An address without mail gets a 200 with an empty array, whereas lastMailedCode answers 404
    // when it finds no code.
    for (const MailMessage& message : m_mailbox.messagesTo(address))
        messages.append(message.toJson());
    return Reply::json(200, {{"messages", messages}});
}

// ?address=...[&purpose=registration|recovery|access]: the newest code mailed there.
Reply AccountControls::lastMailedCode(const Call& call) {
    const QString address = call.query(QStringLiteral("address"));
    if (address.isEmpty())
        return Reply::error(400, QStringLiteral("INVALID_QUERY"), QStringLiteral("address is required"));
    // The purpose is handed to the mailbox as it came, so a misspelt one is not reported as an
    // invalid query.
    const auto code = m_mailbox.lastCode(address, call.query(QStringLiteral("purpose")));
    if (!code)
        return Reply::error(404, QStringLiteral("NO_MAIL"));
    return Reply::json(200, {{"code", *code}});
}

// {"failing": true | false}: mail delivery breaks, as a failing mail provider would.
Reply AccountControls::setMailDelivery(const Call& call) {
    const QJsonValue failing = controlBody(call).value(QStringLiteral("failing"));
    // The type is checked because toBool() reads a missing field or the string "true" as false,
    // which would silently switch delivery failure off.
    if (!failing.isBool())
        return Reply::error(400, QStringLiteral("INVALID_REQUEST"),
                            QStringLiteral("failing must be a boolean"));
    m_mailbox.setDeliveryFailing(failing.toBool());
    return Reply::json(200, {{"failing", failing}});
}

// {"identifier": e-mail}: the account's access tokens stop working now.
Reply AccountControls::expireAccess(const Call& call) {
    // A missing or non-string identifier becomes an empty string, which the store matches to no
    // account, so it ends in the same 404 as an unknown address.
    const int expired = expireAccessTokens(controlBody(call).value(QStringLiteral("identifier")).toString());
    if (expired < 0)
        return Reply::error(404, QStringLiteral("ACCOUNT_NOT_FOUND"));
    return Reply::json(200, {{"expired", expired}});
}

// {"accessSeconds": n}: lifetime of the access tokens issued from now on.
Reply AccountControls::setTokenLifetime(const Call& call) {
    const QJsonValue seconds = controlBody(call).value(QStringLiteral("accessSeconds"));
    // toInteger(-1) falls back to -1 for a number that is not whole, so 1.5 is refused together
    // with 0 and negatives, while 60 passes.
    if (!seconds.isDouble() || seconds.toInteger(-1) < 1)
        return Reply::error(400, QStringLiteral("INVALID_REQUEST"),
                            QStringLiteral("accessSeconds must be a whole number above 0"));
    m_sessions.setAccessLifetimeSeconds(seconds.toInteger());
    return Reply::json(200, {{"accessSeconds", seconds.toInteger()}});
}

// {"identifier": e-mail, "status": "active" | "suspended" | "disabled"}
Reply AccountControls::changeAccountStatus(const Call& call) {
    const QJsonObject body = controlBody(call);
    // The status is parsed before the account is looked up, so a bad status gets 400 even when the
    // identifier is unknown too, and no account is changed.
    const auto status = accountStatusNamed(body.value(QStringLiteral("status")).toString());
    if (!status)
        return Reply::error(400, QStringLiteral("INVALID_REQUEST"),
                            QStringLiteral("status must be active, suspended or disabled"));
    if (!setAccountStatus(body.value(QStringLiteral("identifier")).toString(), *status))
        return Reply::error(404, QStringLiteral("ACCOUNT_NOT_FOUND"));
    // The request's own text can be echoed because accountStatusNamed accepts exact names only.
    return Reply::json(200, {{"status", body.value(QStringLiteral("status"))}});
}

// Both values are read at the time of the call; the counter is a const reference and is never
// changed from here.
Reply AccountControls::stats(const Call&) {
    return Reply::json(200, {{"refreshRequests", m_stats.refreshRequests},
                             {"accessLifetimeSeconds", m_sessions.accessLifetimeSeconds()}});
}

// The next visit of the stand-in Google page is declined, as if the player pressed "Cancel".
Reply AccountControls::denyNextGoogleAuthorization(const Call&) {
    m_providers.denyNextAuthorization();
    return Reply::json(200, {{"denyNext", true}});
}

// {"email": address}: the Google identity the stand-in page signs in as.
Reply AccountControls::setGoogleIdentity(const Call& call) {
    const QString email = controlBody(call).value(QStringLiteral("email")).toString();
    // A missing or non-string email reads as an empty string and fails this test, so the current
    // identity stays in place.
    if (!email.contains(u'@'))
        return Reply::error(400, QStringLiteral("INVALID_REQUEST"), QStringLiteral("email is required"));
    m_providers.setGoogleIdentity(email);
    return Reply::json(200, {{"email", email}});
}

// {"seconds": n}: moves the service's clock forward.
Reply AccountControls::advanceClock(const Call& call) {
    const QJsonValue seconds = controlBody(call).value(QStringLiteral("seconds"));
    // Zero is accepted here, unlike for the token lifetime. A fraction such as 0.5 falls back to
    // -1 and is refused.
    if (!seconds.isDouble() || seconds.toInteger(-1) < 0)
        return Reply::error(400, QStringLiteral("INVALID_REQUEST"),
                            QStringLiteral("seconds must be a whole number, not negative"));
    m_clock.advance(seconds.toInteger());
    // The clock is read after the advance, so the caller gets the new time and can compare expiry
    // times with it.
    return Reply::json(200, {{"now", m_clock.now().toString(Qt::ISODateWithMs)}});
}

} // namespace devservice
