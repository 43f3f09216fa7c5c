#pragma once

#include "features/family/family_model.h"
#include "features/family/form_request_id.h"

namespace velmarisa {

// "Детский аккаунт": the form that creates a separate child account with the child's own e-mail and
// password. The input is checked before anything is sent; a failed creation keeps the input and its
// request id, so "Создать" again is the same request to the service.
class CreateChildDialogState : public FamilyModel {
    Q_OBJECT
    QML_ELEMENT
    /// The fields as typed.
    Q_PROPERTY(QString childName READ childName WRITE setChildName NOTIFY changed)
    Q_PROPERTY(QString city READ city WRITE setCity NOTIFY changed)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
    /// "ГГГГ-ММ-ДД", written by the date picker.
    Q_PROPERTY(QString birthDate READ birthDate WRITE setBirthDate NOTIFY changed)
    /// The creation is being sent: fields, buttons and the back action are disabled.
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    /// The error line; empty when none.
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    using FamilyModel::FamilyModel;

    [[nodiscard]] const QString& childName() const { return m_childName; }
    void setChildName(const QString& value) { set(m_childName, value); }
    [[nodiscard]] const QString& city() const { return m_city; }
    void setCity(const QString& value) { set(m_city, value); }
    [[nodiscard]] const QString& email() const { return m_email; }
    void setEmail(const QString& value) { set(m_email, value); }
    [[nodiscard]] const QString& password() const { return m_password; }
    void setPassword(const QString& value) { set(m_password, value); }
    [[nodiscard]] const QString& birthDate() const { return m_birthDate; }
    void setBirthDate(const QString& value) { set(m_birthDate, value); }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] const QString& error() const { return m_error; }

    // The date the picker returned (month 1..12), written as the field shows it.
    Q_INVOKABLE void pickBirthDate(int year, int month, int day);
    // "Создать"; ignored while busy.
    Q_INVOKABLE void submit();

    // The first thing wrong with the input, or empty when it may be sent.
    [[nodiscard]] QString inputProblem() const;
    // At least 12 characters with a lower-case and an upper-case letter (Latin or Cyrillic) and a digit.
    [[nodiscard]] static bool strongPassword(const QString& password);
    // No blanks, one at sign with something before it, and a full stop inside the part after it.
    [[nodiscard]] static bool emailAddress(const QString& text);

Q_SIGNALS:
    void changed();
    // The child account exists: the dialog closes with its id.
    void created(const QString& childId);

private:
    void set(QString& field, const QString& value);
    [[nodiscard]] QCoro::Task<> runCreate(NewChild child);

    QString m_childName;
    QString m_city;
    QString m_email;
    QString m_password;
    QString m_birthDate;
    bool m_busy = false;
    QString m_error;
    FormRequestId m_requestId;
};

} // namespace velmarisa
