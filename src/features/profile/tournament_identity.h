#pragma once

#include "session/session_context.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace velmarisa {

class ProductRepository;

// The one-time confirmation that the player's name and city, or those of a guardian's child, may be shown in
// tournaments, and its withdrawal. A decision keeps its body, with its request id, until the service has
// answered it: after a lost answer or a refusal "Подтвердить" sends the same body again without a new tick.
// Only a refusal saying that the data changed drops it, and the player must tick the box anew.
class TournamentIdentity : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    /// The signed-in session: tokens and the HTTP client of the requests.
    Q_PROPERTY(velmarisa::SessionContext* session READ session WRITE setSession NOTIFY configured REQUIRED)
    /// The guardian's child whose data this is; empty for the player's own.
    Q_PROPERTY(QString childId READ childId WRITE setChildId NOTIFY configured)
    /// Loading (also during every reload), Failed or Ready.
    Q_PROPERTY(State state READ state NOTIFY changed)
    /// When not empty, the only text the screen shows: confirmation unavailable, the parent decides, or the
    /// profile lacks the data.
    Q_PROPERTY(QString notice READ notice NOTIFY changed)
    /// "Анна Петрова · Казань".
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
    /// The service's policy text.
    Q_PROPERTY(QString policyText READ policyText NOTIFY changed)
    /// The data is already confirmed: "Показ данных подтверждён." instead of the box.
    Q_PROPERTY(bool confirmed READ confirmed NOTIFY changed)
    /// "Подтверждаю показ моих данных", or "Подтверждаю показ данных ребёнка" for a child.
    Q_PROPERTY(QString checkboxText READ checkboxText NOTIFY configured)
    Q_PROPERTY(bool ticked READ ticked NOTIFY changed)
    /// The box can change: not busy and no decision waiting for its answer.
    Q_PROPERTY(bool canTick READ canTick NOTIFY changed)
    /// A decision is being sent.
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    /// The result line; empty when none.
    Q_PROPERTY(QString message READ message NOTIFY changed)
    /// "Подтвердить", or "Отозвать подтверждение" once confirmed.
    Q_PROPERTY(QString actionText READ actionText NOTIFY changed)
    Q_PROPERTY(bool canSend READ canSend NOTIFY changed)

public:
    enum class State { Loading, Failed, Ready };
    Q_ENUM(State)

    explicit TournamentIdentity(QObject* parent = nullptr);
    ~TournamentIdentity() override;

    [[nodiscard]] SessionContext* session() const { return m_session; }
    void setSession(SessionContext* session);
    [[nodiscard]] const QString& childId() const { return m_childId; }
    void setChildId(const QString& childId);
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] QString notice() const;
    [[nodiscard]] QString heading() const;
    [[nodiscard]] QString policyText() const;
    [[nodiscard]] bool confirmed() const;
    [[nodiscard]] QString checkboxText() const;
    [[nodiscard]] bool ticked() const { return m_ticked; }
    [[nodiscard]] bool canTick() const { return !m_busy && !m_pendingDecision; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] QString actionText() const;
    [[nodiscard]] bool canSend() const;
    [[nodiscard]] const std::optional<QJsonObject>& pendingDecision() const { return m_pendingDecision; }

    void classBegin() override {}
    void componentComplete() override { load(); }

    // Loads the confirmation; a later load replaces a running one. "Повторить".
    Q_INVOKABLE void load();
    Q_INVOKABLE void setTicked(bool ticked);
    // "Подтвердить" or "Отозвать подтверждение".
    Q_INVOKABLE void send();

Q_SIGNALS:
    void configured();
    void changed();

private:
    [[nodiscard]] std::optional<QString> child() const;
    [[nodiscard]] QJsonObject snapshot() const;
    [[nodiscard]] QCoro::Task<> runLoad(int generation);
    [[nodiscard]] QCoro::Task<> runDecision(QJsonObject body);

    QPointer<SessionContext> m_session;
    std::shared_ptr<ProductRepository> m_products;
    QString m_childId;
    State m_state = State::Loading;
    QJsonObject m_answer;
    bool m_ticked = false;
    bool m_busy = false;
    QString m_message;
    std::optional<QJsonObject> m_pendingDecision;
    int m_generation = 0;
};

} // namespace velmarisa
