#pragma once

#include "league_age_rows.h"
#include "league_catalog.h"
#include "rating_screen.h"

#include <QJsonObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace velmarisa {

// The age leagues inside the catalogue: the player's league, every age league and the move to another.
// It shows the catalogue's age-league answer and, after a choice, has the whole catalogue load again.
class OfficialLeagues : public velmarisa::RatingScreen {
    Q_OBJECT
    QML_ELEMENT
    /// The catalogue whose age-league answer is shown and which loads again after a choice.
    Q_PROPERTY(velmarisa::LeagueCatalog* catalog READ catalog WRITE setCatalog NOTIFY catalogChanged)
    /// Every listed age league, in order.
    Q_PROPERTY(QAbstractListModel* leagues READ leagues CONSTANT)
    /// The picture of the player's current league; empty for the outlined hexagon.
    Q_PROPERTY(QString currentBadgeAsset READ currentBadgeAsset NOTIFY changed)
    /// The current league's name, or "Сначала заполните профиль" when none of the listed matches.
    Q_PROPERTY(QString currentName READ currentName NOTIFY changed)
    /// "N рейтинговых баллов" of the current league.
    Q_PROPERTY(QString currentRating READ currentRating NOTIFY changed)
    /// The age group the profile gives, or the request to complete the profile.
    Q_PROPERTY(QString groupLine READ groupLine NOTIFY changed)
    /// The note that an administrator fixed the league; empty when not fixed.
    Q_PROPERTY(QString lockedLine READ lockedLine NOTIFY changed)
    /// The failed choice's line, in red under "Все лиги"; empty when none.
    Q_PROPERTY(QString errorLine READ errorLine NOTIFY changed)
    /// A choice is being sent; every choice button is disabled.
    Q_PROPERTY(bool choosing READ choosing NOTIFY changed)

public:
    explicit OfficialLeagues(QObject* parent = nullptr) : RatingScreen(parent) {}

    [[nodiscard]] LeagueCatalog* catalog() const { return m_catalog; }
    void setCatalog(LeagueCatalog* catalog);
    // The age-league answer shown, and how the whole catalogue loads again; setCatalog sets both.
    void setAnswer(const QJsonObject& answer);
    void setReload(std::function<QCoro::Task<>()> reload) { m_reload = std::move(reload); }

    [[nodiscard]] AgeLeagueRows* leagues() { return &m_rows; }
    [[nodiscard]] QString currentBadgeAsset() const;
    [[nodiscard]] QString currentName() const;
    [[nodiscard]] QString currentRating() const;
    [[nodiscard]] QString groupLine() const;
    [[nodiscard]] QString lockedLine() const;
    [[nodiscard]] const QString& errorLine() const { return m_errorLine; }
    [[nodiscard]] bool choosing() const { return m_choosing.has_value(); }

    // The player asks to move to the league: the view confirms with `title` first. Nothing while a choice
    // runs.
    Q_INVOKABLE void requestChoice(const QString& code);
    // The confirmed move: sends it, then waits for the catalogue to load again.
    Q_INVOKABLE void choose(const QString& code);
    // Pull-down: the whole catalogue loads again.
    Q_INVOKABLE void reload();

Q_SIGNALS:
    void catalogChanged();
    void changed();
    // Ask the player "Перейти в NAME?" before choose(code).
    void confirmationRequested(const QString& code, const QString& title);

protected:
    void begin() override {}

private:
    QCoro::Task<> runChoice(QString code);
    void updateRows();
    [[nodiscard]] QJsonObject current() const;
    [[nodiscard]] QJsonObject listedLeague(const QJsonValue& code) const;

    QPointer<LeagueCatalog> m_catalog;
    QJsonObject m_answer;
    std::function<QCoro::Task<>()> m_reload;
    AgeLeagueRows m_rows;
    std::optional<QString> m_choosing;
    QString m_errorLine;
};

} // namespace velmarisa
