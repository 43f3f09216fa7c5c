#pragma once

#include "broadcast_leader_rows.h"
#include "realtime/realtime_manager.h"
#include "session/session_context.h"
#include "time/one_shot_timer.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlparserstatus.h>

#include <QCoro/QCoroTask>

#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <functional>
#include <memory>

namespace velmarisa {

class AccessTokenProvider;
class TournamentApi;

// The spectator screen's state: asks the service for the tournament's spectator stream, follows it with a
// realtime manager of its own, and replaces the whole view with every event's payload. A failure to get the
// stream is retried every 3 seconds for as long as the screen is open; losses after that are the manager's
// to repair. Read-only: nothing is ever sent but the subscription.
class BroadcastSession : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    /// The signed-in session: tokens, the tournament client's HTTP client and the realtime connection.
    Q_PROPERTY(velmarisa::SessionContext* session READ session WRITE setSession NOTIFY configured REQUIRED)
    /// The tournament watched.
    Q_PROPERTY(QString tournamentId READ tournamentId WRITE setTournamentId NOTIFY configured)
    /// The spectator view as last received ({"phase": "WAITING"} before the first event).
    Q_PROPERTY(QVariantMap view READ view NOTIFY changed)
    /// The phase label in capitals, e.g. "ИДЁТ ВОПРОС".
    Q_PROPERTY(QString phaseLabel READ phaseLabel NOTIFY changed)
    /// "Восстанавливаем эфир" after a failed attempt or while reconnecting, else "Трансляция турнира".
    Q_PROPERTY(QString title READ title NOTIFY changed)
    /// The realtime connection is live.
    Q_PROPERTY(bool synchronized READ synchronized NOTIFY changed)
    /// "Синхронизировано" when live, else "Подключение…".
    Q_PROPERTY(QString connectionText READ connectionText NOTIFY changed)
    /// The last attempt to get the stream failed (its error type; empty when none).
    Q_PROPERTY(QString connectionError READ connectionError NOTIFY changed)
    /// The view has a current question.
    Q_PROPERTY(bool hasQuestion READ hasQuestion NOTIFY changed)
    /// The current question's text, or "Вопрос скрыт" when it has none.
    Q_PROPERTY(QString questionText READ questionText NOTIFY changed)
    /// The view has a leaderboard (possibly empty).
    Q_PROPERTY(bool hasLeaderboard READ hasLeaderboard NOTIFY changed)
    /// At most five leaders (position, rank, seed, name, score), updated row by row.
    Q_PROPERTY(QAbstractListModel* leaders READ leaders CONSTANT)
    /// The tournament's results are available.
    Q_PROPERTY(bool resultAvailable READ resultAvailable NOTIFY changed)

public:
    static constexpr std::chrono::milliseconds retryDelay{3000};
    static constexpr int leaderCount = 5;
    // Makes the settings of each new realtime manager; production's defaults unless a test replaces them.
    using RealtimeSettingsFactory = std::function<RealtimeManagerSettings()>;

    explicit BroadcastSession(QObject* parent = nullptr);
    // Cancels the retry and the event subscription and stops the manager.
    ~BroadcastSession() override;

    [[nodiscard]] SessionContext* session() const { return m_session; }
    void setSession(SessionContext* session);
    [[nodiscard]] const QString& tournamentId() const { return m_tournamentId; }
    void setTournamentId(const QString& tournamentId);
    void setRealtimeSettings(RealtimeSettingsFactory factory) { m_realtimeSettings = std::move(factory); }
    void setRetryTimer(std::unique_ptr<OneShotTimer> timer);

    [[nodiscard]] QVariantMap view() const { return m_view.toVariantMap(); }
    [[nodiscard]] const QJsonObject& viewObject() const { return m_view; }
    [[nodiscard]] QString phaseLabel() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] bool synchronized() const;
    [[nodiscard]] QString connectionText() const;
    [[nodiscard]] const QString& connectionError() const { return m_connectionError; }
    [[nodiscard]] bool hasQuestion() const;
    [[nodiscard]] QString questionText() const;
    [[nodiscard]] bool hasLeaderboard() const;
    [[nodiscard]] BroadcastLeaderRows* leaders() { return &m_leaders; }
    [[nodiscard]] bool resultAvailable() const;
    // The current realtime manager; none before the first successful watch.
    [[nodiscard]] RealtimeManager* manager() const { return m_manager.get(); }

    void classBegin() override {}
    void componentComplete() override { start(); }

    // Connects for the first time; once only.
    Q_INVOKABLE void start();

Q_SIGNALS:
    void configured();
    // Redraw: an event replaced the view, an attempt failed, or the connection's phase moved.
    void changed();

private:
    [[nodiscard]] AccessTokenProvider* tokens() const;
    QCoro::Task<> connectStream();
    // A new manager for the stream, replacing the previous one and its subscription.
    RealtimeManager* follow(const QString& tournamentId);
    void updateLeaders();
    void failed(const std::exception_ptr& error);
    void retireManager();

    QPointer<SessionContext> m_session;
    QString m_tournamentId;
    std::shared_ptr<TournamentApi> m_api;
    RealtimeSettingsFactory m_realtimeSettings;
    std::unique_ptr<OneShotTimer> m_retryTimer;
    std::unique_ptr<RealtimeManager> m_manager;
    QList<QMetaObject::Connection> m_subscription;
    QJsonObject m_view;
    BroadcastLeaderRows m_leaders;
    QString m_connectionError;
    bool m_started = false;
};

} // namespace velmarisa
