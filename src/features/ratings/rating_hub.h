#pragma once

#include "history_rows.h"
#include "rating_screen.h"

#include <QStringList>

namespace velmarisa {

// "Мои результаты": the history of finished tournaments with its overview, the rating in every scope and
// the history filters. One load asks for the history and the summary together; a new load replaces the
// pending one.
class RatingHub : public velmarisa::RatingScreen {
    Q_OBJECT
    QML_ELEMENT
    /// Loading, Failed, Empty (no history and no filter) or Ready.
    Q_PROPERTY(State state READ state NOTIFY changed)
    /// Entries in the history ("Турниров").
    Q_PROPERTY(int tournamentCount READ tournamentCount NOTIFY changed)
    /// Entries with place 1 ("Побед").
    Q_PROPERTY(int winCount READ winCount NOTIFY changed)
    /// The exact sum of the entries' scores in display form ("Очков").
    Q_PROPERTY(QString scoreSum READ scoreSum NOTIFY changed)
    /// One chip per summary entry.
    Q_PROPERTY(QAbstractListModel* ratingChips READ ratingChips CONSTANT)
    /// One card per history entry, in the service's order.
    Q_PROPERTY(QAbstractListModel* history READ history CONSTANT)
    /// The filters left nothing: the header stays with the note about the filters.
    Q_PROPERTY(bool filteredOut READ filteredOut NOTIFY changed)
    /// How many of the four filters are set.
    Q_PROPERTY(int activeFilterCount READ activeFilterCount NOTIFY changed)
    /// "Фильтры: N", or "Фильтры истории" when none is set.
    Q_PROPERTY(QString filterButtonText READ filterButtonText NOTIFY changed)
    /// The year filter; 0 for none.
    Q_PROPERTY(int year READ year NOTIFY changed)
    Q_PROPERTY(QString seasonId READ seasonId NOTIFY changed)
    Q_PROPERTY(QString gameModeKey READ gameModeKey NOTIFY changed)
    Q_PROPERTY(QString leagueCode READ leagueCode NOTIFY changed)
    /// The years of the filter's drop-down after "Все годы": this year down to 2020.
    Q_PROPERTY(QList<int> years READ years CONSTANT)

public:
    enum class State { Loading, Failed, Empty, Ready };
    Q_ENUM(State)

    explicit RatingHub(QObject* parent = nullptr);

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] int tournamentCount() const { return m_tournamentCount; }
    [[nodiscard]] int winCount() const { return m_winCount; }
    [[nodiscard]] const QString& scoreSum() const { return m_scoreSum; }
    [[nodiscard]] TextRows* ratingChips() { return &m_ratingChips; }
    [[nodiscard]] HistoryCardRows* history() { return &m_history; }
    [[nodiscard]] bool filteredOut() const { return m_state == State::Ready && m_tournamentCount == 0; }
    [[nodiscard]] int activeFilterCount() const;
    [[nodiscard]] QString filterButtonText() const;
    [[nodiscard]] int year() const { return m_filters.year.value_or(0); }
    [[nodiscard]] const QString& seasonId() const { return m_filters.seasonId; }
    [[nodiscard]] const QString& gameModeKey() const { return m_filters.gameModeKey; }
    [[nodiscard]] const QString& leagueCode() const { return m_filters.leagueCode; }
    [[nodiscard]] QList<int> years() const;

    // Loads again ("Повторить").
    Q_INVOKABLE void load();
    // The filter editor's "Применить": year 0 for all years; texts are trimmed.
    Q_INVOKABLE void applyFilters(int year, const QString& seasonId, const QString& gameModeKey,
                                  const QString& leagueCode);
    // "Сбросить".
    Q_INVOKABLE void resetFilters();

Q_SIGNALS:
    void changed();

protected:
    void begin() override { load(); }

private:
    QCoro::Task<> runLoad(int generation);
    void show(const QJsonArray& history, const QJsonArray& summary);

    State m_state = State::Loading;
    HistoryFilters m_filters;
    int m_generation = 0;
    int m_tournamentCount = 0;
    int m_winCount = 0;
    QString m_scoreSum;
    TextRows m_ratingChips;
    HistoryCardRows m_history;
};

} // namespace velmarisa
