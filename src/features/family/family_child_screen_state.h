#pragma once

#include "features/family/family_model.h"
#include "navigation/page_return.h"

#include <QJsonObject>
#include <QVariantMap>
#include <QtQml/qqmlparserstatus.h>

namespace velmarisa {

// "Профиль ребёнка": one child's record, what it still needs for tournaments, the e-mail confirmation,
// the ways to the child's permission, identity and history, and the unlinking. The record loads when the
// screen opens, on a pull and after the edit, the e-mail check and the permission screen; while it
// reloads the previous content stays.
class FamilyChildScreenState : public velmarisa::FamilyModel, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    /// Opens the child's permission, identity and history, and closes this screen after unlinking.
    Q_PROPERTY(velmarisa::Navigator* navigator READ navigator WRITE setNavigator NOTIFY configured)
    /// Loading (before the first answer), Failed or Ready.
    Q_PROPERTY(State state READ state NOTIFY changed)
    /// The sentence of a failed load.
    Q_PROPERTY(QString failureText READ failureText NOTIFY changed)
    /// The record as the service sent it, for the edit dialog.
    Q_PROPERTY(QVariantMap overview READ overviewMap NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    /// "Город: Казань", "Дата рождения: 2013-09-01", the league's public name.
    Q_PROPERTY(QString cityLine READ cityLine NOTIFY changed)
    Q_PROPERTY(QString birthLine READ birthLine NOTIFY changed)
    Q_PROPERTY(QString leagueLine READ leagueLine NOTIFY changed)
    /// The conditions of taking part: whether each holds and its line.
    Q_PROPERTY(bool profileComplete READ profileComplete NOTIFY changed)
    Q_PROPERTY(QString profileStatus READ profileStatus NOTIFY changed)
    Q_PROPERTY(bool contactVerified READ contactVerified NOTIFY changed)
    Q_PROPERTY(QString contactStatus READ contactStatus NOTIFY changed)
    Q_PROPERTY(bool permissionAllowed READ permissionAllowed NOTIFY changed)
    Q_PROPERTY(QString permissionStatus READ permissionStatus NOTIFY changed)
    Q_PROPERTY(bool accountActive READ accountActive NOTIFY changed)
    Q_PROPERTY(QString accountStatus READ accountStatus NOTIFY changed)
    /// A command of this screen is running.
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    /// "Подтвердить почту ребёнка", or "Отправляем…" while busy.
    Q_PROPERTY(QString contactActionText READ contactActionText NOTIFY changed)

public:
    enum class State { Loading, Failed, Ready };
    Q_ENUM(State)

    explicit FamilyChildScreenState(QObject* parent = nullptr);

    [[nodiscard]] Navigator* navigator() const { return m_permissionPage.navigator(); }
    void setNavigator(Navigator* navigator);
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] QString failureText() const;
    [[nodiscard]] const QJsonObject& overview() const { return m_overview; }
    [[nodiscard]] QVariantMap overviewMap() const { return m_overview.toVariantMap(); }
    [[nodiscard]] QString displayName() const;
    [[nodiscard]] QString cityLine() const;
    [[nodiscard]] QString birthLine() const;
    [[nodiscard]] QString leagueLine() const;
    [[nodiscard]] bool profileComplete() const { return isTrue("profileComplete"); }
    [[nodiscard]] QString profileStatus() const;
    [[nodiscard]] bool contactVerified() const { return isTrue("contactVerified"); }
    [[nodiscard]] QString contactStatus() const;
    [[nodiscard]] bool permissionAllowed() const;
    [[nodiscard]] QString permissionStatus() const;
    [[nodiscard]] bool accountActive() const;
    [[nodiscard]] QString accountStatus() const;
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] QString contactActionText() const;

    void classBegin() override {}
    void componentComplete() override { load(); }

    // Loads the record; a later load replaces a running one. Also "Повторить", the pull, and what the
    // edit and contact dialogs call when they close.
    Q_INVOKABLE void load();
    // "Подтвердить почту ребёнка"; ignored while busy.
    Q_INVOKABLE void startContact();
    // "Отключить" in the confirmation; ignored while busy. On success the screen closes.
    Q_INVOKABLE void unlink();
    // "Участие и публикация фото": the permission screen, and the record again once it closes.
    Q_INVOKABLE void openPermission();
    // "Имя и город ребёнка в турнирах".
    Q_INVOKABLE void openIdentity();
    // "История турниров ребёнка".
    Q_INVOKABLE void openHistory();

Q_SIGNALS:
    void changed();
    // The code was mailed: the code dialog opens for this challenge.
    void contactChallenge(const QString& challengeId);

private:
    [[nodiscard]] bool isTrue(const char* key) const;
    [[nodiscard]] QCoro::Task<> runLoad(int generation);
    [[nodiscard]] QCoro::Task<> runContact();
    [[nodiscard]] QCoro::Task<> runUnlink();

    State m_state = State::Loading;
    QString m_failureCode;
    QJsonObject m_overview;
    bool m_busy = false;
    int m_generation = 0;
    PageReturn m_permissionPage{this, [this] { load(); }};
};

} // namespace velmarisa
