#pragma once

#include "security_rows.h"
#include "session/session_context.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace velmarisa {

class AuthApi;
class ProductRepository;

// "Безопасность": the sign-in addresses and providers, the private identifiers of an account without
// e-mail, the signed-in devices with the ending of one or all other sessions, and the password change.
// A load asks for the sessions, the profile and the access settings together and fails when any of them
// does; it runs when the screen opens and after every successful change, and while it runs the previous
// content stays.
class K4SecurityScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    /// The signed-in session.
    Q_PROPERTY(velmarisa::SessionContext* session READ session WRITE setSession REQUIRED)
    /// Loading (before the first answer), Failed or Ready.
    Q_PROPERTY(State state READ state NOTIFY changed)
    /// The sign-in addresses with their confirmation.
    Q_PROPERTY(QAbstractListModel* emails READ emails CONSTANT)
    /// At least one sign-in address exists.
    Q_PROPERTY(bool hasEmail READ hasEmail NOTIFY changed)
    /// "Изменить почту" with an address, "Добавить почту" without one.
    Q_PROPERTY(QString emailActionText READ emailActionText NOTIFY changed)
    /// "Подключено: Google, Apple"; empty without providers.
    Q_PROPERTY(QString providersText READ providersText NOTIFY changed)
    /// The private identifiers; shown only when there is no sign-in address.
    Q_PROPERTY(QAbstractListModel* identifiers READ identifiers CONSTANT)
    /// The identifiers' card is shown: no sign-in address, and at least one identifier.
    Q_PROPERTY(bool showIdentifiers READ showIdentifiers NOTIFY changed)
    /// The signed-in devices in the service's order.
    Q_PROPERTY(QAbstractListModel* sessions READ sessions CONSTANT)
    /// The account has a password: the change form shows, else the offer to set one.
    Q_PROPERTY(bool hasPassword READ hasPassword NOTIFY changed)
    /// The password fields, as typed.
    Q_PROPERTY(QString currentPassword READ currentPassword WRITE setCurrentPassword NOTIFY changed)
    Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY changed)
    /// A password change is running.
    Q_PROPERTY(bool passwordBusy READ passwordBusy NOTIFY changed)
    /// A session command is running.
    Q_PROPERTY(bool sessionsBusy READ sessionsBusy NOTIFY changed)
    /// A message shown for four seconds; empty when none.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)

public:
    enum class State { Loading, Failed, Ready };
    Q_ENUM(State)

    explicit K4SecurityScreenState(QObject* parent = nullptr);
    ~K4SecurityScreenState() override;

    [[nodiscard]] SessionContext* session() const { return m_session; }
    void setSession(SessionContext* session);
    void setNoticeMs(int milliseconds) { m_noticeTimer.setInterval(milliseconds); }

    void classBegin() override {}
    // The first load; tests that build the model without QML call load() themselves.
    void componentComplete() override { load(); }

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] EmailRows* emails() { return &m_emails; }
    [[nodiscard]] bool hasEmail() const { return m_emails.rowCount() > 0; }
    [[nodiscard]] QString emailActionText() const;
    [[nodiscard]] const QString& providersText() const { return m_providersText; }
    [[nodiscard]] IdentifierRows* identifiers() { return &m_identifiers; }
    [[nodiscard]] bool showIdentifiers() const { return !hasEmail() && m_identifiers.rowCount() > 0; }
    [[nodiscard]] SessionRows* sessions() { return &m_sessions; }
    [[nodiscard]] bool hasPassword() const { return m_hasPassword; }
    [[nodiscard]] const QString& currentPassword() const { return m_currentPassword; }
    void setCurrentPassword(const QString& text);
    [[nodiscard]] const QString& newPassword() const { return m_newPassword; }
    void setNewPassword(const QString& text);
    [[nodiscard]] bool passwordBusy() const { return m_passwordBusy; }
    [[nodiscard]] bool sessionsBusy() const { return m_sessionsBusy; }
    [[nodiscard]] const QString& notice() const { return m_notice; }

    // The load; "Повторить".
    Q_INVOKABLE void load();
    // Ends one other session; ignored while a session command runs.
    Q_INVOKABLE void endSession(const QString& sessionId);
    // "Завершить другие сессии"; ignored while a session command runs.
    Q_INVOKABLE void endOtherSessions();
    // "Изменить пароль": the fields go as typed.
    Q_INVOKABLE void changePassword();
    // The access dialog confirmed its change (`emailMode`: the address, else a new password).
    Q_INVOKABLE void accessChanged(bool emailMode);

Q_SIGNALS:
    void changed();
    void noticeChanged();

private:
    [[nodiscard]] QCoro::Task<> runLoad(int generation);
    [[nodiscard]] QCoro::Task<> runSessionCommand(std::optional<QString> sessionId);
    [[nodiscard]] QCoro::Task<> runPasswordChange(QString currentPassword, QString newPassword);
    void showNotice(const QString& text);

    QPointer<SessionContext> m_session;
    std::shared_ptr<AuthApi> m_auth;
    std::shared_ptr<ProductRepository> m_products;
    State m_state = State::Loading;
    int m_generation = 0;
    EmailRows m_emails;
    IdentifierRows m_identifiers;
    SessionRows m_sessions;
    QString m_providersText;
    bool m_hasPassword = false;
    QString m_currentPassword;
    QString m_newPassword;
    bool m_passwordBusy = false;
    bool m_sessionsBusy = false;
    QString m_notice;
    QTimer m_noticeTimer;
};

} // namespace velmarisa
