/*
 * Loads a child's tournament history and turns it into rows, with a counter that lets the newest
 * load() win when several overlap.
 */
#include "child_history_state.h"

#include "async/detached.h"
#include "json/readers.h"

namespace velmarisa {

ChildHistoryState::ChildHistoryState(QObject* parent) : FamilyModel(parent) {}

void ChildHistoryState::load() {
    const int generation = ++m_generation;
    m_state = State::Loading;
    Q_EMIT changed();
    detached(runLoad(generation));
}

QCoro::Task<> ChildHistoryState::runLoad(int generation) {
    QPointer self(this);
    const std::shared_ptr<FamilyApi> family = api();
    const QString child = childId();
    std::optional<QJsonArray> answer;
    try {
        const QString token = co_await accessToken();
        answer = co_await family->history(child, token);
    } catch (...) {
        answer.reset();
    }
    // With two overlapping loads, numbered 1 and 2, the answer to 1 is dropped here whichever
    // arrives first. The pointer is tested first because m_generation belongs to the object.
    if (!self || generation != m_generation)
        co_return;
    if (answer) {
        QList<ChildHistoryRow> rows;
        for (const QJsonObject& entry : json::maps(*answer))
            rows.append({json::textOrEmpty(entry.value(QLatin1String("tournamentTitle"))),
                         QStringLiteral("Место: ") + json::textOrEmpty(entry.value(QLatin1String("place")))});
        // A failed load skips this, so earlier rows stay while the state turns to Failed.
        m_rows.update(rows);
    }
    m_state = answer ? State::Ready : State::Failed;
    Q_EMIT changed();
}

} // namespace velmarisa
