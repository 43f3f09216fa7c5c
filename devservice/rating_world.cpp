/*
 * Keeps rating totals per scope in hash tables and turns them into ranked tables on demand. A
 * filed result is credited to its scopes first, then added to the play statistics, then checked
 * for awards against the new global total, and last moved into the account's history. Each change
 * to a scope drops its cached ranking, and the next read sorts it again. Starting rows come from
 * the scope source on the first read of a whole table, while writes and single-row reads work on
 * the rows already there.
 */
#include "rating_world.h"

#include "achievement_rules.h"
#include "league_catalogue.h"

#include <algorithm>

namespace devservice {

namespace {
const QString kMarathonMode = QStringLiteral("erudit-marathon");
}

int ResultRevision::count(const QString& outcome) const {
    return int(std::count_if(review.begin(), review.end(),
                             [&outcome](const AnswerReview& answer) { return answer.outcome == outcome; }));
}

int ResultRevision::accuracyBasisPoints() const {
    if (review.isEmpty())
        return 0;
    // Widened before multiplying so that the product cannot overflow an int. The division rounds
    // down: 2 of 3 gives 6666, so 10000 means that every answer was right.
    return int(qint64(count(QStringLiteral("CORRECT"))) * 10000 / review.size());
}

int ResultRevision::longestCorrectRun() const {
    int longest = 0;
    int run = 0;
    for (const AnswerReview& answer : review) {
        run = answer.outcome == QLatin1String("CORRECT") ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// A card that was set wins over the source. What the source returns is not stored, so it is asked
// again on the next call.
std::optional<RatedPlayer> RatingWorld::player(const QString& accountId) const {
    const auto found = m_players.constFind(accountId);
    if (found != m_players.cend())
        return *found;
    return m_playerSource ? m_playerSource(accountId) : std::nullopt;
}

// Creates an empty scope when the id is new, so even a read may add an entry. The returned
// reference points into m_scopes: use it before another scope is added.
RatingWorld::Scope& RatingWorld::scope(const QString& scopeType, const QString& scopeKey, bool filled) const {
    const QString id = scopeId(scopeType, scopeKey);
    Scope& rows = m_scopes[id];
    if (filled && m_source && !m_filled.contains(id)) {
        // Marked even if the source returns no rows, so a scope is asked for once and not on every
        // read.
        m_filled.insert(id);
        const Scope seeded = m_source(scopeType, scopeKey);
        if (rows.isEmpty()) {
            rows = seeded;
        } else {
            // Rows already written (results filed before anyone read the table) stay as they are.
            for (auto it = seeded.cbegin(); it != seeded.cend(); ++it) {
                if (!rows.contains(it.key()))
                    rows.insert(it.key(), it.value());
            }
        }
    }
    return rows;
}

void RatingWorld::seedRow(const QString& scopeType, const QString& scopeKey, const QString& accountId,
                          int total, int played) {
    scope(scopeType, scopeKey, false).insert(accountId, {total, played});
    m_rankings.remove(scopeId(scopeType, scopeKey));
}

void RatingWorld::seedRows(const QString& scopeType, const QString& scopeKey,
                           const QHash<QString, ScopeRow>& rows) {
    // With rows already there, the given ones are merged in and replace those of the same account,
    // the opposite of how rows from the scope source are merged.
    Scope& rowsOfScope = scope(scopeType, scopeKey, false);
    if (rowsOfScope.isEmpty())
        rowsOfScope = rows;
    else
        rowsOfScope.insert(rows);
    m_rankings.remove(scopeId(scopeType, scopeKey));
}

// The floor applies at each step, not to the sum: from 30, a delta of -50 gives 0, and a following
// +20 gives 20.
void RatingWorld::credit(const QString& scopeType, const QString& scopeKey, const QString& accountId,
                         int delta, const QDateTime& at) {
    const QString id = scopeId(scopeType, scopeKey);
    ScopeRow& row = scope(scopeType, scopeKey, false)[accountId];
    const int before = row.total;
    // A total never falls below zero: a newcomer's bad day costs nothing.
    row.total = std::max(0, row.total + delta);
    ++row.played;
    m_rankings.remove(id);
    // Only the global total decides the standard league. The date is set at the first credit and
    // moves only when the totals before and after fall in different leagues.
    if (scopeType == QLatin1String("GLOBAL") &&
        (!m_standardSince.contains(accountId) ||
         standardLeagueFor(before).code != standardLeagueFor(row.total).code))
        m_standardSince.insert(accountId, at);
}

const ResultRevision& RatingWorld::record(ResultRevision revision) {
    if (revision.id.isEmpty())
        revision.id = newRevisionId();
    // A reference into the revision, so everything that uses it must come before the move into the
    // history.
    const QString& account = revision.accountId;
    if (revision.applied) {
        const int delta = revision.ratingDelta.value_or(0);
        credit(QStringLiteral("GLOBAL"), QStringLiteral("global"), account, delta, revision.finishedAt);
        if (!revision.leagueCode.isEmpty())
            credit(QStringLiteral("LEAGUE"), revision.leagueCode, account, delta, revision.finishedAt);
        for (const QString& season : m_calendar.countingAt(revision.finishedAt)) {
            credit(QStringLiteral("SEASON_GLOBAL"), season, account, delta, revision.finishedAt);
            if (!revision.leagueCode.isEmpty())
                credit(QStringLiteral("SEASON_LEAGUE"), season + QLatin1Char(':') + revision.leagueCode,
                       account, delta, revision.finishedAt);
        }
    }

    // Statistics and awards count results that were not applied to the rating too.
    PlayStats& stats = m_stats[account];
    ++stats.tournaments;
    stats.wins += revision.place == 1 ? 1 : 0;
    // A place of 0, the default, is no podium; the lower bound keeps it out.
    stats.podiums += revision.place >= 1 && revision.place <= 3 ? 1 : 0;
    stats.correctAnswers += revision.count(QStringLiteral("CORRECT"));
    const int accuracy = revision.accuracyBasisPoints();
    stats.accurateGames += accuracy >= 8000 ? 1 : 0;
    stats.perfectGames += !revision.review.isEmpty() && accuracy == 10000 ? 1 : 0;
    stats.longestRun = std::max(stats.longestRun, revision.longestCorrectRun());
    stats.marathons += revision.gameModeKey == kMarathonMode ? 1 : 0;
    QHash<QString, QDateTime>& earned = m_earned[account];
    // Must follow the credits, because awards also depend on the global total they change. An
    // award already held keeps its first date.
    for (const QString& code : reachedAwards(stats, globalTotal(account))) {
        if (!earned.contains(code))
            earned.insert(code, revision.finishedAt);
    }

    QList<ResultRevision>& history = m_history[account];
    // The size before the append is the position the revision is about to take. Histories only
    // grow at the end, so stored positions stay right.
    m_revisionIndex.insert(revision.id, {account, history.size()});
    history.append(std::move(revision));
    return history.last();
}

QList<const ResultRevision*> RatingWorld::historyOf(const QString& accountId) const {
    QList<const ResultRevision*> entries;
    const auto found = m_history.constFind(accountId);
    if (found == m_history.cend())
        return entries;
    for (const ResultRevision& revision : *found)
        entries.append(&revision);
    // Results that finished at the same moment keep the order they were filed in. The pointers
    // lead into the stored history and must not be kept past the next filed result.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ResultRevision* left, const ResultRevision* right) {
                         return left->finishedAt > right->finishedAt;
                     });
    return entries;
}

const ResultRevision* RatingWorld::revision(const QString& id) const {
    const auto found = m_revisionIndex.constFind(id);
    if (found == m_revisionIndex.cend())
        return nullptr;
    return &m_history.find(found->first)->at(found->second);
}

// Does not ask the scope source, so an account whose starting row is not loaded yet has no row
// here.
std::optional<ScopeRow> RatingWorld::rowOf(const QString& scopeType, const QString& scopeKey,
                                           const QString& accountId) const {
    const Scope& rows = scope(scopeType, scopeKey, false);
    const auto row = rows.constFind(accountId);
    if (row == rows.cend())
        return std::nullopt;
    return *row;
}

// The reference leads into the cache and is good only until a ranking is added or dropped.
const QList<RankedRow>& RatingWorld::ranking(const QString& scopeType, const QString& scopeKey) {
    const QString id = scopeId(scopeType, scopeKey);
    const auto cached = m_rankings.constFind(id);
    if (cached != m_rankings.cend())
        return *cached;
    QList<RankedRow> rows;
    const Scope& source = scope(scopeType, scopeKey, true);
    rows.reserve(source.size());
    for (auto it = source.cbegin(); it != source.cend(); ++it)
        rows.append({0, it.key(), it.value()});
    std::sort(rows.begin(), rows.end(), [](const RankedRow& left, const RankedRow& right) {
        return left.row.total != right.row.total ? left.row.total > right.row.total
                                                 : left.accountId < right.accountId;
    });
    // Equal totals do not share a place: 50, 40 and 40 stand at 1, 2 and 3, with the smaller
    // account id ahead.
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].place = int(i + 1);
    return *m_rankings.emplace(id, std::move(rows));
}

QList<RankedRow> RatingWorld::rankingWhere(const QString& scopeType, const QString& scopeKey,
                                           const std::function<bool(const RankedRow&)>& keep) {
    QList<RankedRow> rows;
    for (const RankedRow& row : ranking(scopeType, scopeKey)) {
        if (keep(row)) {
            // Rows at places 2, 5 and 9 of the full table come out as 1, 2 and 3.
            rows.append(row);
            rows.last().place = int(rows.size());
        }
    }
    return rows;
}

int RatingWorld::globalTotal(const QString& accountId) const {
    return rowOf(QStringLiteral("GLOBAL"), QStringLiteral("global"), accountId).value_or(ScopeRow{}).total;
}

} // namespace devservice
