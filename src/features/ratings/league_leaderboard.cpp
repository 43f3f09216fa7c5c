/*
 * Fetches the rating table of one league and derives the player's own card from the same answer.
 * Setting the code or the name only stores it, so a new league needs load() before its table
 * appears. Each load takes a number, and an answer whose number is no longer the latest is
 * dropped.
 */
#include "league_leaderboard.h"

#include "async/detached.h"
#include "format/league_badges.h"
#include "rating_labels.h"
#include "json/readers.h"

namespace velmarisa {

void LeagueLeaderboard::setLeagueCode(const QString& code) {
    m_leagueCode = code;
    Q_EMIT configured();
}

void LeagueLeaderboard::setLeagueName(const QString& name) {
    m_leagueName = name;
    Q_EMIT configured();
}

QString LeagueLeaderboard::badgeAsset() const {
    return leagueBadgeAsset(std::nullopt, m_leagueCode).value_or(QString());
}

bool LeagueLeaderboard::hasOwnResult() const {
    // An empty "me" object counts as no result, just like a missing one.
    return !json::map(m_answer.value(QLatin1String("me"))).isEmpty();
}

QString LeagueLeaderboard::ownPlace() const {
    return valueText(json::map(m_answer.value(QLatin1String("me"))).value(QLatin1String("place")),
                     QStringLiteral("—"));
}

QString LeagueLeaderboard::ownResult() const {
    return QStringLiteral("Ваш результат: ") +
           valueText(json::map(m_answer.value(QLatin1String("me"))).value(QLatin1String("total")),
                     QStringLiteral("0")) +
           QStringLiteral(" баллов");
}

void LeagueLeaderboard::load() {
    m_loadState = LoadState::Loading;
    Q_EMIT changed();
    detached(runLoad(++m_generation));
}

QCoro::Task<> LeagueLeaderboard::runLoad(int generation) {
    QPointer self(this);
    // Copied before the first wait, so a code changed meanwhile does not alter this request.
    const QString code = m_leagueCode;
    try {
        const auto client = api();
        const QString token = co_await accessToken();
        if (!self)
            co_return;
        QJsonObject answer = co_await client->leaderboard(token, QStringLiteral("LEAGUE"), code, false);
        if (!self || generation != m_generation)
            co_return;
        m_answer = std::move(answer);
        m_loadState = LoadState::Ready;
    } catch (...) {
        if (!self || generation != m_generation)
            co_return;
        m_loadState = LoadState::Failed;
    }
    // Runs after a failure as well, rebuilding the rows from the last answer received.
    m_rows.update(rankingRowsOf(m_answer));
    Q_EMIT changed();
}

} // namespace velmarisa
