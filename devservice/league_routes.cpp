/*
 * Answers the player's league requests: it merges standard, special and age leagues into one list,
 * files and withdraws applications to special leagues, and moves a player between age leagues. The
 * constructor ties each path to a handler. A handler authenticates first, then checks the query or
 * the body, then the state kept in the league book and the profiles, and changes an application or
 * a chosen league only after the last check has passed. The catalogue and the application handler
 * share one helper for special membership, so they agree on who already belongs to a league.
 */
#include "league_routes.h"

#include "league_catalogue.h"
#include "request_body.h"
#include "strict_query.h"
#include "tournament_wire.h"

#include <QJsonArray>

namespace devservice {

namespace {

// The requested code goes into the last argument alone, so the Russian text stays the same
// whichever league was asked for.
Reply leagueNotFound(const QString& code) {
    return problem(404, QStringLiteral("LEAGUE_NOT_FOUND"), QStringLiteral("Лига не найдена"),
                   QStringLiteral("no league ") + code);
}

// Both age league handlers answer this while the league book has age leagues switched off.
Reply ageLeaguesOff() {
    return problem(404, QStringLiteral("AGE_LEAGUES_DISABLED"), QStringLiteral("Возрастные лиги отключены"));
}

// The short form shown inside a catalogue entry: the application's message is left out, while the
// reply of apply() includes it.
QJsonObject applicationOf(const LeagueApplication& application) {
    return {{"id", application.id}, {"status", application.status}};
}

} // namespace

// The handlers are bound to this object and the stores are kept as references, so this object must
// live as long as the router may call it, and the stores at least as long as this object. The {}
// in a path is the part that handlers read as call.captures[0].
LeagueRoutes::LeagueRoutes(Router& router, ClientGate& gate, RatingWorld& ratings, LeagueBook& leagues,
                           PlayerProfileStore& profiles, const DevClock& clock)
    : m_gate(gate), m_ratings(ratings), m_leagues(leagues), m_profiles(profiles), m_clock(clock) {
    router.add("GET", QStringLiteral("/v1/player/leagues"), handlerOf(this, &LeagueRoutes::catalogue));
    router.add("POST", QStringLiteral("/v1/player/leagues/{}/applications"),
               handlerOf(this, &LeagueRoutes::apply));
    router.add("POST", QStringLiteral("/v1/player/league-applications/{}/withdraw"),
               handlerOf(this, &LeagueRoutes::withdraw));
    router.add("GET", QStringLiteral("/v1/player/age-leagues"),
               handlerOf(this, &LeagueRoutes::ageLeagueList));
    router.add("POST", QStringLiteral("/v1/player/age-leagues/{}/select"),
               handlerOf(this, &LeagueRoutes::selectAgeLeague));
}

// Gives the start of the player's membership, or an invalid date for a player who is not a member;
// callers test isValid() and need no separate flag. A membership recorded in the book is looked up
// first, so its date wins over the city rule.
QDateTime LeagueRoutes::specialMemberSince(const Account& account, const QString& leagueCode) const {
    QDateTime since = m_leagues.memberSince(account.id, leagueCode);
    if (since.isValid())
        return since;
    // An open city club counts everyone of its city from the day they joined the service.
    const SpecialLeague* league = specialLeague(leagueCode);
    // The isEmpty() test matters: without it a player with a blank city would equal the blank
    // openCity of a league that has no open city, and would count as its member.
    if (league && !league->openCity.isEmpty() && m_profiles.profileOf(account.id).city == league->openCity)
        return account.createdAt;
    return {};
}

// A player without a row in this league's rating gets the total of a default ScopeRow, so having
// no results yet is not an error.
int LeagueRoutes::leagueTotal(const QString& accountId, const QString& leagueCode) const {
    return m_ratings.rowOf(QStringLiteral("LEAGUE"), leagueCode, accountId).value_or(ScopeRow{}).total;
}

// Lists standard leagues first, then special, then age leagues. An entry has a "membership" object
// only when the player belongs to that league, so its absence is what says "not a member".
Reply LeagueRoutes::catalogue(const Call& call) {
    Reply refusal;
    const std::optional<Caller> caller = m_gate.authenticateAsProblem(call, refusal);
    if (!caller)
        return refusal;
    // The empty list names no permitted parameter, so a request with a query parameter is refused.
    if (auto wrong = unknownQuery(call, {}))
        return *wrong;
    const Account& account = *caller->account;
    const int total = m_ratings.globalTotal(account.id);
    QJsonArray leagues;
    // Standard membership is derived from the global total on each request, which is why these
    // leagues are marked AUTOMATIC. One total gives one code, so the loop below marks at most the
    // league with that code.
    const QString standardCode = standardLeagueFor(total).code;
    for (const StandardLeague& league : standardLeagues()) {
        QJsonObject entry{{"code", league.code},
                          {"kind", "STANDARD"},
                          {"name", league.name},
                          {"description", league.description},
                          {"badgeKey", QStringLiteral("league-") + league.code},
                          {"minRating", league.minRating},
                          {"joinPolicy", "AUTOMATIC"}};
        // A league without an upper bound has no maxRating key at all; clients must not expect a
        // null or a zero there.
        if (league.maxRating)
            entry.insert(QStringLiteral("maxRating"), *league.maxRating);
        if (league.code == standardCode) {
            // When the ratings hold no valid date for the current standard league, the player
            // counts as a member since the account was created.
            const QDateTime since = m_ratings.standardLeagueSince(account.id);
            entry.insert(QStringLiteral("membership"),
                         QJsonObject{{"since", wireTime(since.isValid() ? since : account.createdAt)}});
        }
        leagues.append(entry);
    }
    for (const SpecialLeague& league : specialLeagues()) {
        QJsonObject entry{{"code", league.code},         {"kind", "SPECIAL"},
                          {"name", league.name},         {"description", league.description},
                          {"badgeKey", league.badgeKey}, {"joinPolicy", league.joinPolicy}};
        // Membership and application are looked up separately, so an entry can have both, one or
        // neither. A resident of an open city, for example, can be a member without ever having
        // applied.
        const QDateTime since = specialMemberSince(account, league.code);
        if (since.isValid())
            entry.insert(QStringLiteral("membership"), QJsonObject{{"since", wireTime(since)}});
        if (const LeagueApplication* application = m_leagues.latestApplication(account.id, league.code))
            entry.insert(QStringLiteral("application"), applicationOf(*application));
        leagues.append(entry);
    }
    // Age membership is whatever code the profile holds, as selectAgeLeague() sets it. The date
    // below is the account's creation, so moving to another age league does not change "since".
    const QString ageCode = m_profiles.profileOf(account.id).leagueCode;
    for (const AgeLeague& league : ageLeagues()) {
        QJsonObject entry{
            {"code", league.code}, {"kind", "AGE"}, {"name", league.name}, {"minAge", league.minAge}};
        if (league.maxAge)
            entry.insert(QStringLiteral("maxAge"), *league.maxAge);
        if (league.code == ageCode)
            entry.insert(QStringLiteral("membership"), QJsonObject{{"since", wireTime(account.createdAt)}});
        leagues.append(entry);
    }
    return Reply::json(200, {{"ratingTotal", total}, {"leagues", leagues}});
}

// {"message": text of at most 1000 characters}: asks to join a special league that takes applications.
Reply LeagueRoutes::apply(const Call& call) {
    Reply refusal;
    const std::optional<Caller> caller = m_gate.authenticateAsProblem(call, refusal);
    if (!caller)
        return refusal;
    const QString code = call.captures[0];
    const SpecialLeague* special = specialLeague(code);
    // Only a code found in none of the three catalogues is a 404. A standard or age league passes
    // here and is refused further down with a 409, because it exists but takes no applications.
    if (!special && !standardLeague(code) && !ageLeague(code))
        return leagueNotFound(code);
    RequestBody body(call);
    body.allowOnly({QStringLiteral("message")});
    const QString message = body.text(QStringLiteral("message"));
    // The length is tested only while the body is still good, so an earlier failure is the one
    // reported. size() counts UTF-16 units: 1000 Cyrillic letters pass, while 501 emoji of two
    // units each make 1002 and are refused.
    if (body.ok() && message.size() > kMessageLimit)
        body.fail(400, QStringLiteral("MESSAGE_TOO_LONG"),
                  QStringLiteral("message is longer than 1000 characters"));
    if (!body.ok())
        return asProblem(body.failure());
    const Account& account = *caller->account;
    // A null special means the code belongs to a standard or age league. Testing it first also
    // keeps the joinPolicy access from following a null pointer.
    if (!special || special->joinPolicy != QLatin1String("APPLICATION"))
        return problem(409, QStringLiteral("APPLICATIONS_NOT_ACCEPTED"),
                       QStringLiteral("Лига не принимает заявки"),
                       QStringLiteral("league %1 is not joined by application").arg(code));
    // This also turns away players who belong through their city alone and have no membership
    // record in the book.
    if (specialMemberSince(account, code).isValid())
        return problem(409, QStringLiteral("ALREADY_MEMBER"), QStringLiteral("Вы уже в лиге"));
    const LeagueApplication* latest = m_leagues.latestApplication(account.id, code);
    // Only a pending application blocks a new one. After a withdrawal, or once the status is
    // anything else, the player may apply again.
    if (latest && latest->status == QLatin1String("PENDING"))
        return problem(409, QStringLiteral("APPLICATION_PENDING"),
                       QStringLiteral("Заявка уже рассматривается"),
                       QStringLiteral("application %1 is pending").arg(latest->id));
    const LeagueApplication& made = m_leagues.apply(account.id, code, message, m_clock.now());
    return Reply::json(
        200, {{"id", made.id}, {"status", made.status}, {"leagueCode", code}, {"message", made.message}});
}

// Body {}: the player takes back a pending application.
Reply LeagueRoutes::withdraw(const Call& call) {
    Reply refusal;
    const std::optional<Caller> caller = m_gate.authenticateAsProblem(call, refusal);
    if (!caller)
        return refusal;
    RequestBody body(call);
    // No field is permitted, so a body with a field in it is refused.
    body.allowOnly({});
    if (!body.ok())
        return asProblem(body.failure());
    // The pointer is not const and no save call follows: the two assignments at the end are the
    // withdrawal itself.
    LeagueApplication* application = m_leagues.application(call.captures[0]);
    // Another player's application is not told apart from one that does not exist.
    if (!application || application->accountId != caller->account->id)
        return problem(404, QStringLiteral("APPLICATION_NOT_FOUND"), QStringLiteral("Заявка не найдена"),
                       QStringLiteral("no application ") + call.captures[0]);
    // Sending the same withdrawal twice gets a 409 the second time, because the status is
    // WITHDRAWN by then.
    if (application->status != QLatin1String("PENDING"))
        return problem(409, QStringLiteral("APPLICATION_NOT_PENDING"),
                       QStringLiteral("Заявка уже рассмотрена"),
                       QStringLiteral("application is ") + application->status);
    application->status = QStringLiteral("WITHDRAWN");
    application->decidedAt = m_clock.now();
    return Reply::json(200, {{"id", application->id}, {"status", application->status}});
}

// Shows the choice that selectAgeLeague() would accept. Both use the same four conditions
// (complete profile, no lock, a known base league, a rank not below it), so a change to one must
// be made in the other.
Reply LeagueRoutes::ageLeagueList(const Call& call) {
    Reply refusal;
    const std::optional<Caller> caller = m_gate.authenticateAsProblem(call, refusal);
    if (!caller)
        return refusal;
    if (auto wrong = unknownQuery(call, {}))
        return *wrong;
    if (!m_leagues.ageLeaguesEnabled())
        return ageLeaguesOff();
    const QString& id = caller->account->id;
    const PlayerProfile profile = m_profiles.profileOf(id);
    // Judged on the service clock's date. A null base means no age league was found for the birth
    // date: then nothing is selectable and baseLeagueCode is left out of the answer.
    const AgeLeague* base = ageLeagueOf(profile.dateOfBirth, m_clock.now().date());
    const bool locked = m_leagues.locked(id);
    QJsonArray leagues;
    for (const AgeLeague& league : ageLeagues()) {
        // The player's own age group or an older one, while the profile is complete and nobody fixed it.
        const bool selectable =
            profile.complete() && !locked && base && ageRank(league.code) >= ageRank(base->code);
        QJsonObject entry{{"code", league.code},
                          {"name", league.name},
                          {"minAge", league.minAge},
                          {"selectable", selectable}};
        if (league.maxAge)
            entry.insert(QStringLiteral("maxAge"), *league.maxAge);
        leagues.append(entry);
    }
    // The rating total here is the one within the current age league, not the global total that
    // the catalogue reports.
    QJsonObject answer{{"enabled", true},
                       {"leagues", leagues},
                       {"current", QJsonObject{{"leagueCode", profile.leagueCode},
                                               {"adminLocked", locked},
                                               {"ratingTotal", leagueTotal(id, profile.leagueCode)}}},
                       {"profileComplete", profile.complete()}};
    if (base)
        answer.insert(QStringLiteral("baseLeagueCode"), base->code);
    return Reply::json(200, answer);
}

// {"requestId": text}: moves the player to another age league; the same request id again gets the first
// answer and changes nothing more.
Reply LeagueRoutes::selectAgeLeague(const Call& call) {
    Reply refusal;
    const std::optional<Caller> caller = m_gate.authenticateAsProblem(call, refusal);
    if (!caller)
        return refusal;
    // The switch is tested before the repeat lookup, so while age leagues are off even a request
    // id that was answered earlier gets the 404.
    if (!m_leagues.ageLeaguesEnabled())
        return ageLeaguesOff();
    RequestBody body(call);
    body.allowOnly({QStringLiteral("requestId")});
    const QString requestId = body.text(QStringLiteral("requestId"));
    // Trimming serves this test only: an id of blanks is refused, but an accepted id is looked up
    // and stored exactly as sent.
    if (body.ok() && requestId.trimmed().isEmpty())
        body.fail(400, QStringLiteral("REQUEST_ID_REQUIRED"), QStringLiteral("requestId must not be empty"));
    if (!body.ok())
        return asProblem(body.failure());
    const QString& id = caller->account->id;
    // Looked up before the lock and the profile are tested, so a client that lost the first reply
    // still gets it after an administrator has fixed the league.
    const QJsonObject earlier = m_leagues.choiceAnswer(id, requestId);
    if (!earlier.isEmpty())
        return Reply::json(200, earlier);

    const QString code = call.captures[0];
    if (!ageLeague(code))
        return leagueNotFound(code);
    // A reference to the stored profile, not the copy that ageLeagueList() works on: assigning
    // leagueCode below is what moves the player.
    PlayerProfile& profile = m_profiles.of(id);
    if (m_leagues.locked(id))
        return problem(409, QStringLiteral("LEAGUE_LOCKED"),
                       QStringLiteral("Лига закреплена администратором"));
    if (!profile.complete())
        return problem(409, QStringLiteral("PROFILE_INCOMPLETE"), QStringLiteral("Заполните профиль"));
    const AgeLeague* base = ageLeagueOf(profile.dateOfBirth, m_clock.now().date());
    // Equal or higher rank passes. With a base of rank 2, ranks 2 and 3 are accepted and rank 1 is
    // refused. A missing base is refused before any rank is compared, and the detail then names no
    // base league.
    if (!base || ageRank(code) < ageRank(base->code))
        return problem(
            409, QStringLiteral("LEAGUE_NOT_SELECTABLE"), QStringLiteral("Эта лига младше вашей"),
            QStringLiteral("league %1 is younger than %2").arg(code, base ? base->code : QString()));
    // Copied before the overwrite, since the answer has to name the league the player left.
    const QString previous = profile.leagueCode;
    profile.leagueCode = code;
    // adminLocked can be a literal false because a locked player was refused above.
    const QJsonObject answer{{"leagueCode", code},
                             {"previousLeagueCode", previous},
                             {"adminLocked", false},
                             {"ratingTotal", leagueTotal(id, code)},
                             {"requestId", requestId}};
    // The whole answer is stored, so a repeat returns the rating total of the first time and not a
    // fresh one.
    m_leagues.rememberChoice(id, requestId, answer);
    return Reply::json(200, answer);
}

} // namespace devservice
