#pragma once

#include "features/family/family_model.h"

#include <QJsonObject>
#include <QtQml/qqmlparserstatus.h>

#include <optional>

namespace velmarisa {

// "Разрешение на участие": the guardian's own permission for the child to take part in tournaments, with
// the separate permission to publish the child's own photo; another guardian's permission is not touched.
// A change keeps its body, with its request id, until the service has answered it, so pressing the same
// action again with the boxes unchanged resends the same request.
class GuardianPermissionScreenState : public FamilyModel, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    /// The child's display name, as the child screen gave it.
    Q_PROPERTY(QString childName READ childName WRITE setChildName NOTIFY configured)
    /// Loading (before the first answer and on "Повторить" after a failure), Failed or Ready.
    Q_PROPERTY(State state READ state NOTIFY changed)
    /// Some guardian's permission makes the child eligible: verified-user icon, else a shield.
    Q_PROPERTY(bool eligible READ eligible NOTIFY changed)
    /// This guardian's own permission is in force.
    Q_PROPERTY(bool own READ own NOTIFY changed)
    /// "Ваше разрешение действует" or "Вы ещё не разрешили участие", and the line under it.
    Q_PROPERTY(QString headline READ headline NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    /// The service's policy text.
    Q_PROPERTY(QString policyText READ policyText NOTIFY changed)
    /// The boxes and the grant action are shown.
    Q_PROPERTY(bool canGrant READ canGrant NOTIFY changed)
    /// Why the guardian cannot grant; empty when the boxes are shown.
    Q_PROPERTY(QString refusal READ refusal NOTIFY changed)
    /// "Я родитель или законный представитель и подтверждаю текст выше".
    Q_PROPERTY(bool confirmed READ confirmed WRITE setConfirmed NOTIFY changed)
    /// "Отдельно разрешаю публикацию личного фото".
    Q_PROPERTY(bool allowPublicPhoto READ allowPublicPhoto WRITE setAllowPublicPhoto NOTIFY changed)
    /// A change is being sent.
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    /// "Сохраняем…", "Обновить своё разрешение" or "Разрешить участие".
    Q_PROPERTY(QString grantText READ grantText NOTIFY changed)
    Q_PROPERTY(bool canSendGrant READ canSendGrant NOTIFY changed)
    /// "Отозвать своё разрешение" is shown.
    Q_PROPERTY(bool canRevoke READ canRevoke NOTIFY changed)

public:
    enum class State { Loading, Failed, Ready };
    Q_ENUM(State)

    explicit GuardianPermissionScreenState(QObject* parent = nullptr);

    [[nodiscard]] const QString& childName() const { return m_childName; }
    void setChildName(const QString& name);
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] bool eligible() const;
    [[nodiscard]] bool own() const;
    [[nodiscard]] QString headline() const;
    [[nodiscard]] QString detail() const;
    [[nodiscard]] QString policyText() const;
    [[nodiscard]] bool canGrant() const;
    [[nodiscard]] QString refusal() const;
    [[nodiscard]] bool confirmed() const { return m_confirmed; }
    void setConfirmed(bool confirmed);
    [[nodiscard]] bool allowPublicPhoto() const { return m_allowPublicPhoto; }
    void setAllowPublicPhoto(bool allow);
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] QString grantText() const;
    [[nodiscard]] bool canSendGrant() const { return !m_busy && m_confirmed && canGrant(); }
    [[nodiscard]] bool canRevoke() const;
    [[nodiscard]] const std::optional<QJsonObject>& pendingDecision() const { return m_pendingDecision; }

    void classBegin() override {}
    void componentComplete() override { load(); }

    // Loads the permission; "Обновить сведения" and "Повторить".
    Q_INVOKABLE void load();
    // The main action; ignored while busy or unconfirmed.
    Q_INVOKABLE void grant();
    // "Отозвать" in the confirmation; ignored while busy.
    Q_INVOKABLE void revoke();

Q_SIGNALS:
    void changed();

private:
    [[nodiscard]] bool flag(const char* object, const char* key) const;
    void send(const QString& action);
    void setAnswer(const QJsonObject& answer);
    [[nodiscard]] QCoro::Task<> runLoad(int generation);
    [[nodiscard]] QCoro::Task<> runChange(QString action, QJsonObject body);

    QString m_childName;
    State m_state = State::Loading;
    QJsonObject m_answer;
    bool m_busy = false;
    bool m_confirmed = false;
    bool m_allowPublicPhoto = false;
    QString m_pendingAction;
    std::optional<QJsonObject> m_pendingDecision;
    int m_generation = 0;
};

} // namespace velmarisa
