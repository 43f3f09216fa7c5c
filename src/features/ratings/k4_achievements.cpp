/*
 * Loads the award collection for the chosen filter and derives the opened count, caption and ratio
 * from the rows it holds. load() and selectFilter() both start runLoad() under a new generation
 * number. An answer is stored only while its number is the latest, so quick filter changes cannot
 * leave an older answer on show.
 */
#include "k4_achievements.h"

#include "async/detached.h"
#include "features/profile/product_repository.h"
#include "json/readers.h"

namespace velmarisa {

namespace {
// Indexed by m_filterIndex, so the order has to match the tabs; openedLine() relies on index 0
// being the unfiltered list.
const char* const kFilters[] = {"ALL", "EARNED", "AVAILABLE"};
} // namespace

K4Achievements::K4Achievements(QObject* parent) : RatingScreen(parent) {}

int K4Achievements::openedCount() const {
    return int(std::count_if(m_awards.rows().cbegin(), m_awards.rows().cend(),
                             [](const AwardRow& row) { return row.reached; }));
}

QString K4Achievements::openedLine() const {
    return m_filterIndex == 0 ? QStringLiteral("открыто из ") + QString::number(m_awards.rowCount())
                              : QStringLiteral("открыто в этой подборке");
}

double K4Achievements::openedRatio() const {
    const int all = m_awards.rowCount();
    // The zero test avoids a division by zero; 3 opened of 12 give 0.25.
    return all == 0 ? 0.0 : double(openedCount()) / all;
}

void K4Achievements::load() {
    m_state = State::Loading;
    Q_EMIT changed();
    detached(runLoad(++m_generation));
}

void K4Achievements::selectFilter(int index) {
    if (index < 0 || index > 2)
        return;
    m_filterIndex = index;
    load();
}

QCoro::Task<> K4Achievements::runLoad(int generation) {
    QPointer self(this);
    try {
        const auto repository = products();
        // Taken before the first co_await, so the request carries the filter this load was started
        // for.
        const QString filter = QLatin1String(kFilters[m_filterIndex]);
        const QString token = co_await accessToken();
        if (!self)
            co_return;
        const QJsonObject answer = co_await repository->gamification(token, filter);
        if (!self || generation != m_generation)
            co_return;
        QList<AwardRow> rows;
        for (const QJsonObject& award : json::maps(answer.value(QLatin1String("achievements"))))
            rows.append(awardRowOf(award));
        m_awards.update(rows);
        m_state = State::Ready;
        Q_EMIT changed();
    } catch (...) {
        // self is tested first: once the screen is gone, m_generation must not be touched. A
        // failure keeps the former awards and changes only the state.
        if (!self || generation != m_generation)
            co_return;
        m_state = State::Failed;
        Q_EMIT changed();
    }
}

} // namespace velmarisa
