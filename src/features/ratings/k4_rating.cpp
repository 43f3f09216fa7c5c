/*
 * Drives the leaderboard through one coroutine, runLoad(), which asks in turn for the token, the
 * rating summary, the age leagues and the table of the current scope. The age leagues come before
 * the table because they decide the default scope and can supply the league's key. Each load()
 * takes a new generation number, and a run with an older number ends without storing its result.
 */
#include "k4_rating.h"

#include "async/detached.h"
#include "rating_labels.h"
#include "json/readers.h"

namespace velmarisa {

K4Rating::K4Rating(QObject* parent) : RatingScreen(parent) {}

QString K4Rating::ownPlace() const {
    return valueText(m_own.value(QLatin1String("place")), QStringLiteral("—"));
}

QString K4Rating::ownTotal() const {
    return valueText(m_own.value(QLatin1String("total")), QStringLiteral("0"));
}

void K4Rating::load() {
    detached(runLoad(++m_generation));
}

void K4Rating::selectTab(const QString& key) {
    if (key == QLatin1String("SEASON")) {
        Q_EMIT seasonsRequested();
        return;
    }
    // Stored before load(), as runLoad() reads the scope from the member; the signal announces the
    // new tab ahead of the answer.
    m_scope = key;
    Q_EMIT changed();
    load();
}

QCoro::Task<> K4Rating::runLoad(int generation) {
    QPointer self(this);
    try {
        const auto ratings = api();
        const QString token = co_await accessToken();
        if (!self)
            co_return;
        const QJsonArray summary = co_await ratings->summary(token);
        if (!self)
            co_return;
        const QJsonObject ageLeagues = co_await ratings->ageLeagues(token);
        if (!self || generation != m_generation)
            co_return;
        const QJsonValue current =
            json::map(ageLeagues.value(QLatin1String("current"))).value(QLatin1String("leagueCode"));
        // A missing and a null code both become nullopt, which sends the LEAGUE scope below to the
        // summary for its key.
        m_ageLeagueCode =
            current.isUndefined() || current.isNull() ? std::nullopt : std::optional(json::textForm(current));
        if (!m_defaultDecided) {
            // Set even when age leagues are off, and before the table is requested, so neither a
            // reload nor a failed table lets the default override a tab chosen later.
            m_defaultDecided = true;
            if (ageLeagues.value(QLatin1String("enabled")).toBool()) {
                m_scope = QStringLiteral("LEAGUE");
                Q_EMIT changed();
            }
        }
        const QString scope = m_scope;
        QString key;
        if (scope == QLatin1String("LEAGUE")) {
            if (m_ageLeagueCode) {
                key = *m_ageLeagueCode;
            } else {
                for (const QJsonObject& entry : json::maps(QJsonValue(summary))) {
                    if (entry.value(QLatin1String("scopeType")).toString() == QLatin1String("LEAGUE")) {
                        key = json::textForm(entry.value(QLatin1String("scopeKey")));
                        break;
                    }
                }
            }
        } else if (scope == QLatin1String("GLOBAL")) {
            key = QStringLiteral("global");
        }
        QJsonObject leaderboard;
        // With no key there is nothing to ask for: the screen becomes Ready with an empty own
        // entry rather than Failed.
        if (!key.isEmpty()) {
            leaderboard = co_await ratings->leaderboard(token, scope, key, true);
            if (!self || generation != m_generation)
                co_return;
        }
        m_scopeKey = key;
        m_rows.update(rankingRowsOf(leaderboard));
        m_own = json::map(leaderboard.value(QLatin1String("me")));
        m_state = State::Ready;
        Q_EMIT changed();
    } catch (...) {
        if (!self || generation != m_generation)
            co_return;
        // The old rows and own entry are dropped, so hasOwnEntry() is false beside the error.
        m_rows.update({});
        m_own = {};
        m_state = State::Failed;
        Q_EMIT changed();
    }
}

} // namespace velmarisa
