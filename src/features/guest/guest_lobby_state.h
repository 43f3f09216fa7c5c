#pragma once

#include "guest_session_controller.h"

#include "session/session_context.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlparserstatus.h>

#include <QtQml/qqmlregistration.h>
#include <memory>

namespace velmarisa {

class GameplayApi;

// The guest's wait for the game: polls at once and then every 2 seconds, shows the lobby answer, and opens
// the game of this tournament once it is the guest's active game. Polls overlap; the game opens once. A
// failed poll changes nothing: the next one tries again.
class GuestLobbyState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    /// The guest's session context (its tokens are the guest's).
    Q_PROPERTY(velmarisa::SessionContext* session READ session WRITE setSession REQUIRED)
    /// The journey's guest session.
    Q_PROPERTY(velmarisa::GuestSessionController* controller READ controller WRITE setController REQUIRED)
    /// The tournament the guest waits for.
    Q_PROPERTY(QString tournamentId READ tournamentId WRITE setTournamentId REQUIRED)
    /// A lobby answer has come (before it: "Подключаемся к арене").
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    /// The tournament's title, or "Турнир".
    Q_PROPERTY(QString title READ title NOTIFY changed)
    /// participantCount and " участников".
    Q_PROPERTY(QString participantsLine READ participantsLine NOTIFY changed)
    /// The game has been found and is being opened; no more polls start.
    Q_PROPERTY(bool movedOn READ movedOn NOTIFY changed)

public:
    static constexpr int kPollMs = 2000;

    explicit GuestLobbyState(QObject* parent = nullptr);
    ~GuestLobbyState() override;

    [[nodiscard]] SessionContext* session() const { return m_session; }
    void setSession(SessionContext* session);
    [[nodiscard]] GuestSessionController* controller() const { return m_controller; }
    void setController(GuestSessionController* controller) { m_controller = controller; }
    [[nodiscard]] const QString& tournamentId() const { return m_tournamentId; }
    void setTournamentId(const QString& tournamentId) { m_tournamentId = tournamentId; }
    // Tests shorten the interval before start().
    void setPollIntervalMs(int milliseconds) { m_poll.setInterval(milliseconds); }

    [[nodiscard]] bool ready() const { return m_lobby.has_value(); }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString participantsLine() const;
    [[nodiscard]] bool movedOn() const { return m_movedOn; }

    void classBegin() override {}
    void componentComplete() override { start(); }

    // The first poll and the 2-second timer; once only.
    Q_INVOKABLE void start();
    // One poll, unless the game has been opened.
    Q_INVOKABLE void poll();

Q_SIGNALS:
    void changed();
    // Replace the lobby by the live game of this active game record. Emitted once.
    void gameFound(const QVariantMap& activeGame);

private:
    [[nodiscard]] QCoro::Task<> runPoll();

    QPointer<SessionContext> m_session;
    QPointer<GuestSessionController> m_controller;
    QString m_tournamentId;
    std::shared_ptr<GameplayApi> m_gameplay;
    QTimer m_poll;
    bool m_started = false;
    bool m_movedOn = false;
    std::optional<QJsonObject> m_lobby;
};

} // namespace velmarisa
