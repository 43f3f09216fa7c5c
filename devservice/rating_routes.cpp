/*
 * Answers a signed-in player's questions about ratings, past results and seasons, without changing
 * any of them. The handlers share one order: authenticate, refuse unknown query parameters, check
 * the values, then read from RatingWorld. A ranking is named by a scope type and a scope key, and
 * table() turns that pair into rows, either stored for that scope or filtered from the global
 * ranking. The small builders at the top and leaderboardItem shape the JSON, leaving out optional
 * keys that have no value.
 */
#include "rating_routes.h"

#include "league_catalogue.h"
#include "strict_query.h"
#include "tournament_wire.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace devservice {

namespace {

const QString kGlobal = QStringLiteral("GLOBAL");
const QString kLeague = QStringLiteral("LEAGUE");
// Another name for SEASON_GLOBAL in requests: table() answers both from the same ranking.
const QString kSeason = QStringLiteral("SEASON");
const QString kSeasonGlobal = QStringLiteral("SEASON_GLOBAL");
const QString kSeasonLeague = QStringLiteral("SEASON_LEAGUE");

// The title is the same for all query errors; the code and the message tell them apart.
Reply badQuery(const QString& code, const QString& message) {
    return problem(400, code, QStringLiteral("Неверный запрос"), message);
}

// Used for the list and as the base of the detail, so a key added here appears in both. The score
// goes out twice: as a double, which may round, and in its exact form.
QJsonObject historyEntry(const ResultRevision& revision) {
    QJsonObject entry{{"tournamentTitle", revision.tournamentTitle},
                      {"tournamentId", revision.tournamentId},
                      {"resultRevisionId", revision.id},
                      {"place", revision.place},
                      {"totalScore", revision.score.toDouble()},
                      {"totalScoreExact", revision.score.toJson()},
                      {"accuracyBasisPoints", revision.accuracyBasisPoints()},
                      {"ratingState", revision.applied ? "APPLIED" : "NOT_APPLIED"},
                      {"finishedAt", wireTime(revision.finishedAt)},
                      {"seasonId", revision.seasonId},
                      {"gameModeKey", revision.gameModeKey}};
    // No delta and a delta of 0 are different things: the first leaves the key out, the second
    // sends 0.
    if (revision.ratingDelta)
        entry.insert(QStringLiteral("ratingDelta"), *revision.ratingDelta);
    if (!revision.leagueCode.isEmpty())
        entry.insert(QStringLiteral("leagueCode"), revision.leagueCode);
    return entry;
}

QJsonObject historyDetailOf(const ResultRevision& revision) {
    QJsonObject detail = historyEntry(revision);
    detail.insert(QStringLiteral("correctAnswers"), revision.count(QStringLiteral("CORRECT")));
    detail.insert(QStringLiteral("incorrectAnswers"), revision.count(QStringLiteral("INCORRECT")));
    detail.insert(QStringLiteral("skippedAnswers"), revision.count(QStringLiteral("NO_ANSWER")));
    // `own` marks the row of the result's owner, and historyDetail has already made sure that this
    // is the caller. The other players appear by display name, without their account ids.
    QJsonArray standings;
    for (const StandingRow& row : revision.standings)
        standings.append(QJsonObject{{"place", row.place},
                                     {"own", row.accountId == revision.accountId},
                                     {"displayName", row.displayName},
                                     {"totalScore", row.score.toDouble()},
                                     {"totalScoreExact", row.score.toJson()}});
    detail.insert(QStringLiteral("standings"), standings);
    QJsonArray review;
    for (const AnswerReview& answer : revision.review) {
        QJsonObject item{{"outcome", answer.outcome},
                         {"questionNumber", answer.questionNumber},
                         {"questionText", answer.questionText},
                         {"correctAnswerText", answer.correctText},
                         {"correctAnswerKey", answer.correctKey},
                         {"earnedPoints", answer.earned.toDouble()},
                         {"earnedPointsExact", answer.earned.toJson()}};
        // A question without a chosen answer has neither of the two keys, so a client has to test
        // for them.
        if (!answer.selectedKey.isEmpty()) {
            item.insert(QStringLiteral("selectedAnswerKey"), answer.selectedKey);
            item.insert(QStringLiteral("selectedAnswerText"), answer.selectedText);
        }
        review.append(item);
    }
    detail.insert(QStringLiteral("answerReview"), review);
    return detail;
}

} // namespace

