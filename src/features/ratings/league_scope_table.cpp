/*
 * Loads the list of rating scopes, turns it into chips and then loads the table of the selected
 * one. The selection is the pair m_scopeType and m_scopeKey, which the summary may correct and
 * choose() replaces. Summary and table have separate counters, so a late answer of either kind is
 * dropped without disturbing the other.
 */
#include "league_scope_table.h"

#include "async/detached.h"
#include "rating_labels.h"
#include "json/readers.h"

namespace velmarisa {

QHash<int, QByteArray> ScopeChipRow::roleNames() {
    return {{LabelRole, "label"},
            {ScopeTypeRole, "scopeType"},
            {ScopeKeyRole, "scopeKey"},
            {SelectedRole, "selected"}};
}

QVariant ScopeChipRow::value(int role) const {
    switch (role) {
    case LabelRole:
        return label;
    case ScopeTypeRole:
        return scopeType;
    case ScopeKeyRole:
        return scopeKey;
    case SelectedRole:
        return selected;
    default:
        return {};
    }
}

void LeaderboardPageState::loadSummary() {
    m_summaryState = LoadState::Loading;
    Q_EMIT changed();
    detached(runSummary(++m_summaryGeneration));
}

QCoro::Task<> LeaderboardPageState::runSummary(int generation) {
    QPointer self(this);
    try {
        const auto client = api();
        const QString token = co_await accessToken();
        if (!self)
            co_return;
        QJsonArray summary = co_await client->summary(token);
        if (!self || generation != m_summaryGeneration)
            co_return;
        m_summary = std::move(summary);
    } catch (...) {
        if (!self || generation != m_summaryGeneration)
            co_return;
        m_summaryState = LoadState::Failed;
        Q_EMIT changed();
        // Ends before the chips and the table are touched, so both stay as they were.
        co_return;
    }
    const QList<QJsonObject> entries = json::maps(m_summary);
    const auto selected = [this](const QJsonObject& entry) {
        return entry.value(QLatin1String("scopeType")).toString() == m_scopeType &&
               entry.value(QLatin1String("scopeKey")).toString() == m_scopeKey;
    };
    // A selection the new summary still lists is kept, otherwise the first entry takes over: with
    // A, B and C listed, B stays B, while D becomes A. An empty summary leaves the selection
    // alone, and its table is still requested.
    if (!entries.isEmpty() && std::none_of(entries.cbegin(), entries.cend(), selected)) {
        m_scopeType = entries.first().value(QLatin1String("scopeType")).toString();
        m_scopeKey = entries.first().value(QLatin1String("scopeKey")).toString();
    }
    m_summaryState = LoadState::Ready;
    updateChips();
    // Also announces the summary's Ready state, since loadTable emits changed; the view gets both
    // states in one signal.
    loadTable();
}

void LeaderboardPageState::updateChips() {
    QList<ScopeChipRow> rows;
    for (const QJsonObject& entry : json::maps(m_summary)) {
        ScopeChipRow row;
        row.scopeType = entry.value(QLatin1String("scopeType")).toString();
        row.scopeKey = entry.value(QLatin1String("scopeKey")).toString();
        row.label = scopeLabel(row.scopeType) + QStringLiteral(" · ") +
                    valueText(entry.value(QLatin1String("scopeKey")), QString());
        row.selected = row.scopeType == m_scopeType && row.scopeKey == m_scopeKey;
        rows.append(std::move(row));
    }
    m_chips.update(rows);
}

void LeaderboardPageState::choose(int chip) {
    // The index comes from the view and may be -1 or past a list that has since become shorter.
    if (chip < 0 || chip >= m_chips.rows().size())
        return;
    // Both halves are copied out before updateChips replaces the rows they are read from.
    m_scopeType = m_chips.rows().at(chip).scopeType;
    m_scopeKey = m_chips.rows().at(chip).scopeKey;
    updateChips();
    loadTable();
}

void LeaderboardPageState::loadTable() {
    m_tableState = TableState::TableLoading;
    Q_EMIT changed();
    // Raising the counter makes any table load under way stale, so with quick taps on two chips
    // only the second one's answer is shown.
    detached(runTable(++m_loadCounter));
}

QCoro::Task<> LeaderboardPageState::runTable(int load) {
    QPointer self(this);
    // The pair is copied before waiting, so type and key in the request belong to the same choice.
    const QString type = m_scopeType;
    const QString key = m_scopeKey;
    try {
        const auto client = api();
        const QString token = co_await accessToken();
        // Checked before the request as well: a load overtaken while waiting for the token sends
        // nothing.
        if (!self || load != m_loadCounter)
            co_return;
        QJsonObject table = co_await client->leaderboard(token, type, key, true);
        // A later choice owns the table now; this answer is dropped.
        if (!self || load != m_loadCounter)
            co_return;
        m_table = std::move(table);
    } catch (...) {
        // A late failure of an overtaken load must not mark the newer table as failed.
        if (!self || load != m_loadCounter)
            co_return;
        m_tableState = TableState::TableFailed;
        Q_EMIT changed();
        co_return;
    }
    // A missing "items", or one that is not an array, also reads as an empty table.
    m_tableState = m_table.value(QLatin1String("items")).toArray().isEmpty() ? TableState::TableEmpty
                                                                             : TableState::TableReady;
    m_rows.update(rankingRowsOf(m_table));
    Q_EMIT changed();
}

bool LeaderboardPageState::hasOwnPosition() const {
    // Any object counts here, even an empty one, unlike LeagueLeaderboard::hasOwnResult, which
    // needs content.
    return m_table.value(QLatin1String("me")).isObject();
}

QString LeaderboardPageState::ownPlace() const {
    return QStringLiteral("#") +
           valueText(json::map(m_table.value(QLatin1String("me"))).value(QLatin1String("place")),
                     QStringLiteral("—"));
}

QString LeaderboardPageState::ownTotal() const {
    return valueText(json::map(m_table.value(QLatin1String("me"))).value(QLatin1String("total")),
                     QStringLiteral("0")) +
           QStringLiteral(" очков");
}

} // namespace velmarisa
