#pragma once

#include "exact_score.h"
#include "season_calendar.h"
#include "stable_ids.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace devservice {

// Anyone who can stand in a table: a signed-in player, a seeded rival or a bot of the games.
struct RatedPlayer {
    QString accountId;
    QString displayName;
    QString city;
    QString avatarKey;
};

struct StandingRow {
    int place = 0;
    QString accountId;
    QString displayName;
    ExactScore score;
};

struct AnswerReview {
    QString outcome; // CORRECT, INCORRECT, NO_ANSWER
    int questionNumber = 0;
    QString questionText;
    QString selectedKey; // empty: no answer
    QString selectedText;
    QString correctKey;
    QString correctText;
    ExactScore earned;
};

// One player's result of one finished tournament, as filed when the game ended.
struct ResultRevision {
    QString id;
    QString accountId;
    QString tournamentId;
    QString tournamentTitle;
    QDateTime finishedAt;
    QString seasonId; // the quarter it was played in
    QString gameModeKey;
    QString leagueCode; // the player's age league then; empty for bots
    int place = 0;
    ExactScore score;
    bool applied = false; // counted for the rating
    std::optional<int> ratingDelta;
    QList<StandingRow> standings;
    QList<AnswerReview> review;

    [[nodiscard]] int count(const QString& outcome) const;
    [[nodiscard]] int accuracyBasisPoints() const;
    [[nodiscard]] int longestCorrectRun() const;
};

// What play adds up to, for the awards.
struct PlayStats {
    int tournaments = 0;
    int wins = 0;
    int podiums = 0;
    int correctAnswers = 0;
    int accurateGames = 0; // at least 80 % right
    int perfectGames = 0;
    int longestRun = 0; // right answers in a row within a game
    int marathons = 0;
};

struct ScopeRow {
    int total = 0;
    int played = 0;
};

struct RankedRow {
    int place = 0;
    QString accountId;
    ScopeRow row;
};

// The ratings of the service: per-scope totals ("GLOBAL"/"global", "LEAGUE"/league code,
// "SEASON_GLOBAL"/season id, "SEASON_LEAGUE"/"season id:league code"), every player's filed results and
// what they add up to for the awards. A result that counts moves every scope it belongs to at once.
class RatingWorld {
public:
    explicit RatingWorld(const QDate& today) : m_calendar(today) {}

    [[nodiscard]] const SeasonCalendar& calendar() const { return m_calendar; }

    // Adds or replaces a player's public card.
    void setPlayer(const RatedPlayer& player) { m_players.insert(player.accountId, player); }
    [[nodiscard]] std::optional<RatedPlayer> player(const QString& accountId) const;
    // Where the cards of players never set come from (the seeded rivals are made when asked for).
    using PlayerSource = std::function<std::optional<RatedPlayer>(const QString& accountId)>;
    void setPlayerSource(PlayerSource source) { m_playerSource = std::move(source); }

    // A starting row of a scope (seeded rivals, totals carried over from before the filed history).
    void seedRow(const QString& scopeType, const QString& scopeKey, const QString& accountId, int total,
                 int played);
    // Many starting rows of one scope at once, by account id.
    void seedRows(const QString& scopeType, const QString& scopeKey, const QHash<QString, ScopeRow>& rows);
    // Where the starting rows of a scope come from when a table is first read; the seeded rivals' rows
    // are made only then, so the service starts quickly.
    using ScopeSource =
        std::function<QHash<QString, ScopeRow>(const QString& scopeType, const QString& scopeKey)>;
    void setScopeSource(ScopeSource source) { m_source = std::move(source); }

    // Files a result: the player's history, the totals of every scope it counts for, the play statistics
    // and the awards it completes. Returns the filed revision.
    const ResultRevision& record(ResultRevision revision);
    [[nodiscard]] QString newRevisionId() {
        return stableUuid(QStringLiteral("result/%1").arg(++m_lastRevision));
    }

    // The player's results, newest first.
    [[nodiscard]] QList<const ResultRevision*> historyOf(const QString& accountId) const;
    [[nodiscard]] const ResultRevision* revision(const QString& id) const;

    [[nodiscard]] std::optional<ScopeRow> rowOf(const QString& scopeType, const QString& scopeKey,
                                                const QString& accountId) const;
    // The table of a scope: total descending, then account id; every place is held by one row.
    [[nodiscard]] const QList<RankedRow>& ranking(const QString& scopeType, const QString& scopeKey);
    // The same order over the rows that `keep` accepts, placed anew.
    [[nodiscard]] QList<RankedRow> rankingWhere(const QString& scopeType, const QString& scopeKey,
                                                const std::function<bool(const RankedRow&)>& keep);
    [[nodiscard]] int globalTotal(const QString& accountId) const;

    [[nodiscard]] PlayStats stats(const QString& accountId) const { return m_stats.value(accountId); }
    // When each award the player holds was reached, by its code.
    [[nodiscard]] QHash<QString, QDateTime> earned(const QString& accountId) const {
        return m_earned.value(accountId);
    }
    // Since when the player has stood in the standard league of the current total.
    [[nodiscard]] QDateTime standardLeagueSince(const QString& accountId) const {
        return m_standardSince.value(accountId);
    }

private:
    using Scope = QHash<QString, ScopeRow>; // by account id

    // The scope's rows; `filled` puts the starting rows of the scope source in place first, which
    // only reads of the whole table need.
    Scope& scope(const QString& scopeType, const QString& scopeKey, bool filled) const;

    static QString scopeId(const QString& scopeType, const QString& scopeKey) {
        return scopeType + QLatin1Char('|') + scopeKey;
    }
    void credit(const QString& scopeType, const QString& scopeKey, const QString& accountId, int delta,
                const QDateTime& at);

    SeasonCalendar m_calendar;
    QHash<QString, RatedPlayer> m_players;
    ScopeSource m_source;
    PlayerSource m_playerSource;
    // Filled on first read of a table, also by readers.
    mutable QHash<QString, Scope> m_scopes;
    mutable QSet<QString> m_filled;
    QHash<QString, QList<RankedRow>> m_rankings;     // cached tables; dropped when their scope moves
    QHash<QString, QList<ResultRevision>> m_history; // by account, oldest first
    QHash<QString, std::pair<QString, qsizetype>> m_revisionIndex; // id -> account, position
    QHash<QString, PlayStats> m_stats;
    QHash<QString, QHash<QString, QDateTime>> m_earned;
    QHash<QString, QDateTime> m_standardSince;
    int m_lastRevision = 0;
};

} // namespace devservice
