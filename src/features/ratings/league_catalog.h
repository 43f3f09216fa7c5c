#pragma once

#include "league_cards.h"
#include "rating_screen.h"

#include <QJsonObject>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <functional>

namespace velmarisa {

// The screen "Лиги": the age leagues when the service runs them, else the standard and special leagues with
// applications to the special ones and their withdrawal. After every successful change the whole catalogue
// loads again; nothing is patched locally.
class LeagueCatalog : public velmarisa::RatingScreen {
    Q_OBJECT
    QML_ELEMENT
    /// Loading (no answer yet), Failed (the latest load failed) or Ready.
    Q_PROPERTY(LoadState loadState READ loadState NOTIFY changed)
    /// A load is running while an answer is shown (pull-down, or after a change).
    Q_PROPERTY(bool reloading READ reloading NOTIFY changed)
    /// The service runs age leagues: the view shows OfficialLeaguesView with ageAnswer.
    Q_PROPERTY(bool ageRegime READ ageRegime NOTIFY changed)
    /// The age-league answer when ageRegime is set, else an empty object.
    Q_PROPERTY(QJsonObject ageAnswer READ ageAnswer NOTIFY changed)
    /// "Ваш рейтинг — N" for the standard regime's rating card.
    Q_PROPERTY(QString ratingLine READ ratingLine NOTIFY changed)
    /// The STANDARD leagues, in the order received.
    Q_PROPERTY(QAbstractListModel* standardLeagues READ standardLeagues CONSTANT)
    /// The SPECIAL leagues, in the order received; when empty the view says there are none.
    Q_PROPERTY(QAbstractListModel* specialLeagues READ specialLeagues CONSTANT)
    /// There is at least one SPECIAL league.
    Q_PROPERTY(bool hasSpecialLeagues READ hasSpecialLeagues NOTIFY changed)
    /// The code of the league whose application or withdrawal is being sent; empty when none.
    Q_PROPERTY(QString busyCode READ busyCode NOTIFY changed)
    /// A failed application or withdrawal, shown for four seconds; empty when none.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    /// The longest application comment.
    Q_PROPERTY(int commentLimit READ commentLimit CONSTANT)

public:
    enum class LoadState { Loading, Failed, Ready };
    Q_ENUM(LoadState)

    explicit LeagueCatalog(QObject* parent = nullptr);

    [[nodiscard]] LoadState loadState() const { return m_loadState; }
    [[nodiscard]] bool reloading() const { return m_reloading; }
    [[nodiscard]] bool ageRegime() const;
    [[nodiscard]] QJsonObject ageAnswer() const { return ageRegime() ? m_answer : QJsonObject(); }
    [[nodiscard]] QString ratingLine() const;
    [[nodiscard]] LeagueCards* standardLeagues() { return &m_standard; }
    [[nodiscard]] LeagueCards* specialLeagues() { return &m_special; }
    [[nodiscard]] bool hasSpecialLeagues() const { return !m_special.rows().isEmpty(); }
    [[nodiscard]] const QString& busyCode() const { return m_busyCode; }
    [[nodiscard]] const QString& notice() const { return m_notice; }
    [[nodiscard]] static int commentLimit() { return 1000; }
    // Production value by default; tests shorten it.
    void setNoticeMs(int milliseconds) { m_noticeTimer.setInterval(milliseconds); }

    // Loads the catalogue again (pull-down, refresh, "Повторить"); the answer on screen stays until then.
    Q_INVOKABLE void reload();
    // Sends an application to the league with the comment, white space around it removed.
    Q_INVOKABLE void apply(const QString& code, const QString& comment);
    // Withdraws the pending application to the league; no confirmation.
    Q_INVOKABLE void withdraw(const QString& code);
    // The comment as the field may hold it: at most commentLimit characters.
    Q_INVOKABLE [[nodiscard]] QString limitedComment(const QString& text) const;
    // A new load, finished when its answer (or failure) is on screen.
    [[nodiscard]] QCoro::Task<> reloadAndWait();

Q_SIGNALS:
    void changed();
    void noticeChanged();
    // A load has ended, with an answer or a failure.
    void loaded();

protected:
    void begin() override { reload(); }

private:
    QCoro::Task<> runLoad(int generation);
    QCoro::Task<> runChange(QString code, std::function<QCoro::Task<>(QString token)> request,
                            QString failureText);
    void setBusyCode(const QString& code);
    void showNotice(const QString& text);
    void updateRows();

    LoadState m_loadState = LoadState::Loading;
    bool m_reloading = false;
    QJsonObject m_answer;
    LeagueCards m_standard;
    LeagueCards m_special;
    QString m_busyCode;
    QString m_notice;
    QTimer m_noticeTimer;
    int m_generation = 0;
};

} // namespace velmarisa
