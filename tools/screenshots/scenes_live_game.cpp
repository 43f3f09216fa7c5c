// The live game screen: a question (wide and compact), a locked answer, each reveal, the lost connection
// and the progress grid after a few questions.
#include "scene.h"

#include "features/gameplay/live_game_session.h"

namespace velmarisa::screenshots {
namespace {

// The tournament is created under this id and the screen is opened with it, so both sides use the
// one constant.
const QString kGame = QStringLiteral("trn-shot-game-live");
constexpr int kAnswerSeconds = 30;

// The question count is copied into the callback. The three calls depend on each other: the
// tournament must exist before the player enrols, and the player must be enrolled before the game
// opens.
void arrangeGame(devservice::DevService& service, int questionCount) {
    addTournament(service, kGame, [questionCount](devservice::Tournament& t, const QDateTime& now) {
        t.title = QStringLiteral("Вечерний кубок эрудитов");
        t.gameMode = QStringLiteral("erudit-marathon");
        // All times are relative to the service's now. Registration opened a day ago and closes in
        // 500 seconds, before the start at 600, so the enrolment below falls inside the window.
        t.startAt = now.addSecs(600);
        t.registrationOpensAt = now.addDays(-1);
        t.registrationClosesAt = now.addSecs(500);
        t.questionCount = questionCount;
        t.answerSeconds = kAnswerSeconds;
    });
    enrolDemo(service, kGame);
    service.openTournamentGame(kGame);
}

// Looked up on every call and null while the screen does not exist.
LiveGameSession* session(QQuickWindow& window) {
    return findInWindow<LiveGameSession>(window, QStringLiteral("liveGameSession"));
}

// Signs the demo player in and opens the game screen for the screenshot tournament.
// `opened` runs as soon as the screen exists, before its first read has come back.
LiveGameSession* openGame(VelmarisaAppState& state, QQuickWindow& window, bool live = true,
                          const std::function<void(LiveGameSession*)>& opened = {}) {
    openRoute(window, state, QStringLiteral("liveGame"), {{QStringLiteral("tournamentId"), kGame}});
    // This has to happen before the wait below, so that a callback can still change the session
    // object before its first answer arrives.
    if (opened && session(window))
        opened(session(window));
    // With `live` false the game state alone is enough; a scene whose realtime connection cannot
    // come up would otherwise wait for a phase it never reaches.
    waitFor([&] {
        LiveGameSession* game = session(window);
        return game && game->hasState() && (!live || game->phase() == RealtimePhase::live);
    });
    // Searched for again instead of being carried out of the wait, so it can be null and callers
    // have to check.
    return session(window);
}

// Answers the current question with the option at this position and waits for the acknowledgement.
void answer(LiveGameSession* game, int option) {
    // Positions count from 0 and keys from 1, so option 1 presses "2".
    game->chooseByKey(QString::number(option + 1));
    game->submit();
    // Locked alone is not enough: a read still under way could change the screen while the next
    // step runs.
    waitFor([&] { return game->answerState() == AnswerUiState::Locked && !game->refreshing(); });
}

// The answer time runs out on the service; the reveal arrives.
void reveal(LiveGameSession* game) {
    // Just past the deadline, so that the reveal is still on when the picture is taken.
    currentService().clock().advance(game->answerSeconds() + 1);
    // Moving the clock only changes the time; the tick lets the game engine act on it. With 30
    // seconds to answer, the clock goes forward 31.
    currentService().games().tick();
    waitFor([&] { return game->hasReveal() && !game->refreshing(); });
}

void nextQuestion(LiveGameSession* game) {
    // reveal() already went one second past the deadline, so a full reveal period from there is
    // sure to end it.
    currentService().clock().advance(devservice::GameEngine::kRevealSeconds);
    currentService().games().tick();
    // The old reveal must be gone and the new question's answer time known, since the next
    // reveal() computes its step from answerSeconds().
    waitFor([&] { return !game->hasReveal() && game->hasAnswerSeconds() && !game->refreshing(); });
}

// Builds a scene that starts in a live game and then runs the given steps. Both lambdas capture by
// copy, because the scene is used after this function has returned.
Scene gameScene(const QString& name, QSize size, int questionCount,
                std::function<void(LiveGameSession*, QQuickWindow&)> steps) {
    return {name,
            size,
            {},
            [questionCount](devservice::DevService& s) { arrangeGame(s, questionCount); },
            signInFormShown,
            [steps](VelmarisaAppState& state, QQuickWindow& window) {
                // Without a session the steps are skipped, so they may rely on a valid pointer.
                if (LiveGameSession* game = openGame(state, window))
                    steps(game, window);
            }};
}

QList<Scene> scenes() {
    const QSize wide(1366, 820);
    const auto nothing = [](LiveGameSession*, QQuickWindow&) {};
    return {
        gameScene("live-game-question", wide, 6, nothing),
        gameScene("live-game-question-compact", QSize(560, 760), 6, nothing),
        gameScene("live-game-selected", wide, 6,
                  [](LiveGameSession* game, QQuickWindow&) { game->chooseByKey(QStringLiteral("Б")); }),
        gameScene("live-game-answer-locked", wide, 6,
                  [](LiveGameSession* game, QQuickWindow&) { answer(game, 1); }),
        gameScene("live-game-reveal-correct", wide, 6,
                  [](LiveGameSession* game, QQuickWindow&) {
                      answer(game, 1);
                      reveal(game);
                  }),
        gameScene("live-game-reveal-wrong", wide, 6,
                  [](LiveGameSession* game, QQuickWindow&) {
                      // For this first question, position 3 serves as a wrong option and position
                      // 1 as the right one; changing the service's questions would turn the two
                      // reveal scenes around.
                      answer(game, 3);
                      reveal(game);
                  }),
        gameScene("live-game-reveal-no-answer", wide, 6,
                  [](LiveGameSession* game, QQuickWindow&) { reveal(game); }),
        gameScene("live-game-picture", wide, 6,
                  [](LiveGameSession* game, QQuickWindow&) {
                      // Two full rounds leave the third question on the screen.
                      for (int option : {1, 0}) {
                          answer(game, option);
                          reveal(game);
                          nextQuestion(game);
                      }
                  }),
        gameScene("live-game-progress", wide, 12,
                  [](LiveGameSession* game, QQuickWindow&) {
                      // A -1 stands for a question left unanswered, where the time just runs out.
                      // Five rounds out of twelve questions leave the sixth open, with five
                      // results in the grid.
                      for (int option : {1, 2, -1, 2, 1}) {
                          if (option >= 0)
                              answer(game, option);
                          reveal(game);
                          nextQuestion(game);
                      }
                  }),
        gameScene("live-game-result", wide, 2,
                  [](LiveGameSession* game, QQuickWindow&) {
                      answer(game, 1);
                      reveal(game);
                      nextQuestion(game);
                      answer(game, 0);
                      reveal(game);
                      // The last question cannot go through nextQuestion(), which would wait for
                      // another question's answer time. The same clock step and tick are made
                      // here, and the wait is for the result.
                      currentService().clock().advance(devservice::GameEngine::kRevealSeconds);
                      currentService().games().tick();
                      waitFor([&] { return game->hasResult(); });
                  }),
        {"live-game-connection-lost",
         wide,
         {},
         [](devservice::DevService& s) { arrangeGame(s, 6); },
         signInFormShown,
         [](VelmarisaAppState& state, QQuickWindow& window) {
             // The realtime address answers nobody: the game is still read over HTTP while the client
             // keeps trying.
             SessionContext* signedIn = state.session();
             openGame(state, window, false, [signedIn](LiveGameSession* game) {
                 const AppConfig& config = signedIn->config();
                 // The replacement shares the HTTP client, tokens, storage and clock of the
                 // signed-in session, so reads still work as the same player, and only the
                 // realtime address differs. The game is its parent and frees it.
                 game->setSession(new SessionContext(
                     AppConfig(config.apiBaseUrl(), QUrl(QStringLiteral("ws://127.0.0.1:9/v1/realtime")),
                               config.environment()),
                     signedIn->http(), signedIn->tokens(), signedIn->storage(), signedIn->clock(), game));
             });
         }},
    };
}

// Runs during static initialisation, after the constants above it in this file.
const bool registered = registerScenes(scenes);

} // namespace
} // namespace velmarisa::screenshots
