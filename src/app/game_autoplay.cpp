/*
 * Plays the client through its own screen models, driven by a repeating timer. Each look reads the
 * application state and moves on from what it finds: it signs in, returns to a running game or
 * asks for one, then answers with random options and closes the result. The models are searched
 * for again at each look, since screens come and go. Delayed steps share one pending flag that
 * keeps the looks idle until the step has run. The program exits with 0 after the requested number
 * of games and with 1 when sign-in cannot go on.
 */
#include "game_autoplay.h"

#include "features/auth/auth_flow.h"
#include "features/gameplay/live_game_session.h"
#include "features/shell/active_game_gate.h"
#include "screen_model_search.h"
#include "velmarisa_app_state.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaEnum>
#include <QPointer>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTimer>

#include <cstdio>
#include <utility>

namespace velmarisa {

namespace {

constexpr std::chrono::milliseconds kLookInterval{250};
constexpr int kShortestAnswerPauseMs = 300;
constexpr int kLongestAnswerPauseMs = 2000;
// The result stays in view this long, as a player would look at it.
constexpr std::chrono::milliseconds kResultViewing{2000};
// While no game is running, the shell asks the service again this often.
constexpr std::chrono::milliseconds kCheckInterval{2000};

class GameAutoplay : public QObject {
public:
    GameAutoplay(QQuickWindow& window, int games) : QObject(&window), m_window(window), m_games(games) {
        m_look.setInterval(kLookInterval);
        connect(&m_look, &QTimer::timeout, this, &GameAutoplay::look);
        m_look.start();
    }

private:
    // One step at a time: nothing is looked at while a paused step is pending.
    void look() {
        // A missing property or one of another type gives null, and the look is skipped.
        auto* state = m_window.property("appState").value<VelmarisaAppState*>();
        if (!state || state->gate() != VelmarisaAppState::Gate::Compatible || m_pending)
            return;
        QQuickItem* root = m_window.contentItem();
        if (state->controller()->status() != AuthStatus::signedIn) {
            if (auto* flow = findScreenModel<AuthFlow>(root))
                signIn(*flow);
            return;
        }
        auto* gate = findScreenModel<ActiveGameGate>(root);
        if (!gate)
            return;
        if (gate->stage() == ActiveGameGate::Stage::Game) {
            if (auto* game = findScreenModel<LiveGameSession>(root))
                play(*game, *gate);
            return;
        }
        // An offered return goes before a new check. The deadline starts out expired, so the first
        // check goes out at once and later ones at least two seconds apart, about every eighth
        // look.
        if (gate->offersReturn()) {
            gate->acceptResume(); // "Вернуться в игру"; it holds for every later game of the shell
        } else if (gate->stage() != ActiveGameGate::Stage::Checking && m_nextCheck.hasExpired()) {
            gate->check();
            m_nextCheck.setRemainingTime(kCheckInterval);
        }
    }

    void signIn(AuthFlow& flow) {
        switch (flow.page()) {
        case AuthFlow::Page::Intro:
            flow.finishIntro();
            return;
        case AuthFlow::Page::Expired:
            flow.retry(); // back to the form
            return;
        case AuthFlow::Page::Form:
            if (flow.busy())
                return;
            // The busy test has to come first, or a look during a running request would count as a
            // refusal. The flag is never cleared: the credentials are sent once per run, and an
            // idle form after that ends the program.
            if (m_signInSent) {
                fail(QStringLiteral("sign-in refused: ") + flow.error());
                return;
            }
            if (qEnvironmentVariableIsEmpty("VELMARISA_AUTOPLAY_EMAIL") ||
                qEnvironmentVariableIsEmpty("VELMARISA_AUTOPLAY_PASSWORD")) {
                fail(QStringLiteral("VELMARISA_AUTOPLAY_EMAIL and VELMARISA_AUTOPLAY_PASSWORD are not set"));
                return;
            }
            flow.setEmail(qEnvironmentVariable("VELMARISA_AUTOPLAY_EMAIL"));
            flow.setPassword(qEnvironmentVariable("VELMARISA_AUTOPLAY_PASSWORD"));
            flow.submit();
            m_signInSent = true;
            return;
        case AuthFlow::Page::Loading:
        case AuthFlow::Page::SignedIn:
            return;
        default:
            fail(QStringLiteral("the sign-in flow stopped at page ") +
                 QLatin1String(QMetaEnum::fromType<AuthFlow::Page>().valueToKey(int(flow.page()))));
            return;
        }
    }

    void play(LiveGameSession& game, ActiveGameGate& gate) {
        if (game.hasResult()) {
            // The result stays up over several looks but must count once. The QPointer clears when
            // its session is destroyed, so a new session at the same address still counts.
            if (m_resultSeen == &game)
                return;
            m_resultSeen = &game;
            later(kResultViewing, [this, gate = QPointer(&gate)] {
                std::printf("GAME FINISHED %d\n", ++m_finished);
                std::fflush(stdout);
                // With a limit of 2, the first result is closed and the second ends the program; 0
                // never ends it.
                if (m_games > 0 && m_finished >= m_games)
                    QCoreApplication::exit(0);
                else if (gate)
                    gate->finishResult(); // "Завершить просмотр"
            });
            return;
        }
        if (!mayAnswer(game))
            return;
        // The upper bound of bounded() is exclusive, hence the + 1: pauses run from 300 to 2000
        // ms.
        const auto pause = std::chrono::milliseconds(
            QRandomGenerator::global()->bounded(kShortestAnswerPauseMs, kLongestAnswerPauseMs + 1));
        later(pause, [game = QPointer(&game)] {
            // The session may have gone or changed during the pause, so the conditions are tested
            // again. They also ensure that options is not empty for the draw: four options give an
            // index from 0 to 3.
            if (!game || !mayAnswer(*game))
                return;
            const QVariantList options = game->options();
            const int choice = QRandomGenerator::global()->bounded(int(options.size()));
            game->select(options.at(choice).toMap().value(QStringLiteral("key")).toString());
            game->submit();
        });
    }

    [[nodiscard]] static bool mayAnswer(const LiveGameSession& game) {
        return game.optionsEnabled() && game.selectedOptionKey().isEmpty() && !game.options().isEmpty();
    }

    template <typename Step> void later(std::chrono::milliseconds pause, Step step) {
        // The flag is cleared before the step runs, so a step could itself call later() without
        // its new flag being lost. With this object as context, a pending step is dropped when the
        // object is destroyed.
        m_pending = true;
        QTimer::singleShot(pause, this, [this, step = std::move(step)] {
            m_pending = false;
            step();
        });
    }

    static void fail(const QString& why) {
        std::fprintf(stderr, "game autoplay: %s\n", qPrintable(why));
        // exit() only asks the event loop to end and then returns, so callers return right after
        // fail().
        QCoreApplication::exit(1);
    }

    QQuickWindow& m_window;
    const int m_games;
    QTimer m_look;
    QDeadlineTimer m_nextCheck;
    bool m_pending = false;
    bool m_signInSent = false;
    QPointer<LiveGameSession> m_resultSeen;
    int m_finished = 0;
};

} // namespace

void startGameAutoplay(QQuickWindow& window, int games) {
    // The window is the parent and deletes the player with itself.
    new GameAutoplay(window, games);
}

} // namespace velmarisa