RatingRoutes::RatingRoutes(Router& router, ClientGate& gate, RatingWorld& ratings, const LeagueBook& leagues,
                           const PlayerProfileStore& profiles)
    : m_gate(gate), m_ratings(ratings), m_leagues(leagues), m_profiles(profiles) {
    router.add("GET", QStringLiteral("/v1/player/ratings/summary"), handlerOf(this, &RatingRoutes::summary));
    router.add("GET", QStringLiteral("/v1/player/ratings/leaderboard"),
               handlerOf(this, &RatingRoutes::leaderboard));
    router.add("GET", QStringLiteral("/v1/player/history"), handlerOf(this, &RatingRoutes::history));
    // The {} takes the result's id, which historyDetail reads as captures[0].
    router.add("GET", QStringLiteral("/v1/player/history/{}"), handlerOf(this, &RatingRoutes::historyDetail));
    router.add("GET", QStringLiteral("/v1/player/seasons"), handlerOf(this, &RatingRoutes::seasons));
}

// The global entry and that of the player's league are sent even without a rating, with total 0
// and no place. Season entries appear once the player has a row there. A newcomer without a league
// therefore gets exactly one entry.
Reply RatingRoutes::summary(const Call& call) {
    Reply refusal;
    // Without a caller, `refusal` has been filled in with the answer to send; the other handlers
    // here use the same pattern.
    const std::optional<Caller> caller = m_gate.authenticateAsProblem(call, refusal);
    if (!caller)
        return refusal;
    if (auto wrong = unknownQuery(call, {}))
        return *wrong;
    const QString& id = caller->account->id;
    QJsonArray entries;
    const auto add = [&](const QString& scopeType, const QString& scopeKey, bool always) {
        const std::optional<ScopeRow> row = m_ratings.rowOf(scopeType, scopeKey, id);
        if (!row && !always)
            return;
        QJsonObject entry{{"scopeType", scopeType}, {"scopeKey", scopeKey}, {"total", row ? row->total : 0}};
        if (row) {
            // The player's row has no place in it, so the place is looked up in the ranking. If
            // the player is not found there, the entry has a total but no place.
            for (const RankedRow& ranked : m_ratings.ranking(scopeType, scopeKey)) {
                if (ranked.accountId == id) {
                    entry.insert(QStringLiteral("place"), ranked.place);
                    break;
                }
            }
        }
        entries.append(entry);
    };
    add(kGlobal, QStringLiteral("global"), true);
    const QString league = m_profiles.profileOf(id).leagueCode;
    if (!league.isEmpty())
        add(kLeague, league, true);
    for (const QString& season : m_ratings.calendar().activeIds()) {
        add(kSeasonGlobal, season, false);
        // The key has the form "season:league", the same that table() takes apart, so a client can
        // pass it on to the leaderboard.
        if (!league.isEmpty())
            add(kSeasonLeague, season + u':' + league, false);
    }
    return jsonArrayReply(200, entries);
}

