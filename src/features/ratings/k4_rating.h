#pragma once

#include "ranking_rows.h"
#include "rating_screen.h"

#include <optional>

namespace velmarisa {

// The shell's "Рейтинг" section: the leaderboard of the chosen scope, "Общий" or "Лиги". Its first load
// decides the default scope once: the age league's table when age leagues are on. While a reload runs the
// previous table or error stays until the new answer arrives.
class K4Rating : public velmarisa::RatingScreen {
    Q_OBJECT
    QML_ELEMENT
    /// The selected tab: GLOBAL or LEAGUE.
    Q_PROPERTY(QString scope READ scope NOTIFY changed)
    /// Loading (before the first answer), Failed or Ready.
    Q_PROPERTY(State state READ state NOTIFY changed)
    /// The leaderboard's rows.
    Q_PROPERTY(QAbstractListModel* rows READ rows CONSTANT)
    /// The leaderboard has the player's own entry.
    Q_PROPERTY(bool hasOwnEntry READ hasOwnEntry NOTIFY changed)
    /// The player's place, "—" when absent.
    Q_PROPERTY(QString ownPlace READ ownPlace NOTIFY changed)
    /// The player's total, "0" when absent.
    Q_PROPERTY(QString ownTotal READ ownTotal NOTIFY changed)

public:
    enum class State { Loading, Failed, Ready };
    Q_ENUM(State)

    explicit K4Rating(QObject* parent = nullptr);

    [[nodiscard]] const QString& scope() const { return m_scope; }
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] RankingRows* rows() { return &m_rows; }
    [[nodiscard]] bool hasOwnEntry() const { return !m_own.isEmpty(); }
    [[nodiscard]] QString ownPlace() const;
    [[nodiscard]] QString ownTotal() const;
    // The scope key of the last leaderboard asked for; empty when none was.
    [[nodiscard]] const QString& scopeKey() const { return m_scopeKey; }

    // "Повторить".
    Q_INVOKABLE void load();
    // A tab: SEASON opens the seasons and keeps the scope; GLOBAL or LEAGUE becomes the scope and loads.
    Q_INVOKABLE void selectTab(const QString& key);

Q_SIGNALS:
    void changed();
    void seasonsRequested();

protected:
    void begin() override { load(); }

private:
    QCoro::Task<> runLoad(int generation);

    QString m_scope = QStringLiteral("GLOBAL");
    bool m_defaultDecided = false;
    std::optional<QString> m_ageLeagueCode;
    State m_state = State::Loading;
    int m_generation = 0;
    QString m_scopeKey;
    RankingRows m_rows;
    QJsonObject m_own;
};

} // namespace velmarisa
