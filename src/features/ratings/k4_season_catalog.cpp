/*
 * Loads the season list, splits it into active and other seasons, and loads the table of the
 * chosen one. List and table run as separate coroutines with their own generation counters, so
 * choosing another season drops only the older table request. m_seasons keeps the received list,
 * which lets showSeasons() rebuild both models when the choice changes without asking the service
 * again.
 */
#include "k4_season_catalog.h"

#include "async/detached.h"
#include "json/readers.h"

namespace velmarisa {

K4SeasonCatalog::K4SeasonCatalog(QObject* parent) : RatingScreen(parent) {}

void K4SeasonCatalog::setDestinationSeasonId(const QString& id) {
    m_destinationSeasonId = id;
    Q_EMIT changed();
}

void K4SeasonCatalog::load() {
    m_state = State::Loading;
    Q_EMIT changed();
    detached(runLoad(++m_generation));
}

QCoro::Task<> K4SeasonCatalog::runLoad(int generation) {
    QPointer self(this);
    try {
        const auto ratings = api();
        const QString token = co_await accessToken();
        if (!self)
            co_return;
        const QJsonArray seasons = co_await ratings->seasons(token);
        if (!self || generation != m_generation)
            co_return;
        m_seasons = json::maps(QJsonValue(seasons));
        // Set before showSeasons(), whose changed() announces the new state too.
        m_state = State::Ready;
        showSeasons();
        if (!m_destinationSeasonId.isEmpty()) {
            // An id the list lacks sends no table request and leaves the selection as it was.
            for (const QJsonObject& season : m_seasons) {
                if (json::textForm(season.value(QLatin1String("id"))) == m_destinationSeasonId) {
                    select(m_destinationSeasonId);
                    break;
                }
            }
        }
    } catch (...) {
        if (!self || generation != m_generation)
            co_return;
        m_state = State::Failed;
        Q_EMIT changed();
    }
}

void K4SeasonCatalog::showSeasons() {
    QList<SeasonRow> active;
    QList<SeasonRow> other;
    for (const QJsonObject& season : m_seasons) {
        // A missing or non-text state counts as not active.
        const bool isActive = season.value(QLatin1String("state")).toString() == QLatin1String("ACTIVE");
        (isActive ? active : other).append(seasonRowOf(season, m_selectedSeasonId));
    }
    m_active.update(active);
    m_other.update(other);
    Q_EMIT changed();
}

void K4SeasonCatalog::select(const QString& seasonId) {
    m_selectedSeasonId = seasonId;
    // The former rows stay in m_table until the answer arrives; TableReady is what marks them as
    // the chosen season's.
    m_tableState = TableState::TableLoading;
    showSeasons();
    detached(runTable(++m_tableGeneration, seasonId));
}

// seasonId is taken by value because the coroutine outlives select(), and a reference could dangle
// after the first co_await.
QCoro::Task<> K4SeasonCatalog::runTable(int generation, QString seasonId) {
    QPointer self(this);
    try {
        const auto ratings = api();
        const QString token = co_await accessToken();
        if (!self)
            co_return;
        const QJsonObject leaderboard =
            co_await ratings->leaderboard(token, QStringLiteral("SEASON_GLOBAL"), seasonId, true);
        if (!self || generation != m_tableGeneration)
            co_return;
        m_table.update(rankingRowsOf(leaderboard, QStringLiteral("Игрок")));
        m_tableState = TableState::TableReady;
        Q_EMIT changed();
    } catch (...) {
        if (!self || generation != m_tableGeneration)
            co_return;
        m_tableState = TableState::TableFailed;
        Q_EMIT changed();
    }
}

} // namespace velmarisa