// ?year=&seasonId=&gameModeKey=&leagueCode=, each optional: the player's results, newest first.
Reply RatingRoutes::history(const Call& call) {
    Reply refusal;
    const std::optional<Caller> caller = m_gate.authenticateAsProblem(call, refusal);
    if (!caller)
        return refusal;
    if (auto wrong = unknownQuery(call, {QStringLiteral("year"), QStringLiteral("seasonId"),
                                         QStringLiteral("gameModeKey"), QStringLiteral("leagueCode")}))
        return *wrong;
    // Four plain digits always fit an int, so the conversion below cannot fail. "24" and "02024"
    // are refused.
    static const QRegularExpression fourDigits(QStringLiteral("\\A[0-9]{4}\\z"));
    std::optional<int> year;
    if (call.hasQuery(QStringLiteral("year"))) {
        const QString text = call.query(QStringLiteral("year"));
        if (!fourDigits.match(text).hasMatch())
            return badQuery(QStringLiteral("INVALID_YEAR"), QStringLiteral("year must be four digits"));
        year = text.toInt();
    }
    // The filters are all checked before the history is read, so a bad request is refused even for
    // a player without results.
    QHash<QString, QString> filters;
    for (const QString& key :
         {QStringLiteral("seasonId"), QStringLiteral("gameModeKey"), QStringLiteral("leagueCode")}) {
        if (!call.hasQuery(key))
            continue;
        const QString value = call.query(key);
        // A blank value is an error and does not mean "no filter". Otherwise the value is kept
        // untrimmed, so a space around it counts in the comparison.
        if (value.trimmed().isEmpty())
            return badQuery(QStringLiteral("INVALID_QUERY_PARAMETER"),
                            key + QStringLiteral(" must not be empty"));
        filters.insert(key, value);
    }
    QJsonArray entries;
    for (const ResultRevision* revision : m_ratings.historyOf(caller->account->id)) {
        // The year is that of the UTC date: a tournament finished at 00:30 on 1 January in a UTC+3
        // zone ended at 21:30 UTC on 31 December and belongs to the old year.
        if (year && revision->finishedAt.toUTC().date().year() != *year)
            continue;
        // A filter that was not sent lets everything pass, and those sent have to match together.
        if (filters.contains(QStringLiteral("seasonId")) &&
            filters.value(QStringLiteral("seasonId")) != revision->seasonId)
            continue;
        if (filters.contains(QStringLiteral("gameModeKey")) &&
            filters.value(QStringLiteral("gameModeKey")) != revision->gameModeKey)
            continue;
        // A result without a league has an empty code and never matches, since blank filter values
        // were refused above.
        if (filters.contains(QStringLiteral("leagueCode")) &&
            filters.value(QStringLiteral("leagueCode")) != revision->leagueCode)
            continue;
        entries.append(historyEntry(*revision));
    }
    return jsonArrayReply(200, entries);
}

Reply RatingRoutes::historyDetail(const Call& call) {
    Reply refusal;
    const std::optional<Caller> caller = m_gate.authenticateAsProblem(call, refusal);
    if (!caller)
        return refusal;
    if (auto wrong = unknownQuery(call, {}))
        return *wrong;
    const ResultRevision* revision = m_ratings.revision(call.captures[0]);
    // Someone else's result is not told apart from one that does not exist.
    if (!revision || revision->accountId != caller->account->id)
        return problem(404, QStringLiteral("RESULT_NOT_FOUND"), QStringLiteral("Результат не найден"),
                       QStringLiteral("no result ") + call.captures[0]);
    return Reply::json(200, historyDetailOf(*revision));
}

