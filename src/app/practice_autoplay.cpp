/*
 * Plays one practice round by polling instead of listening for model signals. A repeating timer
 * first waits for the app state to be ready and opens the practice screen, then finds that
 * screen's model in the window's item tree. Whenever the model is idle, one action is scheduled
 * after a random pause, chosen by what the screen displays at that moment. A finished round prints
 * the score and ends the event loop.
 */
#include "practice_autoplay.h"

#include "features/practice/practice_screen_state.h"
#include "screen_model_search.h"
#include "velmarisa_app_state.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTimer>

#include <cstdio>

namespace velmarisa {

namespace {

constexpr std::chrono::milliseconds kLookInterval{50};

class PracticeAutoplay : public QObject {
public:
    PracticeAutoplay(QQuickWindow& window, std::chrono::milliseconds longestPause)
        : QObject(&window), m_window(window), m_longestPause(longestPause) {
        m_look.setInterval(kLookInterval);
        connect(&m_look, &QTimer::timeout, this, &PracticeAutoplay::look);
        m_look.start();
    }

private:
    void look() {
        auto* state = m_window.property("appState").value<VelmarisaAppState*>();
        if (!state)
            return;
        if (!m_opened) {
            if (state->gate() != VelmarisaAppState::Gate::Compatible ||
                state->controller()->status() == AuthStatus::loading)
                return;
            // A false result leaves m_opened unset, so the next look tries to open the screen
            // again.
            m_opened = state->navigator()->open(
                QStringLiteral("practice"),
                {{QStringLiteral("session"), QVariant::fromValue(state->session())}});
            return;
        }
        auto* model = findScreenModel<PracticeScreenState>(m_window.contentItem());
        if (!model || model->busy() || m_acting)
            return;
        // Looks go on every 50 ms during the pause; without this flag a 2000 ms pause could queue
        // about 40 actions.
        m_acting = true;
        // The upper bound is exclusive, hence the + 1: a longest pause of 200 gives 0 to 200 ms.
        const int pause = QRandomGenerator::global()->bounded(int(m_longestPause.count()) + 1);
        QTimer::singleShot(pause, this, [this, model = QPointer(model)] {
            m_acting = false;
            // The screen may have closed or become busy during the pause; the action is then
            // dropped and a later look schedules another.
            if (model && !model->busy())
                act(*model);
        });
    }

    static void act(PracticeScreenState& model) {
        switch (model.display()) {
        case PracticeScreenState::Display::Question: {
            const int options = model.options()->rowCount();
            // Testing for zero first keeps an empty list from reaching the random pick below;
            // otherwise about one question in ten is skipped.
            if (options == 0 || QRandomGenerator::global()->bounded(10) == 0) {
                model.skip();
                return;
            }
            const QModelIndex option =
                model.options()->index(QRandomGenerator::global()->bounded(options), 0);
            model.answer(option.data(PracticeOption::KeyRole).toString());
            return;
        }
        case PracticeScreenState::Display::Reveal:
            model.next();
            return;
        case PracticeScreenState::Display::Failed:
            model.retry();
            return;
        case PracticeScreenState::Display::Finished:
            std::printf("PRACTICE FINISHED %s\n", qPrintable(model.scoreText()));
            std::fflush(stdout);
            QCoreApplication::exit(0);
            return;
        case PracticeScreenState::Display::Loading:
            return;
        }
    }

    QQuickWindow& m_window;
    std::chrono::milliseconds m_longestPause;
    QTimer m_look;
    bool m_opened = false;
    bool m_acting = false;
};

} // namespace

void startPracticeAutoplay(QQuickWindow& window, std::chrono::milliseconds longestPause) {
    // The window is the QObject parent and deletes the player, so m_window needs no null check.
    new PracticeAutoplay(window, longestPause);
}

} // namespace velmarisa
