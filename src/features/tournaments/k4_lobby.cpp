/*
 * Drives the lobby with two repeating timers: one looks for the player's running game, the other
 * makes views read the countdown again. start() launches both and the first load. A poll that
 * completes without finding the game ends in another load(), so the lobby object is refreshed at
 * the poll's pace. Each load carries a generation number and just the newest may replace the
 * object, while m_movingToGame ends the polling once the game is found.
 */
#include "k4_lobby.h"

#include "lobby_countdown.h"
#include "lobby_participant_count.h"
#include "tournament_api.h"
#include "tournament_detail_content.h"
#include "tournament_labels.h"
#include "tournament_screen_loads.h"

#include "async/detached.h"
#include "features/gameplay/active_game.h"
#include "features/gameplay/gameplay_api.h"
#include "network/access_token_provider.h"
#include "json/readers.h"

namespace velmarisa {

namespace {
// Milliseconds between polls, and so also between reloads of the lobby object.
constexpr int kPollMs = 2000;
constexpr int kTickMs = 1000;
} // namespace

// Without a clock the lobby reads its own m_systemClock. A clock passed in is not owned and must
// outlive the lobby.
K4Lobby::K4Lobby(QObject* parent, const Clock* clock)
    : QObject(parent), m_clock(clock ? clock : &m_systemClock) {
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &K4Lobby::poll);
    m_tick.setInterval(kTickMs);
    // The tick carries no time: the getters compute the rest from startAt and the clock at each
    // read, so a late tick causes no drift.
    connect(&m_tick, &QTimer::timeout, this, &K4Lobby::countdownChanged);
}

K4Lobby::~K4Lobby() = default;

void K4Lobby::setSession(SessionContext* session) {
    // A null session drops both API objects; later loads then end with the empty record and polls
    // return early. Nothing is requested here: start() or the next poll does that.
    m_session = session;
    m_api = session ? std::make_shared<TournamentApi>(session->config(), session->http()) : nullptr;
    m_gameplay = session ? std::make_shared<GameplayApi>(session->config(), session->http()) : nullptr;
    Q_EMIT configured();
}

void K4Lobby::setTournamentId(const QString& tournamentId) {
    m_tournamentId = tournamentId;
    Q_EMIT configured();
}

AccessTokenProvider* K4Lobby::tokens() const {
    return m_session ? &m_session->tokens() : nullptr;
}

void K4Lobby::start() {
    if (m_started)
        return;
    m_started = true;
    m_poll.start();
    m_tick.start();
    load();
}

void K4Lobby::load() {
    // If load 3 finishes after load 4 has started, its number no longer matches m_generation and
    // its outcome is dropped, a failure included.
    detached(runLoad(++m_generation));
}

QCoro::Task<> K4Lobby::runLoad(int generation) {
    QPointer self(this);
    // The members are copied before the first wait, so a session or tournament id set meanwhile
    // does not mix into this request, and the API object outlives it.
    AccessTokenProvider* source = tokens();
    const auto api = m_api;
    const QString id = m_tournamentId;
    QJsonObject record;
    try {
        if (!source || !api)
            throw std::runtime_error("the lobby has no token source or configuration");
        const QString token = co_await source->validAccessToken();
        if (!self)
            co_return;
        record = co_await loadTournamentLobby(api, token, id);
    } catch (...) {
        record = {}; // the connecting state until a later load succeeds
    }
    if (!self || generation != m_generation)
        co_return;
    m_lobby = std::move(record);
    updateParticipants();
    Q_EMIT changed();
    // The countdown properties notify through their own signal, and the new object may bring
    // another startAt.
    Q_EMIT countdownChanged();
}

void K4Lobby::poll() {
    if (m_movingToGame)
        return;
    detached(runPoll());
}

QCoro::Task<> K4Lobby::runPoll() {
    QPointer self(this);
    AccessTokenProvider* source = tokens();
    const auto gameplay = m_gameplay;
    const QString id = m_tournamentId;
    try {
        if (!source || !gameplay)
            co_return;
        const QString token = co_await source->validAccessToken();
        if (!self || m_movingToGame)
            co_return;
        const QJsonObject activeGame = co_await gameplay->active(token);
        // Polls overlap; the flag makes the first that finds the game the only one that opens it.
        if (!self || m_movingToGame)
            co_return;
        if (isActiveGameForTournament(activeGame, id)) {
            // The flag is set before any signal, so a handler that calls poll() returns at once.
            // gameFound comes last because its handler may close the lobby; no member is touched
            // after it.
            m_movingToGame = true;
            m_poll.stop();
            Q_EMIT changed();
            Q_EMIT gameFound(activeGame.toVariantMap());
            co_return;
        }
    } catch (...) {
        co_return; // the next tick tries again
    }
    if (self)
        load();
}

void K4Lobby::leave() {
    // A failed leave is not handled here: the player stays in the lobby and the error is reported.
    detached(runLeave());
}

QCoro::Task<> K4Lobby::runLeave() {
    QPointer self(this);
    AccessTokenProvider* source = tokens();
    const auto api = m_api;
    const QString id = m_tournamentId;
    if (!source || !api)
        throw std::runtime_error("the lobby has no token source or configuration");
    const QString token = co_await source->validAccessToken();
    // A lobby destroyed during the token wait sends no leave request. One destroyed later has
    // already sent it and merely skips the signal.
    if (!self)
        co_return;
    co_await api->leave(token, id);
    if (self)
        Q_EMIT left();
}

QString K4Lobby::title() const {
    return tournamentTitle(m_lobby);
}

QString K4Lobby::startLine() const {
    return QStringLiteral("Начало: ") + json::date(m_lobby.value(QLatin1String("startAt")));
}

QString K4Lobby::countdownText() const {
    return lobbyCountdown(m_lobby.value(QLatin1String("startAt")), m_clock->now()).text();
}

QString K4Lobby::countdownLabel() const {
    return lobbyCountdown(m_lobby.value(QLatin1String("startAt")), m_clock->now()).accessibleLabel();
}

int K4Lobby::participantCount() const {
    return lobbyParticipantCount(m_lobby);
}

QString K4Lobby::capacityText() const {
    return textOrDash(m_lobby.value(QLatin1String("capacity")));
}

void K4Lobby::updateParticipants() {
    QList<LobbyParticipantRow> rows;
    int position = 0;
    for (const QJsonObject& participant : json::maps(m_lobby.value(QLatin1String("participants")))) {
        // A missing, non-string or empty name becomes the placeholder, and an avatar that is not a
        // string becomes empty text. Positions count from 0 in array order, so the third
        // participant gets 2.
        const QJsonValue name = participant.value(QLatin1String("displayName"));
        const QJsonValue avatar = participant.value(QLatin1String("avatarKey"));
        rows.append(
            {name.isString() && !name.toString().isEmpty() ? name.toString() : QStringLiteral("Участник"),
             avatar.isString() ? avatar.toString() : QString(), position++});
    }
    m_participants.update(rows);
}

QString K4Lobby::questionCountText() const {
    return textOrDash(m_lobby.value(QLatin1String("questionCount")));
}

QString K4Lobby::durationText() const {
    return textOrDash(m_lobby.value(QLatin1String("expectedDurationMinutes")));
}

QString K4Lobby::modeText() const {
    return gameMode(m_lobby.value(QLatin1String("gameModeLabel")));
}

} // namespace velmarisa