// Returns the rows, or nothing with `refusal` filled in. An empty table is still a result: a known
// scope without players gives an empty list, not a 404.
std::optional<QList<RankedRow>> RatingRoutes::table(const QString& scopeType, const QString& scopeKey,
                                                    Reply& refusal) {
    // GLOBAL has this single key; with another one the request runs through to SCOPE_NOT_FOUND at
    // the end.
    if (scopeType == kGlobal && scopeKey == QLatin1String("global"))
        return m_ratings.ranking(kGlobal, scopeKey);
    if (scopeType == kLeague) {
        // Age leagues have a ranking of their own. The standard and special leagues below are
        // views of the global ranking, picked out by a condition on the row.
        if (ageLeague(scopeKey))
            return m_ratings.ranking(kLeague, scopeKey);
        if (const StandardLeague* standard = standardLeague(scopeKey))
            return m_ratings.rankingWhere(
                kGlobal, QStringLiteral("global"), [standard](const RankedRow& row) {
                    // Both bounds belong to the league, and a league without a maximum is open at
                    // the top. With bounds of 1000 and 1199, a total of 1199 is in and 1200 is
                    // out.
                    return row.row.total >= standard->minRating &&
                           (!standard->maxRating || row.row.total <= *standard->maxRating);
                });
        if (const SpecialLeague* special = specialLeague(scopeKey))
            return m_ratings.rankingWhere(
                kGlobal, QStringLiteral("global"), [this, special](const RankedRow& row) {
                    // A valid date means that the player is a member of the league. Everyone else
                    // gets in through the league's open city, if it has one.
                    if (m_leagues.memberSince(row.accountId, special->code).isValid())
                        return true;
                    const std::optional<RatedPlayer> player = m_ratings.player(row.accountId);
                    // The test for an empty openCity comes first, because without it a league with
                    // no open city would take in players who have no city in their profile.
                    return !special->openCity.isEmpty() && player && player->city == special->openCity;
                });
        refusal = problem(404, QStringLiteral("LEAGUE_NOT_FOUND"), QStringLiteral("Лига не найдена"),
                          QStringLiteral("no league ") + scopeKey);
        return std::nullopt;
    }
    // An unknown season leaves this branch without a return and reaches the common refusal below.
    if (scopeType == kSeason || scopeType == kSeasonGlobal) {
        if (m_ratings.calendar().byId(scopeKey))
            return m_ratings.ranking(kSeasonGlobal, scopeKey);
    } else if (scopeType == kSeasonLeague) {
        // The key is split at its first colon: "s1:junior" has it at index 2, which gives season
        // "s1" and league "junior". An index of 0 would mean an empty season id, and -1 no colon
        // at all; both are refused. Only age leagues have season tables.
        const qsizetype colon = scopeKey.indexOf(u':');
        if (colon > 0 && m_ratings.calendar().byId(scopeKey.left(colon)) &&
            ageLeague(scopeKey.mid(colon + 1)))
            return m_ratings.ranking(kSeasonLeague, scopeKey);
    }
    refusal = problem(404, QStringLiteral("SCOPE_NOT_FOUND"), QStringLiteral("Рейтинг не найден"),
                      QStringLiteral("no %1 scope %2").arg(scopeType, scopeKey));
    return std::nullopt;
}

// A row whose player is not found stays in the table under a general name, so the places show no
// gap.
QJsonObject RatingRoutes::leaderboardItem(const RankedRow& row) const {
    const std::optional<RatedPlayer> player = m_ratings.player(row.accountId);
    QJsonObject item{{"place", row.place},
                     {"accountId", row.accountId},
                     {"displayName", player ? player->displayName : QStringLiteral("Игрок")},
                     {"total", row.row.total},
                     {"tournamentsPlayed", row.row.played}};
    if (player && !player->city.isEmpty())
        item.insert(QStringLiteral("city"), player->city);
    if (player && !player->avatarKey.isEmpty())
        item.insert(QStringLiteral("avatarKey"), player->avatarKey);
    return item;
}

