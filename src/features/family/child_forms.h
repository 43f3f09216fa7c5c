#pragma once

#include "features/family/family_model.h"
#include "features/family/form_request_id.h"

#include <QJsonObject>

namespace velmarisa {

// "Подтвердите почту ребёнка": the six-digit code mailed to the child's address for one challenge.
class ChildContactDialogState : public FamilyModel {
    Q_OBJECT
    QML_ELEMENT
    /// The challenge the code answers.
    Q_PROPERTY(QString challengeId READ challengeId WRITE setChallengeId NOTIFY changed)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
    /// The code is being checked: buttons and the back action are disabled.
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    /// The error line; empty when none.
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    using FamilyModel::FamilyModel;

    [[nodiscard]] const QString& challengeId() const { return m_challengeId; }
    void setChallengeId(const QString& id);
    [[nodiscard]] const QString& code() const { return m_code; }
    void setCode(const QString& code);
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] const QString& error() const { return m_error; }

    // "Подтвердить"; ignored while busy.
    Q_INVOKABLE void confirm();

Q_SIGNALS:
    void changed();
    // The address is confirmed: the dialog closes.
    void confirmed();

private:
    [[nodiscard]] QCoro::Task<> runConfirm(QString code);

    QString m_challengeId;
    QString m_code;
    bool m_busy = false;
    QString m_error;
};

// "Анкета ребёнка": the child's first name, last name and city, saved against the revision of the record
// the edit started from.
class EditChildDialogState : public FamilyModel {
    Q_OBJECT
    QML_ELEMENT
    /// The record the edit starts from; fills the fields.
    Q_PROPERTY(QJsonObject overview READ overview WRITE setOverview NOTIFY changed)
    Q_PROPERTY(QString firstName READ firstName WRITE setFirstName NOTIFY changed)
    Q_PROPERTY(QString lastName READ lastName WRITE setLastName NOTIFY changed)
    Q_PROPERTY(QString city READ city WRITE setCity NOTIFY changed)
    /// The edit is being saved: fields, buttons and the back action are disabled.
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    /// The error line; empty when none.
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    using FamilyModel::FamilyModel;

    [[nodiscard]] const QJsonObject& overview() const { return m_overview; }
    void setOverview(const QJsonObject& overview);
    [[nodiscard]] const QString& firstName() const { return m_firstName; }
    void setFirstName(const QString& value) { set(m_firstName, value); }
    [[nodiscard]] const QString& lastName() const { return m_lastName; }
    void setLastName(const QString& value) { set(m_lastName, value); }
    [[nodiscard]] const QString& city() const { return m_city; }
    void setCity(const QString& value) { set(m_city, value); }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] const QString& error() const { return m_error; }

    // "Сохранить"; ignored while busy.
    Q_INVOKABLE void save();

Q_SIGNALS:
    void changed();
    // The record is saved: the dialog closes.
    void saved();

private:
    void set(QString& field, const QString& value);
    [[nodiscard]] QCoro::Task<> runSave(QJsonObject body);

    QJsonObject m_overview;
    QString m_firstName;
    QString m_lastName;
    QString m_city;
    bool m_busy = false;
    QString m_error;
    FormRequestId m_requestId;
};

} // namespace velmarisa
