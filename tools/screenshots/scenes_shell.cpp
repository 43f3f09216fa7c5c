// The shell's active-game gate: the failed check and the offer to return to a running game.
#include "scene.h"

#include "features/shell/active_game_gate.h"

namespace velmarisa::screenshots {
namespace {

// Signs the demo player in and waits until the gate has settled on the stage.
void signInUntil(VelmarisaAppState& state, QQuickWindow& window, ActiveGameGate::Stage stage) {
    signInDemo(state, window);
    waitFor([&] {
        auto* gate = findInWindow<ActiveGameGate>(window, QStringLiteral("activeGameGate"));
        return gate && gate->stage() == stage;
    });
}

QList<Scene> scenes() {
    const QSize wide(1366, 820);
    return {
        {"shell-game-check-failed",
         wide,
         {},
         [](devservice::DevService& s) {
             s.failNext("GET", QStringLiteral("/v1/player/realtime/active"), 503,
                        QStringLiteral("SERVICE_UNAVAILABLE"));
         },
         signInFormShown,
         [](VelmarisaAppState& state, QQuickWindow& window) {
             signInUntil(state, window, ActiveGameGate::Stage::Failed);
         }},
        {"shell-resume-offer",
         wide,
         {},
         [](devservice::DevService& s) {
             addTournament(
                 s, QStringLiteral("trn-shot-running"),
                 [](devservice::Tournament& t, const QDateTime& now) { t.startAt = now.addSecs(600); });
             enrolDemo(s, QStringLiteral("trn-shot-running"));
             s.openTournamentGame(QStringLiteral("trn-shot-running"));
         },
         signInFormShown,
         [](VelmarisaAppState& state, QQuickWindow& window) {
             signInUntil(state, window, ActiveGameGate::Stage::Sections);
         }},
    };
}

const bool registered = registerScenes(scenes);

} // namespace
} // namespace velmarisa::screenshots
