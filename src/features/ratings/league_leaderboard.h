#pragma once

#include "ranking_rows.h"
#include "rating_screen.h"

namespace velmarisa {

// The rating table of one league: the league's card, the player's own result when there is one, and the
// rows in the order received.
class LeagueLeaderboard : public velmarisa::RatingScreen {
    Q_OBJECT
    QML_ELEMENT
    /// The league whose table is shown.
    Q_PROPERTY(QString leagueCode READ leagueCode WRITE setLeagueCode NOTIFY configured)
    /// The league's name, the page's title.
    Q_PROPERTY(QString leagueName READ leagueName WRITE setLeagueName NOTIFY configured)
    /// The league's picture; empty for the outlined hexagon.
    Q_PROPERTY(QString badgeAsset READ badgeAsset NOTIFY configured)
    /// Loading (no answer to the latest load yet), Failed or Ready.
    Q_PROPERTY(LoadState loadState READ loadState NOTIFY changed)
    /// The answer has a non-empty "me": the own-result card is shown.
    Q_PROPERTY(bool hasOwnResult READ hasOwnResult NOTIFY changed)
    /// The player's place in the league, or "—".
    Q_PROPERTY(QString ownPlace READ ownPlace NOTIFY changed)
    /// "Ваш результат: N баллов".
    Q_PROPERTY(QString ownResult READ ownResult NOTIFY changed)
    /// The table's rows.
    Q_PROPERTY(QAbstractListModel* rows READ rows CONSTANT)

public:
    enum class LoadState { Loading, Failed, Ready };
    Q_ENUM(LoadState)

    explicit LeagueLeaderboard(QObject* parent = nullptr) : RatingScreen(parent) {}

    [[nodiscard]] const QString& leagueCode() const { return m_leagueCode; }
    void setLeagueCode(const QString& code);
    [[nodiscard]] const QString& leagueName() const { return m_leagueName; }
    void setLeagueName(const QString& name);
    [[nodiscard]] QString badgeAsset() const;
    [[nodiscard]] LoadState loadState() const { return m_loadState; }
    [[nodiscard]] bool hasOwnResult() const;
    [[nodiscard]] QString ownPlace() const;
    [[nodiscard]] QString ownResult() const;
    [[nodiscard]] RankingRows* rows() { return &m_rows; }

    // Loads the table again (the refresh action and "Повторить").
    Q_INVOKABLE void load();

Q_SIGNALS:
    void configured();
    void changed();

protected:
    void begin() override { load(); }

private:
    QCoro::Task<> runLoad(int generation);

    QString m_leagueCode;
    QString m_leagueName;
    LoadState m_loadState = LoadState::Loading;
    QJsonObject m_answer;
    RankingRows m_rows;
    int m_generation = 0;
};

} // namespace velmarisa