// ?scopeType=&scopeKey=&aroundMe=true|false, all required: the top of the table, and with aroundMe the
// rows around a player who stands below the top.
Reply RatingRoutes::leaderboard(const Call& call) {
    Reply refusal;
    const std::optional<Caller> caller = m_gate.authenticateAsProblem(call, refusal);
    if (!caller)
        return refusal;
    if (auto wrong = unknownQuery(
            call, {QStringLiteral("scopeType"), QStringLiteral("scopeKey"), QStringLiteral("aroundMe")}))
        return *wrong;
    for (const QString& key :
         {QStringLiteral("scopeType"), QStringLiteral("scopeKey"), QStringLiteral("aroundMe")}) {
        // A parameter sent empty counts as missing.
        if (!call.hasQuery(key) || call.query(key).isEmpty())
            return badQuery(QStringLiteral("QUERY_PARAMETER_REQUIRED"), key + QStringLiteral(" is required"));
    }
    // The same list serves the check and the error text, so the two cannot drift apart.
    static const QStringList scopeTypes{kGlobal, kLeague, kSeason, kSeasonGlobal, kSeasonLeague};
    const QString scopeType = call.query(QStringLiteral("scopeType"));
    if (!scopeTypes.contains(scopeType))
        return badQuery(QStringLiteral("INVALID_SCOPE_TYPE"),
                        QStringLiteral("scopeType must be one of ") + scopeTypes.join(u','));
    const QString aroundText = call.query(QStringLiteral("aroundMe"));
    if (aroundText != QLatin1String("true") && aroundText != QLatin1String("false"))
        return badQuery(QStringLiteral("INVALID_AROUND_ME"),
                        QStringLiteral("aroundMe must be true or false"));
    const std::optional<QList<RankedRow>> rows =
        table(scopeType, call.query(QStringLiteral("scopeKey")), refusal);
    if (!rows)
        return refusal;

    const QString& id = caller->account->id;
    // Points into `rows`, which lives until the end of the method, so nothing is copied. It stays
    // null for a caller who is not in this table.
    const RankedRow* me = nullptr;
    for (const RankedRow& row : *rows) {
        if (row.accountId == id) {
            me = &row;
            break;
        }
    }
    QJsonArray items;
    for (qsizetype i = 0; i < rows->size() && i < kTopRows; ++i)
        items.append(leaderboardItem(rows->at(i)));
    // A caller within the top rows is on the list already. Using place - 1 as an index counts on
    // places that run 1, 2, 3 in row order.
    if (aroundText == QLatin1String("true") && me && me->place > kTopRows) {
        // The lower limit keeps the top rows from appearing twice, the upper one stops at the last
        // row. If kTopRows were 50 and kAroundRows 5, place 53 of 100 would give indexes 50 to 57,
        // that is places 51 to 58.
        const qsizetype from = std::max<qsizetype>(kTopRows, me->place - 1 - kAroundRows);
        const qsizetype to = std::min<qsizetype>(rows->size() - 1, me->place - 1 + kAroundRows);
        for (qsizetype i = from; i <= to; ++i)
            items.append(leaderboardItem(rows->at(i)));
    }
    // Sent with either value of aroundMe, so a client can show the player's own place even when
    // that row is not among the items.
    const QJsonValue own =
        me ? QJsonValue(QJsonObject{{"place", me->place}, {"total", me->row.total}, {"accountId", id}})
           : QJsonValue(QJsonValue::Null);
    return Reply::json(200, {{"items", items}, {"me", own}});
}

Reply RatingRoutes::seasons(const Call& call) {
    Reply refusal;
    const std::optional<Caller> caller = m_gate.authenticateAsProblem(call, refusal);
    if (!caller)
        return refusal;
    if (auto wrong = unknownQuery(call, {}))
        return *wrong;
    QJsonArray list;
    // A season whose endsAt is 1 June 00:00:00.000 is sent as ending on 31 May at 23:59:59.999, so
    // neighbouring seasons do not share a moment.
    for (const Season& season : m_ratings.calendar().seasons())
        list.append(QJsonObject{{"id", season.id},
                                {"name", season.name},
                                {"startsAt", wireTime(season.startsAt)},
                                // The season's last moment rather than the next one's first.
                                {"endsAt", wireTime(season.endsAt.addMSecs(-1))},
                                {"state", season.state}});
    return jsonArrayReply(200, list);
}

} // namespace devservice
