// Practice, opened from the sign-in page without an account: a question, a reveal, the finish, an error and
// the first load, on a wide and a narrow window.
#include "scene.h"

#include "features/practice/practice_screen_state.h"
#include "tournament_wire.h"

namespace velmarisa::screenshots {
namespace {

// The POST that starts a round. Three of the scene kinds below change its next outcome before
// practice opens: a ready reply, a failure or a delay. The question and reveal scenes leave it to
// the service.
const QString kCreate = QStringLiteral("/v1/practice/sessions");

// Looks the model up by object name on each call instead of keeping a pointer, so it can be asked
// before the screen exists; openPractice treats a null result as not there yet.
PracticeScreenState* practiceModel(QQuickWindow& window) {
    return findInWindow<PracticeScreenState>(window, QStringLiteral("practiceModel"));
}

// Opens practice as "Тренировка без аккаунта" does and waits until it shows `display`.
void openPractice(VelmarisaAppState& state, QQuickWindow& window, PracticeScreenState::Display display) {
    state.navigator()->open(QStringLiteral("practice"),
                            {{QStringLiteral("session"), QVariant::fromValue(state.session())}});
    // Both conditions count: the display has to match and the model must no longer be busy, so a
    // display reached while a request is still running does not end the wait.
    waitFor([&] {
        PracticeScreenState* model = practiceModel(window);
        return model && !model->busy() && model->display() == display;
    });
    // The wait looks at the model's state, not at what has been drawn; the extra spin leaves the
    // window time to follow.
    spin(300);
}

QList<Scene> scenes() {
    const QSize wide(1366, 820);
    const QSize narrow(420, 820);
    const auto nothing = [](devservice::DevService&) {};
    // Starting a round returns one that is already over, so the finish appears without answering
    // anything. Index 7 of 8 is the last question when counting from zero, and 6 of the 8 are
    // correct.
    const auto finishedRound = [](devservice::DevService& service) {
        // Taken from the service's clock, not the machine's. The same value serves as server time
        // and deadline, so the time left is zero.
        const QString now = devservice::wireTime(service.clock().now());
        service.respondNext("POST", kCreate,
                            devservice::Reply::json(200, {{"sessionId", "pr-demo"},
                                                          {"phase", "FINISHED"},
                                                          {"questionIndex", 7},
                                                          {"questionCount", 8},
                                                          {"serverTime", now},
                                                          {"deadline", now},
                                                          {"correct", 6}}));
    };
    const auto unreachable = [](devservice::DevService& service) {
        service.failNext("POST", kCreate, 503, QStringLiteral("UNAVAILABLE"));
    };
    // The reply is held back far longer than the 500 the loading scene spins, so that scene ends
    // with the request still open.
    const auto slow = [](devservice::DevService& service) { service.delayNext("POST", kCreate, 60'000); };
    QList<Scene> list;
    // The wide pass has an empty suffix, giving "practice-question", and the narrow one gives
    // "practice-question-narrow". The lambdas capture nothing from the loop, so they stay valid
    // after it ends.
    for (const auto& [suffix, size] :
         {std::pair{QString(), wide}, std::pair{QStringLiteral("-narrow"), narrow}}) {
        list.append({"practice-question" + suffix,
                     size,
                     {},
                     nothing,
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) {
                         openPractice(s, w, PracticeScreenState::Display::Question);
                     }});
        list.append(
            {"practice-reveal" + suffix,
             size,
             {},
             nothing,
             signInFormShown,
             [](VelmarisaAppState& s, QQuickWindow& w) {
                 openPractice(s, w, PracticeScreenState::Display::Question);
                 // The answer comes after openPractice has waited for the question. The reveal is
                 // a later display of the same model, hence the second wait.
                 practiceModel(w)->answer(QStringLiteral("b"));
                 waitFor([&] { return practiceModel(w)->display() == PracticeScreenState::Display::Reveal; });
                 spin(300);
             }});
        list.append({"practice-finish" + suffix,
                     size,
                     {},
                     finishedRound,
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) {
                         openPractice(s, w, PracticeScreenState::Display::Finished);
                     }});
        list.append({"practice-error" + suffix,
                     size,
                     {},
                     unreachable,
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) {
                         openPractice(s, w, PracticeScreenState::Display::Failed);
                     }});
        list.append({"practice-loading" + suffix,
                     size,
                     {},
                     slow,
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow&) {
                         // Opens the screen directly: openPractice would wait for the model to
                         // stop being busy, which the delayed reply prevents.
                         s.navigator()->open(QStringLiteral("practice"),
                                             {{QStringLiteral("session"), QVariant::fromValue(s.session())}});
                         spin(500);
                     }});
    }
    return list;
}

// The variable exists for its initializer, which registers the function during static
// initialization. The unnamed namespace keeps this name and scenes() private, so other scene files
// can reuse both.
const bool registered = registerScenes(scenes);

} // namespace
} // namespace velmarisa::screenshots
