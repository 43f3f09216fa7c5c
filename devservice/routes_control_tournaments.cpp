// Development controls of the tournament world and its games: paging faults, starting a game now,
// breaking the realtime sockets.
#include "dev_service.h"
#include "tournament_wire.h"

#include <QJsonDocument>

namespace devservice {

void DevService::addTournamentControlRoutes() {
    // {"enabled": true | false}: catalogue pages repeat the cursor they were asked with.
    m_router.add("POST", QStringLiteral("/__dev/tournaments/cursor-loop"), [this](const Call& call) {
        const QJsonValue enabled = QJsonDocument::fromJson(call.request.body()).object().value("enabled");
        if (!enabled.isBool())
            return Reply::error(400, QStringLiteral("INVALID_REQUEST"),
                                QStringLiteral("enabled must be a boolean"));
        setCatalogCursorLoop(enabled.toBool());
        return Reply::json(200, {{"enabled", enabled}});
    });

    // The tournament's game starts now; its enrolled players find it as their active game.
    m_router.add("POST", QStringLiteral("/__dev/tournaments/{}/open-game"), [this](const Call& call) {
        if (!openTournamentGame(call.captures[0]))
            return Reply::error(404, QStringLiteral("TOURNAMENT_NOT_FOUND"),
                                QStringLiteral("no such tournament, or it is cancelled"));
        const Tournament* tournament = m_tournaments.byId(call.captures[0]);
        return Reply::json(200, {{"tournamentId", tournament->id},
                                 {"status", m_tournaments.statusAt(*tournament, m_clock.now())},
                                 {"startAt", wireTime(tournament->startAt)}});
    });

    // Every realtime socket breaks now; clients reconnect and resume from their cursors.
    m_router.add("POST", QStringLiteral("/__dev/realtime/drop"), [this](const Call&) {
        return Reply::json(200, {{"dropped", m_realtime->dropAll()}});
    });
}

void DevService::failNext(const QByteArray& method, const QString& path, int status, const QString& code,
                          int times) {
    respondNext(method, path, problem(status, code, QStringLiteral("Сервис временно недоступен")), times);
}

bool DevService::openTournamentGame(const QString& tournamentId) {
    if (!m_tournaments.openGameNow(tournamentId, m_clock.now()))
        return false;
    m_games->start(tournamentId);
    return true;
}

} // namespace devservice
