/*
 * Answers the gamification query by gathering the caller's play statistics, overall rating and
 * earned awards and handing them to awardRecords, which builds the list. The caller is checked
 * first, then the query names, then the filter value, and the first failure ends the call.
 */
#include "achievement_routes.h"

#include "achievement_rules.h"
#include "strict_query.h"
#include "tournament_wire.h"

namespace devservice {

AchievementRoutes::AchievementRoutes(Router& router, ClientGate& gate, const RatingWorld& ratings)
    : m_gate(gate), m_ratings(ratings) {
    router.add("GET", QStringLiteral("/v1/player/gamification"),
               handlerOf(this, &AchievementRoutes::gamification));
}

Reply AchievementRoutes::gamification(const Call& call) {
    Reply refusal;
    const std::optional<Caller> caller = m_gate.authenticateAsProblem(call, refusal);
    if (!caller)
        return refusal;
    if (auto wrong = unknownQuery(call, {QStringLiteral("filter")}))
        return *wrong;
    // The names match exactly, case included, and there is no fallback: "earned" gets the 400
    // below just as a misspelt name does. A new AwardFilter value needs an entry here before a
    // client can ask for it.
    static const QHash<QString, AwardFilter> filters{{QStringLiteral("ALL"), AwardFilter::all},
                                                     {QStringLiteral("EARNED"), AwardFilter::earned},
                                                     {QStringLiteral("AVAILABLE"), AwardFilter::available}};
    const QString filter = call.query(QStringLiteral("filter"));
    if (!filters.contains(filter))
        return problem(400, QStringLiteral("INVALID_FILTER"), QStringLiteral("Неверный запрос"),
                       QStringLiteral("filter must be ALL, EARNED or AVAILABLE"));
    const QString& id = caller->account->id;
    return Reply::json(200, {{"achievements", awardRecords(m_ratings.stats(id), m_ratings.globalTotal(id),
                                                           m_ratings.earned(id), filters.value(filter))}});
}

} // namespace devservice
