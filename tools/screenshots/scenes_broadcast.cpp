// Scenes of the spectator screen: a running game watched from the second question.
#include "scene.h"

#include <QAbstractListModel>

namespace velmarisa::screenshots {
namespace {

const QString kTournament = QStringLiteral("trn-shot-spectator");

// Opens the spectator screen of the tournament on the root navigator and waits until it shows the game.
void openSpectator(VelmarisaAppState& state, QQuickWindow& window) {
    openRoute(window, state, QStringLiteral("spectator"), {{QStringLiteral("tournamentId"), kTournament}});
    waitFor([&] {
        QObject* session = window.findChild<QObject*>(QStringLiteral("spectatorSession"));
        return session && session->property("synchronized").toBool() &&
               session->property("hasQuestion").toBool() &&
               session->property("leaders").value<QAbstractListModel*>()->rowCount() == 5;
    });
}

QList<Scene> scenes() {
    return {
        {"broadcast-running-game",
         QSize(1366, 900),
         {},
         [](devservice::DevService& s) {
             addTournament(s, kTournament, [](devservice::Tournament& t, const QDateTime& now) {
                 t.title = QStringLiteral("Кубок северных городов");
                 t.startAt = now.addSecs(120);
                 t.spectatorsAllowed = true;
             });
             s.openTournamentGame(kTournament);
             // Past the first reveal: the bots have scores and the second question is open.
             s.clock().advance(devservice::GameEngine::kDefaultAnswerSeconds +
                               devservice::GameEngine::kRevealSeconds + 3);
             s.games().tick();
         },
         signInFormShown,
         openSpectator},
    };
}

const bool registered = registerScenes(scenes);

} // namespace
} // namespace velmarisa::screenshots
