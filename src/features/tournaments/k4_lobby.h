#pragma once

#include "lobby_participant_rows.h"
#include "session/session_context.h"
#include "time/clock.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlparserstatus.h>

#include <QCoro/QCoroTask>

#include <QtQml/qqmlregistration.h>
#include <memory>

namespace velmarisa {

class AccessTokenProvider;
class GameplayApi;
class TournamentApi;

// The state of the tournament lobby: the lobby object, the 2-second poll for the player's game (which opens
// it once), the countdown to the start on the device clock, and leaving.
class K4Lobby : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    /// The signed-in session: tokens and the HTTP client of the lobby's requests.
    Q_PROPERTY(velmarisa::SessionContext* session READ session WRITE setSession NOTIFY configured REQUIRED)
    /// The tournament whose lobby this is.
    Q_PROPERTY(QString tournamentId READ tournamentId WRITE setTournamentId NOTIFY configured)
    /// A lobby object is available (otherwise the screen shows that it is connecting).
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    /// The lobby object, for the rules screen.
    Q_PROPERTY(QVariantMap lobby READ lobby NOTIFY changed)
    /// The title, or "Турнир".
    Q_PROPERTY(QString title READ title NOTIFY changed)
    /// "Начало: " and the start date.
    Q_PROPERTY(QString startLine READ startLine NOTIFY changed)
    /// The time left as "HH:MM:SS".
    Q_PROPERTY(QString countdownText READ countdownText NOTIFY countdownChanged)
    /// The time left for assistive technologies.
    Q_PROPERTY(QString countdownLabel READ countdownLabel NOTIFY countdownChanged)
    /// The participants counted in the ring.
    Q_PROPERTY(int participantCount READ participantCount NOTIFY changed)
    /// The capacity as text, or "—".
    Q_PROPERTY(QString capacityText READ capacityText NOTIFY changed)
    /// The participants (displayName, avatarKey, seed), updated row by row.
    Q_PROPERTY(QAbstractListModel* participants READ participants CONSTANT)
    /// The question count, or "—".
    Q_PROPERTY(QString questionCountText READ questionCountText NOTIFY changed)
    /// The expected duration in minutes, or "—".
    Q_PROPERTY(QString durationText READ durationText NOTIFY changed)
    /// The game mode label.
    Q_PROPERTY(QString modeText READ modeText NOTIFY changed)
    /// The game was found and is being opened; the poll has stopped.
    Q_PROPERTY(bool movingToGame READ movingToGame NOTIFY changed)

public:
    explicit K4Lobby(QObject* parent = nullptr, const Clock* clock = nullptr);
    ~K4Lobby() override;

    [[nodiscard]] SessionContext* session() const { return m_session; }
    void setSession(SessionContext* session);
    [[nodiscard]] const QString& tournamentId() const { return m_tournamentId; }
    void setTournamentId(const QString& tournamentId);
    // Production values are the defaults; tests shorten them before start().
    void setPollIntervalMs(int milliseconds) { m_poll.setInterval(milliseconds); }
    void setTickIntervalMs(int milliseconds) { m_tick.setInterval(milliseconds); }

    [[nodiscard]] bool ready() const { return !m_lobby.isEmpty(); }
    [[nodiscard]] QVariantMap lobby() const { return m_lobby.toVariantMap(); }
    [[nodiscard]] const QJsonObject& record() const { return m_lobby; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString startLine() const;
    [[nodiscard]] QString countdownText() const;
    [[nodiscard]] QString countdownLabel() const;
    [[nodiscard]] int participantCount() const;
    [[nodiscard]] QString capacityText() const;
    [[nodiscard]] LobbyParticipantRows* participants() { return &m_participants; }
    [[nodiscard]] QString questionCountText() const;
    [[nodiscard]] QString durationText() const;
    [[nodiscard]] QString modeText() const;
    [[nodiscard]] bool movingToGame() const { return m_movingToGame; }

    void classBegin() override {}
    void componentComplete() override { start(); }

    // Starts the first load, the poll and the countdown; once only.
    Q_INVOKABLE void start();
    // One poll for the game; overlapping polls are allowed, the game opens once.
    Q_INVOKABLE void poll();
    // Leaves the tournament; on success the lobby asks to be closed.
    Q_INVOKABLE void leave();

Q_SIGNALS:
    void configured();
    void changed();
    void countdownChanged();
    // Replace the lobby by the live game of this active game record. Emitted once.
    void gameFound(const QVariantMap& activeGame);
    // The player has left the tournament: close the lobby.
    void left();

private:
    [[nodiscard]] AccessTokenProvider* tokens() const;
    void load();
    void updateParticipants();
    QCoro::Task<> runLoad(int generation);
    QCoro::Task<> runPoll();
    QCoro::Task<> runLeave();

    SystemClock m_systemClock;
    const Clock* m_clock;
    QPointer<SessionContext> m_session;
    QString m_tournamentId;
    std::shared_ptr<TournamentApi> m_api;
    std::shared_ptr<GameplayApi> m_gameplay;
    QTimer m_poll;
    QTimer m_tick;
    bool m_started = false;
    bool m_movingToGame = false;
    QJsonObject m_lobby;
    LobbyParticipantRows m_participants;
    int m_generation = 0;
};

} // namespace velmarisa
