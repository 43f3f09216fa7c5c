#pragma once

#include "arena_preferences.h"
#include "features/ratings/award_rows.h"
#include "features/ratings/rating_screen.h"
#include "navigation/page_return.h"

#include <QJsonObject>
#include <QVariantMap>

namespace velmarisa {

// The shell's "Профиль": the player's card, the personal data, the league card, the awards preview and the
// way to every personal screen. The profile load asks for the profile and the age leagues together and
// fails when either does; the awards load is separate and, when it fails, the preview is simply absent.
// Both load when the section is made and again each time it is shown again; the profile alone loads again
// when the editing or settings screen it opened is closed. A later load replaces a pending one, whose late
// answer is dropped; while a reload runs the previous content stays.
class K4ProfileState : public velmarisa::RatingScreen {
    Q_OBJECT
    QML_ELEMENT
    /// Opens the personal screens; the section reloads when the editing or settings screen is closed.
    Q_PROPERTY(velmarisa::Navigator* navigator READ navigator WRITE setNavigator NOTIFY configured)
    /// The application's display preferences, handed to the settings screen; none: nothing follows a save.
    Q_PROPERTY(
        velmarisa::ArenaPreferences* preferences READ preferences WRITE setPreferences NOTIFY configured)
    /// The section is the shell's visible one; becoming visible again reloads.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY configured)
    /// Loading (before the first answer), Failed or Ready.
    Q_PROPERTY(State state READ state NOTIFY changed)
    /// The loaded profile record with "ageLeague" added: the whole age-league answer.
    Q_PROPERTY(QVariantMap profile READ profile NOTIFY changed)
    /// The age league was fixed by an administrator; the editing screen then keeps the birth date.
    Q_PROPERTY(bool ageLeagueLocked READ ageLeagueLocked NOTIFY changed)
    /// The avatar key; empty when there is none.
    Q_PROPERTY(QString avatarKey READ avatarKey NOTIFY changed)
    /// The card's name: the display name, else "Игрок".
    Q_PROPERTY(QString headerName READ headerName NOTIFY changed)
    /// The age league's name, else "Ваш игровой профиль".
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    /// The city; empty when there is none.
    Q_PROPERTY(QString city READ city NOTIFY changed)
    /// The age league's rating, else the profile's, else "—".
    Q_PROPERTY(QString ratingText READ ratingText NOTIFY changed)
    /// Wins, "0" when absent.
    Q_PROPERTY(QString winsText READ winsText NOTIFY changed)
    /// Tournaments played, "0" when absent.
    Q_PROPERTY(QString tournamentsText READ tournamentsText NOTIFY changed)
    /// The data row "Имя": the display name, else "Укажите имя".
    Q_PROPERTY(QString nameRowText READ nameRowText NOTIFY changed)
    /// The data row "Город": the city, else "Укажите город".
    Q_PROPERTY(QString cityRowText READ cityRowText NOTIFY changed)
    /// The data row "Дата рождения": "05.03.2012", else "Укажите дату рождения".
    Q_PROPERTY(QString birthDateText READ birthDateText NOTIFY changed)
    /// The awards of the last awards load, in order; none after a failed one.
    Q_PROPERTY(QAbstractListModel* awards READ awards CONSTANT)

public:
    enum class State { Loading, Failed, Ready };
    Q_ENUM(State)

    explicit K4ProfileState(QObject* parent = nullptr) : RatingScreen(parent) {}

    [[nodiscard]] Navigator* navigator() const { return m_editing.navigator(); }
    void setNavigator(Navigator* navigator);
    [[nodiscard]] ArenaPreferences* preferences() const { return m_preferences; }
    void setPreferences(ArenaPreferences* preferences);
    [[nodiscard]] bool shown() const { return m_shown; }
    void setShown(bool shown);
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] QVariantMap profile() const { return m_profile.toVariantMap(); }
    [[nodiscard]] bool ageLeagueLocked() const { return m_ageLeagueLocked; }
    [[nodiscard]] QString avatarKey() const;
    [[nodiscard]] QString headerName() const;
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] QString city() const;
    [[nodiscard]] QString ratingText() const;
    [[nodiscard]] QString winsText() const;
    [[nodiscard]] QString tournamentsText() const;
    [[nodiscard]] QString nameRowText() const;
    [[nodiscard]] QString cityRowText() const;
    [[nodiscard]] QString birthDateText() const;
    [[nodiscard]] AwardRows* awards() { return &m_awards; }

    // The profile load; "Повторить".
    Q_INVOKABLE void loadProfile();
    Q_INVOKABLE void loadAwards();
    // The editing screen, with the photo choice at once when `choosePhoto`.
    Q_INVOKABLE void openEditing(bool choosePhoto);
    Q_INVOKABLE void openSettings();

Q_SIGNALS:
    void configured();
    void changed();

protected:
    void begin() override;

private:
    QCoro::Task<> runProfileLoad(int generation);
    QCoro::Task<> runAwardsLoad(int generation);
    void editingClosed();
    [[nodiscard]] QJsonObject part(const char* key) const;

    QPointer<ArenaPreferences> m_preferences;
    bool m_shown = false;
    State m_state = State::Loading;
    QJsonObject m_profile;
    bool m_ageLeagueLocked = false;
    int m_profileGeneration = 0;
    int m_awardsGeneration = 0;
    AwardRows m_awards;
    // The editing or settings screen, whose closing reloads the profile.
    PageReturn m_editing{this, [this] { editingClosed(); }};
};

} // namespace velmarisa
