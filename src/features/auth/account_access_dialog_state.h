#pragma once

#include "session/session_context.h"
#include "json/ordered_json.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace velmarisa {

class AuthApi;

// The account access dialog: adds or changes the sign-in e-mail, or gives a password to an account made
// through an external provider. The first step asks the service for a code mailed to the address; the
// second confirms the change with that code (and, for a password, the new password twice). Every press
// of the first step carries a new request id. While a request runs nothing can be typed, pressed or closed.
class AccountAccessDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// The signed-in session.
    Q_PROPERTY(velmarisa::SessionContext* session READ session WRITE setSession REQUIRED)
    /// True: the sign-in e-mail changes; false: a password is set.
    Q_PROPERTY(bool emailMode READ emailMode NOTIFY changed)
    /// The first step asks for the current password.
    Q_PROPERTY(bool asksCurrentPassword READ asksCurrentPassword NOTIFY changed)
    /// The inputs, as typed.
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(QString currentPassword READ currentPassword WRITE setCurrentPassword NOTIFY changed)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
    Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY changed)
    Q_PROPERTY(QString repeatedPassword READ repeatedPassword WRITE setRepeatedPassword NOTIFY changed)
    /// The service has mailed a code: the second step shows.
    Q_PROPERTY(bool codeStep READ codeStep NOTIFY changed)
    /// "Почта для входа" or "Задать пароль".
    Q_PROPERTY(QString title READ title NOTIFY changed)
    /// What the step asks for.
    Q_PROPERTY(QString text READ text NOTIFY changed)
    /// "Получить код", "Подтвердить", or "Проверяем…" while busy.
    Q_PROPERTY(QString primaryLabel READ primaryLabel NOTIFY changed)
    /// The message under the inputs; empty when none.
    Q_PROPERTY(QString error READ error NOTIFY changed)
    /// A request runs: every input and button is disabled and the dialog cannot be closed.
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
    explicit AccountAccessDialogState(QObject* parent = nullptr);
    ~AccountAccessDialogState() override;

    [[nodiscard]] SessionContext* session() const { return m_session; }
    void setSession(SessionContext* session);

    [[nodiscard]] bool emailMode() const { return m_emailMode; }
    [[nodiscard]] bool asksCurrentPassword() const { return m_asksCurrentPassword; }
    [[nodiscard]] const QString& email() const { return m_email; }
    void setEmail(const QString& text) { setInput(m_email, text); }
    [[nodiscard]] const QString& currentPassword() const { return m_currentPassword; }
    void setCurrentPassword(const QString& text) { setInput(m_currentPassword, text); }
    [[nodiscard]] const QString& code() const { return m_code; }
    void setCode(const QString& text) { setInput(m_code, text); }
    [[nodiscard]] const QString& newPassword() const { return m_newPassword; }
    void setNewPassword(const QString& text) { setInput(m_newPassword, text); }
    [[nodiscard]] const QString& repeatedPassword() const { return m_repeatedPassword; }
    void setRepeatedPassword(const QString& text) { setInput(m_repeatedPassword, text); }
    [[nodiscard]] bool codeStep() const { return !m_actionToken.isEmpty(); }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString text() const;
    [[nodiscard]] QString primaryLabel() const;
    [[nodiscard]] const QString& error() const { return m_error; }
    [[nodiscard]] bool busy() const { return m_busy; }

    // The text a refusal with this code shows; any other failure counts as an empty code.
    [[nodiscard]] static QString failureText(const QString& code);
    // A new password that the service's policy accepts and that equals its repetition.
    [[nodiscard]] static bool acceptablePassword(const QString& password, const QString& repeated);

    // Starts afresh at the first step, for an e-mail change or a new password. Nothing while busy.
    Q_INVOKABLE void begin(bool emailMode, bool asksCurrentPassword);
    // "Получить код" or "Подтвердить"; ignored while busy.
    Q_INVOKABLE void submit();

Q_SIGNALS:
    void changed();
    // The change was confirmed: the dialog closes with this result.
    void confirmed(bool emailMode);

private:
    void setInput(QString& input, const QString& text);
    [[nodiscard]] json::OrderedFields startBody() const;
    [[nodiscard]] json::OrderedFields confirmBody() const;
    [[nodiscard]] QCoro::Task<> runStart();
    [[nodiscard]] QCoro::Task<> runConfirm();

    QPointer<SessionContext> m_session;
    std::shared_ptr<AuthApi> m_auth;
    bool m_emailMode = true;
    bool m_asksCurrentPassword = false;
    QString m_email;
    QString m_currentPassword;
    QString m_code;
    QString m_newPassword;
    QString m_repeatedPassword;
    QString m_actionToken;
    QString m_destinationHint;
    QString m_error;
    bool m_busy = false;
};

} // namespace velmarisa
