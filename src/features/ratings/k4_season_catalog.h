#pragma once

#include "ranking_rows.h"
#include "rating_screen.h"
#include "season_rows.h"

namespace velmarisa {

// "Сезоны": active and other seasons, and the table of the season chosen. A destination may name a season
// to open at once; a name the list does not hold opens the catalogue with none chosen.
class K4SeasonCatalog : public velmarisa::RatingScreen {
    Q_OBJECT
    QML_ELEMENT
    /// The season to select once the list is in; empty for none.
    Q_PROPERTY(
        QString destinationSeasonId READ destinationSeasonId WRITE setDestinationSeasonId NOTIFY changed)
    /// The season list: Loading, Failed or Ready.
    Q_PROPERTY(State state READ state NOTIFY changed)
    /// Seasons whose state is ACTIVE, in the order received.
    Q_PROPERTY(QAbstractListModel* activeSeasons READ activeSeasons CONSTANT)
    /// Every other season, in the order received.
    Q_PROPERTY(QAbstractListModel* otherSeasons READ otherSeasons CONSTANT)
    Q_PROPERTY(bool hasActive READ hasActive NOTIFY changed)
    Q_PROPERTY(bool hasOther READ hasOther NOTIFY changed)
    /// The chosen season's id; empty while none is chosen.
    Q_PROPERTY(QString selectedSeasonId READ selectedSeasonId NOTIFY changed)
    /// The chosen season's table: TableNone (nothing chosen), TableLoading, TableFailed or TableReady.
    Q_PROPERTY(TableState tableState READ tableState NOTIFY changed)
    /// The chosen season's rows.
    Q_PROPERTY(QAbstractListModel* table READ table CONSTANT)

public:
    enum class State { Loading, Failed, Ready };
    Q_ENUM(State)
    enum class TableState { TableNone, TableLoading, TableFailed, TableReady };
    Q_ENUM(TableState)

    explicit K4SeasonCatalog(QObject* parent = nullptr);

    [[nodiscard]] const QString& destinationSeasonId() const { return m_destinationSeasonId; }
    void setDestinationSeasonId(const QString& id);
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] SeasonRows* activeSeasons() { return &m_active; }
    [[nodiscard]] SeasonRows* otherSeasons() { return &m_other; }
    [[nodiscard]] bool hasActive() const { return m_active.rowCount() > 0; }
    [[nodiscard]] bool hasOther() const { return m_other.rowCount() > 0; }
    [[nodiscard]] const QString& selectedSeasonId() const { return m_selectedSeasonId; }
    [[nodiscard]] TableState tableState() const { return m_tableState; }
    [[nodiscard]] RankingRows* table() { return &m_table; }

    // The season list again ("Повторить").
    Q_INVOKABLE void load();
    // Chooses a season and loads its table; the table's "Повторить" chooses the same one again.
    Q_INVOKABLE void select(const QString& seasonId);

Q_SIGNALS:
    void changed();

protected:
    void begin() override { load(); }

private:
    QCoro::Task<> runLoad(int generation);
    QCoro::Task<> runTable(int generation, QString seasonId);
    void showSeasons();

    QString m_destinationSeasonId;
    State m_state = State::Loading;
    int m_generation = 0;
    QList<QJsonObject> m_seasons;
    SeasonRows m_active;
    SeasonRows m_other;
    QString m_selectedSeasonId;
    TableState m_tableState = TableState::TableNone;
    int m_tableGeneration = 0;
    RankingRows m_table;
};

} // namespace velmarisa
