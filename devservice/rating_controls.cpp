/*
 * Lets a developer steer the leagues by HTTP: list and decide applications, switch the age-league
 * regime and lock a player's age league. The handlers read the request and turn the outcome into a
 * status code, while the changes themselves are made in LeagueBook. Deciding and locking are also
 * public methods without HTTP, and the handlers go through them, so both ways follow the same
 * checks.
 */
#include "rating_controls.h"

#include "tournament_wire.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace devservice {

RatingControls::RatingControls(Router& router, LeagueBook& leagues, AccountStore& accounts,
                               const DevClock& clock)
    : m_leagues(leagues), m_accounts(accounts), m_clock(clock) {
    router.add("GET", QStringLiteral("/__dev/ratings/applications"),
               handlerOf(this, &RatingControls::applications));
    router.add("POST", QStringLiteral("/__dev/ratings/applications/{}/approve"),
               handlerOf(this, &RatingControls::approve));
    router.add("POST", QStringLiteral("/__dev/ratings/applications/{}/reject"),
               handlerOf(this, &RatingControls::reject));
    router.add("POST", QStringLiteral("/__dev/ratings/age-leagues"),
               handlerOf(this, &RatingControls::ageLeagues));
    router.add("POST", QStringLiteral("/__dev/ratings/age-leagues/lock"),
               handlerOf(this, &RatingControls::lock));
}

// The outcome is an enum rather than a reply, so that callers without a request can use it;
// decide() translates it into 404, 409 or 200.
RatingControls::Decision RatingControls::decideApplication(const QString& id, bool approve) {
    LeagueApplication* application = m_leagues.application(id);
    if (!application)
        return Decision::unknown;
    // Anything but a pending application is left as it is, so a decision cannot be repeated or
    // reversed here.
    if (application->status != QLatin1String("PENDING"))
        return Decision::notPending;
    m_leagues.decide(*application, approve, m_clock.now());
    return Decision::done;
}

bool RatingControls::setAgeLeagueLocked(const QString& accountId, bool locked) {
    // The book is handed a bare id, so the account is looked up first and a mistyped id sets no
    // lock.
    if (!m_accounts.byId(accountId))
        return false;
    m_leagues.setLocked(accountId, locked);
    return true;
}

// Every application, oldest first, with the applicant's e-mail.
Reply RatingControls::applications(const Call&) {
    QJsonArray list;
    for (const LeagueApplication& application : m_leagues.applications()) {
        // An application whose account is not found stays in the list, with an empty e-mail.
        const Account* account = m_accounts.byId(application.accountId);
        QJsonObject entry{{"id", application.id},
                          {"accountId", application.accountId},
                          {"email", account ? account->email : QString()},
                          {"leagueCode", application.leagueCode},
                          {"message", application.message},
                          {"status", application.status},
                          {"createdAt", wireTime(application.createdAt)}};
        // The key is left out while there is no decision, instead of being sent as an empty time.
        if (application.decidedAt.isValid())
            entry.insert(QStringLiteral("decidedAt"), wireTime(application.decidedAt));
        list.append(entry);
    }
    return Reply::json(200, {{"applications", list}});
}

Reply RatingControls::approve(const Call& call) {
    return decide(call, true);
}

Reply RatingControls::reject(const Call& call) {
    return decide(call, false);
}

Reply RatingControls::decide(const Call& call, bool approve) {
    // captures[0] is the part of the path that stands at {} in the route, here the application id.
    switch (decideApplication(call.captures[0], approve)) {
    case Decision::unknown:
        return Reply::error(404, QStringLiteral("APPLICATION_NOT_FOUND"));
    case Decision::notPending:
        return Reply::error(409, QStringLiteral("APPLICATION_NOT_PENDING"));
    case Decision::done:
        break;
    }
    // The status is worded from the decision asked for, which has been carried out by the time
    // this line is reached.
    return Reply::json(200, {{"id", call.captures[0]}, {"status", approve ? "APPROVED" : "REJECTED"}});
}

// {"enabled": true | false}: with the regime off, the age-league endpoints answer 404.
Reply RatingControls::ageLeagues(const Call& call) {
    // Broken JSON needs no check of its own: it parses to an empty object, `enabled` is then
    // undefined and the boolean test refuses it. The number 1 and the string "true" are refused as
    // well.
    const QJsonValue enabled = QJsonDocument::fromJson(call.request.body()).object().value("enabled");
    if (!enabled.isBool())
        return Reply::error(400, QStringLiteral("INVALID_REQUEST"),
                            QStringLiteral("enabled must be a boolean"));
    m_leagues.setAgeLeaguesEnabled(enabled.toBool());
    return Reply::json(200, {{"enabled", enabled}});
}

// {"accountId" or "email", "locked": true | false}: an administrator fixes the player's age league.
Reply RatingControls::lock(const Call& call) {
    const QJsonObject body = QJsonDocument::fromJson(call.request.body()).object();
    const QJsonValue locked = body.value("locked");
    if (!locked.isBool())
        return Reply::error(400, QStringLiteral("INVALID_REQUEST"),
                            QStringLiteral("locked must be a boolean"));
    // The e-mail decides when both keys are sent, even if accountId names another player. A value
    // that is missing or not a string is looked up as an empty string.
    const Account* account = body.contains("email") ? m_accounts.byEmail(body.value("email").toString())
                                                    : m_accounts.byId(body.value("accountId").toString());
    if (!account)
        return Reply::error(404, QStringLiteral("ACCOUNT_NOT_FOUND"));
    // The result can be ignored, as the account was found in the same store just above.
    setAgeLeagueLocked(account->id, locked.toBool());
    return Reply::json(200, {{"accountId", account->id}, {"locked", locked}});
}

} // namespace devservice
