// Development controls of accounts and sign-in: the mailbox, token expiry, account states, the Google
// stand-in and the clock.
#include "dev_service.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace devservice {

namespace {
QJsonObject controlBody(const Call& call) {
    return QJsonDocument::fromJson(call.request.body()).object();
}

std::optional<AccountStatus> statusNamed(const QString& name) {
    if (name == QLatin1String("active"))
        return AccountStatus::active;
    if (name == QLatin1String("suspended"))
        return AccountStatus::suspended;
    if (name == QLatin1String("disabled"))
        return AccountStatus::disabled;
    return std::nullopt;
}
} // namespace

void DevService::addAuthControlRoutes() {
    // ?address=...: every message mailed to the address, oldest first.
    m_router.add("GET", QStringLiteral("/__dev/mailbox"), [this](const Call& call) {
        const QString address = call.query(QStringLiteral("address"));
        if (address.isEmpty())
            return Reply::error(400, QStringLiteral("INVALID_QUERY"), QStringLiteral("address is required"));
        QJsonArray messages;
        for (const MailMessage& message : m_mailbox.messagesTo(address))
            messages.append(message.toJson());
        return Reply::json(200, {{"messages", messages}});
    });

    // ?address=...[&purpose=registration|recovery|access]: the newest code mailed there.
    m_router.add("GET", QStringLiteral("/__dev/mailbox/last-code"), [this](const Call& call) {
        const QString address = call.query(QStringLiteral("address"));
        if (address.isEmpty())
            return Reply::error(400, QStringLiteral("INVALID_QUERY"), QStringLiteral("address is required"));
        const auto code = m_mailbox.lastCode(address, call.query(QStringLiteral("purpose")));
        if (!code)
            return Reply::error(404, QStringLiteral("NO_MAIL"));
        return Reply::json(200, {{"code", *code}});
    });

    // {"failing": true | false}: mail delivery breaks, as a failing mail provider would.
    m_router.add("POST", QStringLiteral("/__dev/mailbox/delivery"), [this](const Call& call) {
        const QJsonValue failing = controlBody(call).value(QStringLiteral("failing"));
        if (!failing.isBool())
            return Reply::error(400, QStringLiteral("INVALID_REQUEST"),
                                QStringLiteral("failing must be a boolean"));
        m_mailbox.setDeliveryFailing(failing.toBool());
        return Reply::json(200, {{"failing", failing}});
    });

    // {"identifier": e-mail}: the account's access tokens stop working now.
    m_router.add("POST", QStringLiteral("/__dev/auth/expire-access"), [this](const Call& call) {
        const int expired =
            expireAccessTokens(controlBody(call).value(QStringLiteral("identifier")).toString());
        if (expired < 0)
            return Reply::error(404, QStringLiteral("ACCOUNT_NOT_FOUND"));
        return Reply::json(200, {{"expired", expired}});
    });

    // {"accessSeconds": n}: lifetime of the access tokens issued from now on.
    m_router.add("POST", QStringLiteral("/__dev/auth/token-lifetime"), [this](const Call& call) {
        const QJsonValue seconds = controlBody(call).value(QStringLiteral("accessSeconds"));
        if (!seconds.isDouble() || seconds.toInteger(-1) < 1)
            return Reply::error(400, QStringLiteral("INVALID_REQUEST"),
                                QStringLiteral("accessSeconds must be a whole number above 0"));
        setAccessTokenLifetime(seconds.toInteger());
        return Reply::json(200, {{"accessSeconds", seconds.toInteger()}});
    });

    // {"identifier": e-mail, "status": "active" | "suspended" | "disabled"}
    m_router.add("POST", QStringLiteral("/__dev/auth/account-status"), [this](const Call& call) {
        const QJsonObject body = controlBody(call);
        const auto status = statusNamed(body.value(QStringLiteral("status")).toString());
        if (!status)
            return Reply::error(400, QStringLiteral("INVALID_REQUEST"),
                                QStringLiteral("status must be active, suspended or disabled"));
        if (!setAccountStatus(body.value(QStringLiteral("identifier")).toString(), *status))
            return Reply::error(404, QStringLiteral("ACCOUNT_NOT_FOUND"));
        return Reply::json(200, {{"status", body.value(QStringLiteral("status"))}});
    });

    m_router.add("GET", QStringLiteral("/__dev/auth/stats"), [this](const Call&) {
        return Reply::json(200, {{"refreshRequests", m_refreshRequests},
                                 {"accessLifetimeSeconds", m_sessions.accessLifetimeSeconds()}});
    });

    // The next visit of the stand-in Google page is declined, as if the player pressed "Cancel".
    m_router.add("POST", QStringLiteral("/__dev/google/deny-next"), [this](const Call&) {
        denyNextAuthorization();
        return Reply::json(200, {{"denyNext", true}});
    });

    // {"email": address}: the Google identity the stand-in page signs in as.
    m_router.add("POST", QStringLiteral("/__dev/google/identity"), [this](const Call& call) {
        const QString email = controlBody(call).value(QStringLiteral("email")).toString();
        if (!email.contains(u'@'))
            return Reply::error(400, QStringLiteral("INVALID_REQUEST"), QStringLiteral("email is required"));
        setGoogleIdentity(email);
        return Reply::json(200, {{"email", email}});
    });

    // {"seconds": n}: moves the service's clock forward.
    m_router.add("POST", QStringLiteral("/__dev/clock/advance"), [this](const Call& call) {
        const QJsonValue seconds = controlBody(call).value(QStringLiteral("seconds"));
        if (!seconds.isDouble() || seconds.toInteger(-1) < 0)
            return Reply::error(400, QStringLiteral("INVALID_REQUEST"),
                                QStringLiteral("seconds must be a whole number, not negative"));
        m_clock.advance(seconds.toInteger());
        return Reply::json(200, {{"now", m_clock.now().toString(Qt::ISODateWithMs)}});
    });
}

} // namespace devservice
