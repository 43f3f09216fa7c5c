#pragma once

#include "models/row_list_model.h"
#include "ranking_rows.h"
#include "rating_screen.h"

#include <QJsonArray>

namespace velmarisa {

// One rating scope of the player's summary as its choice chip draws it.
struct ScopeChipRow {
    enum Role { LabelRole = Qt::UserRole + 1, ScopeTypeRole, ScopeKeyRole, SelectedRole };

    QString label; // scope label, " · ", scope key
    QString scopeType;
    QString scopeKey;
    bool selected = false;

    bool operator==(const ScopeChipRow&) const = default;
    [[nodiscard]] static QHash<int, QByteArray> roleNames();
    [[nodiscard]] QVariant value(int role) const;
};

using ScopeChips = RowListModel<ScopeChipRow>;

// The screen "Рейтинг": the player's rating scopes as chips and the table of the chosen one. Answers to an
// earlier choice that arrive late are dropped, so a quick change of chips shows only the last one's table.
class LeaderboardPageState : public velmarisa::RatingScreen {
    Q_OBJECT
    QML_ELEMENT
    /// The summary: Loading, Failed or Ready (chips and table shown).
    Q_PROPERTY(LoadState summaryState READ summaryState NOTIFY changed)
    /// One chip per summary entry, in order.
    Q_PROPERTY(QAbstractListModel* chips READ chips CONSTANT)
    /// The table under the chips: NoTable (nothing shown), TableLoading, TableFailed, TableEmpty or
    /// TableReady.
    Q_PROPERTY(TableState tableState READ tableState NOTIFY changed)
    /// The selected scope type ("GLOBAL" at first).
    Q_PROPERTY(QString scopeType READ scopeType NOTIFY changed)
    /// The selected scope key ("global" at first).
    Q_PROPERTY(QString scopeKey READ scopeKey NOTIFY changed)
    /// The table's answer has "me": the own position heads the list.
    Q_PROPERTY(bool hasOwnPosition READ hasOwnPosition NOTIFY changed)
    /// "#N" of the own position, "#—" without a place.
    Q_PROPERTY(QString ownPlace READ ownPlace NOTIFY changed)
    /// "N очков" of the own position.
    Q_PROPERTY(QString ownTotal READ ownTotal NOTIFY changed)
    /// The table's rows.
    Q_PROPERTY(QAbstractListModel* rows READ rows CONSTANT)

public:
    enum class LoadState { Loading, Failed, Ready };
    Q_ENUM(LoadState)
    // Named apart from LoadState: QML sees the enumerators of both without their enum's name.
    enum class TableState { NoTable, TableLoading, TableFailed, TableEmpty, TableReady };
    Q_ENUM(TableState)

    explicit LeaderboardPageState(QObject* parent = nullptr) : RatingScreen(parent) {}

    [[nodiscard]] LoadState summaryState() const { return m_summaryState; }
    [[nodiscard]] ScopeChips* chips() { return &m_chips; }
    [[nodiscard]] TableState tableState() const { return m_tableState; }
    [[nodiscard]] const QString& scopeType() const { return m_scopeType; }
    [[nodiscard]] const QString& scopeKey() const { return m_scopeKey; }
    [[nodiscard]] bool hasOwnPosition() const;
    [[nodiscard]] QString ownPlace() const;
    [[nodiscard]] QString ownTotal() const;
    [[nodiscard]] RankingRows* rows() { return &m_rows; }

    // Loads the summary again and then the table ("Повторить" of the summary panel).
    Q_INVOKABLE void loadSummary();
    // Makes the chip's scope the selection and loads its table, even when it is selected already.
    Q_INVOKABLE void choose(int chip);
    // Loads the selected scope's table again ("Повторить" of the table panel).
    Q_INVOKABLE void loadTable();

Q_SIGNALS:
    void changed();

protected:
    void begin() override { loadSummary(); }

private:
    QCoro::Task<> runSummary(int generation);
    QCoro::Task<> runTable(int load);
    void updateChips();

    LoadState m_summaryState = LoadState::Loading;
    TableState m_tableState = TableState::NoTable;
    QJsonArray m_summary;
    QJsonObject m_table;
    QString m_scopeType = QStringLiteral("GLOBAL");
    QString m_scopeKey = QStringLiteral("global");
    ScopeChips m_chips;
    RankingRows m_rows;
    int m_summaryGeneration = 0;
    int m_loadCounter = 0;
};

} // namespace velmarisa
