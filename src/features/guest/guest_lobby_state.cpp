/*
 * Polls for the lobby and the guest's active game until that game belongs to this tournament. Each
 * poll gets a valid token from the guest session, then asks for the lobby and the active game in
 * turn, and either stores the lobby for the text properties or ends the wait with gameFound. The
 * session, controller and tournament id must be set before start.
 */
#include "guest_lobby_state.h"

#include "async/detached.h"
#include "features/gameplay/active_game.h"
#include "features/gameplay/gameplay_api.h"
#include "features/tournaments/tournament_detail_content.h"
#include "json/readers.h"

#include <stdexcept>

namespace velmarisa {

GuestLobbyState::GuestLobbyState(QObject* parent) : QObject(parent) {
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &GuestLobbyState::poll);
}

GuestLobbyState::~GuestLobbyState() = default;

void GuestLobbyState::setSession(SessionContext* session) {
    m_session = session;
    // Without a session there is no gameplay API, and polls end quietly until one is set.
    m_gameplay = session ? std::make_shared<GameplayApi>(session->config(), session->http()) : nullptr;
}

void GuestLobbyState::start() {
    if (m_started)
        return;
    m_started = true;
    m_poll.start();
    // The timer first fires only after a full interval, so the first poll is made by hand.
    poll();
}

void GuestLobbyState::poll() {
    if (m_movedOn)
        return;
    detached(runPoll());
}

QCoro::Task<> GuestLobbyState::runPoll() {
    QPointer self(this);
    const QPointer<GuestSessionController> controller = m_controller;
    const auto gameplay = m_gameplay;
    // The id is copied so that the request and the later comparison use the same tournament even
    // if the property changes during the wait.
    const QString id = m_tournamentId;
    QJsonObject lobby;
    QJsonObject activeGame;
    try {
        if (!controller || !gameplay)
            throw std::logic_error("the lobby has no guest session");
        const QString token = co_await controller->validAccessToken();
        if (!controller)
            throw std::logic_error("the guest session has gone");
        const auto api = controller->api();
        lobby = co_await api->lobby(id, token);
        activeGame = co_await gameplay->active(token);
    } catch (...) {
        co_return; // the next poll tries again
    }
    // Polls overlap: the first that finds the game is the only one that opens it.
    if (!self || m_movedOn)
        co_return;
    if (isActiveGameForTournament(activeGame, id)) {
        // Set before the signals, so that a handler calling poll() or another poll still waiting
        // finds the game already taken.
        m_movedOn = true;
        m_poll.stop();
        Q_EMIT changed();
        Q_EMIT gameFound(activeGame.toVariantMap());
        co_return;
    }
    // Reached only when both requests succeeded: if the lobby arrives but the active game request
    // fails, the earlier lobby stays on show.
    m_lobby = lobby;
    Q_EMIT changed();
}

QString GuestLobbyState::title() const {
    // Before the first answer an empty object stands in for the lobby.
    return tournamentTitle(m_lobby.value_or(QJsonObject()));
}

QString GuestLobbyState::participantsLine() const {
    const QJsonValue count = m_lobby.value_or(QJsonObject()).value(QLatin1String("participantCount"));
    return QString::number(json::toInt(count)) + QStringLiteral(" участников");
}

} // namespace velmarisa
