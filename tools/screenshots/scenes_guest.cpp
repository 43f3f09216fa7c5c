// Guest play from the signed-out start: the journey with its list, loading, failure and empty states, the
// enrolment form (plain, with a promo code, with each of its messages) and the guest lobby, on a wide and a
// narrow window.
#include "scene.h"

#include "features/guest/guest_enrollment_state.h"
#include "features/guest/guest_journey_state.h"
#include "features/guest/guest_lobby_state.h"

#include <QQuickItem>

namespace velmarisa::screenshots {
namespace {

// The request that the loading, failure and empty scenes slow down, fail or answer themselves. It
// has to match the path the client asks for, or those scenes would show the ordinary list.
const QString kCatalogue = QStringLiteral("/v1/player/tournaments");

// Null until the journey's model exists in the window, so callers test it before use.
GuestJourneyState* journey(QQuickWindow& window) {
    return findInWindow<GuestJourneyState>(window, QStringLiteral("guestJourneyModel"));
}

// Null while no enrolment form is open. The steps below use that both to wait for the form and to
// notice that it has gone.
GuestEnrollmentState* enrollment(QQuickWindow& window) {
    return findInWindow<GuestEnrollmentState>(window, QStringLiteral("guestEnrollmentModel"));
}

// The journey over the sign-in screen, as the guest button opens it; waits for `settled`.
void openJourney(VelmarisaAppState& state, QQuickWindow& window,
                 const std::function<bool(GuestJourneyState&)>& settled) {
    // The session is passed along as a route parameter, wrapped in a QVariant.
    state.navigator()->open(QStringLiteral("guest"), {{"session", QVariant::fromValue(state.session())}});
    // The pointer rests away from the page, so that no tooltip shows.
    const QPointF corner(window.width() - 1, window.height() - 1);
    // A move with no button held, to the last pixel of the window: (1365, 819) in the wide size.
    // It is sent straight to the window, so the real cursor stays where it is.
    QMouseEvent away(QEvent::MouseMove, corner, window.mapToGlobal(corner), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &away);
    // The model is tested first, so `settled` can take a reference and never meets a null one.
    waitFor([&] { return journey(window) && settled(*journey(window)); });
    spin(400);
}

// Loaded covers an empty list too, so it does not promise that there is a card to tap.
void openLoadedJourney(VelmarisaAppState& state, QQuickWindow& window) {
    openJourney(state, window,
                [](GuestJourneyState& j) { return j.state() == GuestJourneyState::State::Loaded; });
}

// The enrolment form of the first tournament in the list, the name typed.
void openEnrollment(VelmarisaAppState& state, QQuickWindow& window, const QString& nickname) {
    // The cards come from the loaded list, so loading has to finish before one is looked for.
    openLoadedJourney(state, window);
    if (auto* card = findInWindow<QQuickItem>(window, QStringLiteral("guestTournamentCard")))
        QMetaObject::invokeMethod(card, "tapped");
    // The form appears in answer to the tap and may take a moment, so it is awaited and then
    // looked up afresh before the name goes in.
    waitFor([&] { return enrollment(window) != nullptr; });
    if (auto* form = enrollment(window))
        form->setNickname(nickname);
    spin(400);
}

void join(QQuickWindow& window) {
    if (auto* form = enrollment(window)) {
        form->join();
        // Two ways to finish: the form is gone, as when the guest moves on to the lobby, or it is
        // still there and no longer joining, as after a refusal. The form is looked up on each
        // check because the pointer from before the call may no longer be valid.
        waitFor([&] { return !enrollment(window) || !enrollment(window)->joining(); });
    }
    spin(400);
}

QList<Scene> scenes() {
    const QSize wide(1366, 820);
    const QSize narrow(420, 820);
    const auto nothing = [](devservice::DevService&) {};
    QList<Scene> list;
    // Both sizes get the same scenes; "guest-lobby" and "guest-lobby-narrow" differ in name and
    // window size alone.
    for (const auto& [suffix, size] :
         {std::pair{QString(), wide}, std::pair{QStringLiteral("-narrow"), narrow}}) {
        list.append({"guest-journey" + suffix, size, {}, nothing, signInFormShown, openLoadedJourney});
        list.append({"guest-journey-loading" + suffix,
                     size,
                     {},
                     [](devservice::DevService& service) { service.delayNext("GET", kCatalogue, 60'000); },
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) {
                         // Accepts any state once the model exists. Waiting for Loaded would
                         // defeat the scene, whose catalogue reply is being held back.
                         openJourney(s, w, [](GuestJourneyState&) { return true; });
                     }});
        list.append({"guest-journey-error" + suffix,
                     size,
                     {},
                     [](devservice::DevService& service) {
                         // Arranged before the journey opens, so its catalogue request is the one
                         // that fails; the opening step then waits for Failed, since Loaded would
                         // not come.
                         service.failNext("GET", kCatalogue, 503, QStringLiteral("UNAVAILABLE"));
                     },
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) {
                         openJourney(s, w, [](GuestJourneyState& j) {
                             return j.state() == GuestJourneyState::State::Failed;
                         });
                     }});
        list.append({"guest-journey-empty" + suffix,
                     size,
                     {},
                     [](devservice::DevService& service) {
                         // A successful reply with an empty array, not a failure, so the ordinary
                         // wait for Loaded still fits.
                         service.respondNext("GET", kCatalogue,
                                             devservice::Reply::json(200, {{"tournaments", QJsonArray()}}));
                     },
                     signInFormShown,
                     openLoadedJourney});
        list.append({"guest-enrollment" + suffix,
                     size,
                     {},
                     nothing,
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) {
                         openEnrollment(s, w, QStringLiteral("Гость Аня"));
                     }});
        list.append({"guest-enrollment-promo" + suffix,
                     size,
                     {},
                     nothing,
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) {
                         openEnrollment(s, w, QStringLiteral("Гость Аня"));
                         // The code is entered but the form is not sent, so the picture shows it
                         // before any attempt to join.
                         if (auto* form = enrollment(w))
                             form->setPromoCode(QStringLiteral("VESNA2026"));
                         spin(300);
                     }});
        list.append({"guest-enrollment-short-name" + suffix,
                     size,
                     {},
                     nothing,
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) {
                         // Three characters with the spaces, one without them, so the name is
                         // short once the blanks are left out.
                         openEnrollment(s, w, QStringLiteral(" я "));
                         join(w);
                     }});
        list.append({"guest-enrollment-failed" + suffix,
                     size,
                     {},
                     [](devservice::DevService& service) {
                         // Affects the request made on joining and not the catalogue, so the list
                         // loads and the form opens normally before the refusal arrives.
                         service.failNext("POST", QStringLiteral("/v1/guest/session"), 404,
                                          QStringLiteral("TOURNAMENT_NOT_FOUND"));
                     },
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) {
                         openEnrollment(s, w, QStringLiteral("Гость Аня"));
                         join(w);
                     }});
        list.append({"guest-lobby" + suffix,
                     size,
                     {},
                     nothing,
                     signInFormShown,
                     [](VelmarisaAppState& s, QQuickWindow& w) {
                         openEnrollment(s, w, QStringLiteral("Гость Аня"));
                         join(w);
                         // The end of join says that the form is finished, not that the lobby has
                         // its data, so the lobby's own readiness is awaited separately.
                         waitFor([&] {
                             auto* lobby =
                                 findInWindow<GuestLobbyState>(w, QStringLiteral("guestLobbyModel"));
                             return lobby && lobby->ready();
                         });
                         spin(400);
                     }});
    }
    return list;
}

// Registration happens while this constant is initialised, so nothing else in this file has to
// call it.
const bool registered = registerScenes(scenes);

} // namespace
} // namespace velmarisa::screenshots
