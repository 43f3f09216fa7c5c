// The sign-in, shell and tournament scenes.
#include "scene.h"

namespace velmarisa::screenshots {
namespace {

// The entries are rendered in this order and fill the fields of Scene by position: name, size,
// component, arrange, ready, act. An entry that ends after its ready condition has no act, so it
// goes straight to the settling wait.
QList<Scene> scenes() {
    const QSize wide(1366, 820);
    const QSize narrow(820, 820);
    // The starting point of most client scenes: the compatibility check has passed and the form is
    // showing, so an act may use the sign-in flow at once.
    const auto signInForm = [](VelmarisaAppState& s, QQuickWindow& window) {
        return gateIs(s, VelmarisaAppState::Gate::Compatible) && flowShows(window, AuthFlow::Page::Form);
    };
    // For the scenes that show a QML body alone: they wait for no state of the client, but the
    // settling wait still follows.
    const auto always = [](VelmarisaAppState&, QQuickWindow&) { return true; };
    // The launch scene holds the compatibility reply for 60 seconds. That is well beyond the 10
    // seconds allowed for becoming ready plus the settling limit of 1.3 seconds, so the picture is
    // taken while the check is still pending.
    return {
        {"launch",
         wide,
         {},
         [](devservice::DevService& s) { s.delayNext("GET", "/compatibility", 60000); },
         [](VelmarisaAppState& s, QQuickWindow&) { return gateIs(s, VelmarisaAppState::Gate::Checking); }},
        {"compatibility-failed",
         wide,
         {},
         [](devservice::DevService& s) { s.setCompatibilityMode(devservice::CompatibilityMode::failing); },
         [](VelmarisaAppState& s, QQuickWindow&) { return gateIs(s, VelmarisaAppState::Gate::CheckFailed); }},
        {"upgrade-required",
         wide,
         {},
         [](devservice::DevService& s) {
             // Arrangement runs before the client is created, so its very first compatibility
             // check already meets this mode.
             s.setCompatibilityMode(devservice::CompatibilityMode::upgradeRequired);
         },
         [](VelmarisaAppState& s, QQuickWindow&) {
             // Waits for the gate itself, since the sign-in form condition requires a compatible
             // client and would never hold here.
             return gateIs(s, VelmarisaAppState::Gate::UpgradeRequired);
         }},
        {"shell-wide", wide, {}, [](devservice::DevService&) {}, signInForm, signInDemo},
        {"shell-narrow", narrow, {}, [](devservice::DevService&) {}, signInForm, signInDemo},
        {"sign-in-login", wide, {}, [](devservice::DevService&) {}, signInForm},
        {"sign-in-login-high-contrast",
         wide,
         {},
         [](devservice::DevService&) {},
         signInForm,
         [](VelmarisaAppState& state, QQuickWindow&) { state.preferences()->setSystemHighContrast(true); }},
        {"sign-in-login-narrow", QSize(420, 820), {}, [](devservice::DevService&) {}, signInForm},
        {"sign-in-wrong-password",
         wide,
         {},
         [](devservice::DevService&) {},
         signInForm,
         [](VelmarisaAppState&, QQuickWindow& window) {
             submit(window, QString::fromLatin1(devservice::demo::kPlayerEmail),
                    QStringLiteral("Not-The-Password-1"));
             // Waiting for the error text keeps the picture from being taken while the request is
             // still under way.
             waitFor([&] { return !signInFlow(window)->error().isEmpty(); });
         }},
        {"sign-in-registration",
         wide,
         {},
         [](devservice::DevService&) {},
         signInForm,
         [](VelmarisaAppState&, QQuickWindow& window) { signInFlow(window)->toggleRegistration(); }},
        {"sign-in-recovery",
         narrow,
         {},
         [](devservice::DevService&) {},
         signInForm,
         [](VelmarisaAppState&, QQuickWindow& window) { signInFlow(window)->toggleRecovery(); }},
        {"sign-in-verification",
         wide,
         {},
         [](devservice::DevService&) {},
         signInForm,
         [](VelmarisaAppState&, QQuickWindow& window) {
             // The mode is switched before submitting, so the same helper sends a registration
             // instead of a sign-in.
             signInFlow(window)->toggleRegistration();
             submit(window, QStringLiteral("new.player@velmarisa.example"),
                    QString::fromLatin1(devservice::demo::kPassword));
             waitFor([&] { return flowShows(window, AuthFlow::Page::Verification); });
         }},
        {"sign-in-code-rejected",
         wide,
         {},
         [](devservice::DevService&) {},
         signInForm,
         [](VelmarisaAppState&, QQuickWindow& window) {
             // The recovery steps depend on their order: request a code by e-mail address, wait
             // for the reset page, fill in code and password, then save. The fixed code stands for
             // a wrong one, and the scene ends when the flow reports it as invalid.
             AuthFlow* flow = signInFlow(window);
             flow->toggleRecovery();
             submit(window, QString::fromLatin1(devservice::demo::kPlayerEmail), {});
             waitFor([&] { return flowShows(window, AuthFlow::Page::Reset); });
             flow->setCode(QStringLiteral("000000"));
             flow->setNewPassword(QStringLiteral("Orvel-Flies-2027"));
             flow->savePassword();
             waitFor([&] { return flow->recoveryStage() == AuthFlow::RecoveryStage::invalidCode; });
         }},
        {"sign-in-suspended",
         wide,
         {},
         [](devservice::DevService&) {},
         signInForm,
         [](VelmarisaAppState&, QQuickWindow& window) {
             // The credentials belong to the suspended demo account, so this attempt ends on the
             // Suspended page and not on SignedIn, which is why signInDemo is not used.
             submit(window, QString::fromLatin1(devservice::demo::kSuspendedEmail),
                    QString::fromLatin1(devservice::demo::kPassword));
             waitFor([&] { return flowShows(window, AuthFlow::Page::Suspended); });
         }},
        {"sign-in-loading",
         wide,
         {},
         [](devservice::DevService& s) { s.delayNext("POST", "/v1/auth/login", 60000); },
         signInForm,
         [](VelmarisaAppState&, QQuickWindow& window) {
             // There is deliberately no wait: the arrangement holds the login reply for 60
             // seconds, so the request is still pending when the picture is taken.
             submit(window, QString::fromLatin1(devservice::demo::kPlayerEmail),
                    QString::fromLatin1(devservice::demo::kPassword));
         }},
        {"sign-in-reset",
         wide,
         {},
         [](devservice::DevService&) {},
         signInForm,
         [](VelmarisaAppState&, QQuickWindow& window) {
             // Recovery needs just the address, so the password is left empty. The scene stops at
             // the reset page, before a code is entered.
             signInFlow(window)->toggleRecovery();
             submit(window, QString::fromLatin1(devservice::demo::kPlayerEmail), {});
             waitFor([&] { return flowShows(window, AuthFlow::Page::Reset); });
         }},
        {"sign-in-recovery-success",
         wide,
         {},
         [](devservice::DevService&) {},
         signInForm,
         [](VelmarisaAppState&, QQuickWindow& window) {
             AuthFlow* flow = signInFlow(window);
             flow->toggleRecovery();
             submit(window, QString::fromLatin1(devservice::demo::kPlayerEmail), {});
             waitFor([&] { return flowShows(window, AuthFlow::Page::Reset); });
             // Acts run while the scene is being staged, so currentService() is valid here. The
             // code is read after the reset page has appeared, because it comes from the mail this
             // very request caused; with no code mailed the field gets empty text.
             flow->setCode(currentService()
                               .lastMailedCode(QString::fromLatin1(devservice::demo::kPlayerEmail))
                               .value_or(""));
             flow->setNewPassword(QStringLiteral("Orvel-Flies-2027"));
             flow->savePassword();
             waitFor([&] { return flowShows(window, AuthFlow::Page::RecoverySuccess); });
         }},
        {"sign-in-offline",
         wide,
         {},
         [](devservice::DevService&) {},
         [](VelmarisaAppState& s, QQuickWindow& window) {
             // StagedScene recognises this scene by its name, "sign-in-offline", and gives it
             // storage whose operations throw. Renaming the scene means changing the name there
             // too, or it gets ordinary in-memory storage.
             return gateIs(s, VelmarisaAppState::Gate::Compatible) &&
                    flowShows(window, AuthFlow::Page::Offline);
         }},
        {"sign-in-expired",
         wide,
         {},
         [](devservice::DevService&) {},
         signInForm,
         [](VelmarisaAppState& state, QQuickWindow& window) {
             // Sign-in comes first so that there is a session to lose; then the account is
             // disabled and a refresh is requested explicitly.
             signInDemo(state, window);
             currentService().setAccountStatus(QString::fromLatin1(devservice::demo::kPlayerEmail),
                                               devservice::AccountStatus::disabled);
             // The act is not a coroutine and cannot await the refresh, so it is started detached
             // and the wait below spins the event loop until its effect shows.
             detached(state.controller()->refresh());
             waitFor([&] { return flowShows(window, AuthFlow::Page::Expired); });
         }},
        {"catalogue-upcoming",
         wide,
         {},
         [](devservice::DevService&) {},
         signInForm,
         [](VelmarisaAppState& s, QQuickWindow& w) { showTab(s, w, 0); }},
        {"catalogue-upcoming-narrow",
         QSize(420, 820),
         {},
         [](devservice::DevService&) {},
         signInForm,
         [](VelmarisaAppState& s, QQuickWindow& w) { showTab(s, w, 0); }},
        {"catalogue-mine",
         wide,
         {},
         [](devservice::DevService&) {},
         signInForm,
         [](VelmarisaAppState& s, QQuickWindow& w) { showTab(s, w, 1); }},
        {"catalogue-finished",
         wide,
         {},
         [](devservice::DevService&) {},
         signInForm,
         [](VelmarisaAppState& s, QQuickWindow& w) { showTab(s, w, 2); }},
        {"catalogue-empty",
         wide,
         {},
         [](devservice::DevService&) {},
         signInForm,
         [](VelmarisaAppState& s, QQuickWindow& w) {
             // The list is loaded before the search is set, so the empty result comes from the
             // search text and not from a load still running.
             if (K4TournamentsState* catalogue = openCatalogue(s, w))
                 catalogue->setSearchText(QStringLiteral("Нет такого турнира"));
         }},
        {"catalogue-error",
         wide,
         {},
         [](devservice::DevService& s) {
             // The scripted failure is limited to the tournament list, which leaves the sign-in
             // before it unaffected.
             s.respondNext("GET", "/v1/player/tournaments",
                           devservice::Reply::error(503, "MAINTENANCE", "down"), 50);
         },
         signInForm,
         [](VelmarisaAppState& s, QQuickWindow& w) { openCatalogue(s, w); }},
        {"catalogue-filters",
         wide,
         {},
         [](devservice::DevService&) {},
         signInForm,
         [](VelmarisaAppState& s, QQuickWindow& w) {
             if (K4TournamentsState* catalogue = openCatalogue(s, w)) {
                 // The filters are set before the sheet opens, so that it is opened with them
                 // already in place.
                 catalogue->setFilters(QStringLiteral("week"), QStringLiteral("all"),
                                       QStringLiteral("команд"), true, 10, 60);
                 catalogue->openFilters();
                 // Existing is not enough: "opened" is waited for so that the sheet is not
                 // pictured halfway through its transition.
                 waitFor([&] {
                     auto* sheet = findInWindow<QObject>(w, QStringLiteral("filterSheet"));
                     return sheet && sheet->property("opened").toBool();
                 });
             }
         }},
        {"catalogue-favourites",
         wide,
         {},
         [](devservice::DevService&) {},
         signInForm,
         [](VelmarisaAppState& s, QQuickWindow& w) {
             K4TournamentsState* catalogue = openCatalogue(s, w);
             // Rows 0 and 2 are read below, so at least three cards are needed; with fewer the
             // scene stays on the plain catalogue.
             if (!catalogue || catalogue->cards()->count() < 3)
                 return;
             for (int row : {0, 2}) {
                 const QString id =
                     catalogue->cards()
                         ->data(catalogue->cards()->index(row), TournamentCardList::TournamentIdRole)
                         .toString();
                 // The id is taken from the card model, so the scene does not depend on particular
                 // demo tournaments. Each toggle is seen to take effect before the next row is
                 // handled.
                 catalogue->favorites()->toggle(id);
                 waitFor([&] { return catalogue->favorites()->contains(id); });
             }
             // Emits the button's signal by name, which runs its handler without a mouse event and
             // leaves the pointer where it was.
             if (auto* button = findInWindow<QObject>(w, QStringLiteral("favoritesButton")))
                 QMetaObject::invokeMethod(button, "clicked");
             // The list object may exist before its rows do, so the wait is for a non-zero count.
             waitFor([&] {
                 auto* list = findInWindow<QObject>(w, QStringLiteral("favoritesList"));
                 return list && list->property("count").toInt() > 0;
             });
         }},
        {"loading-scene", wide,
         "K4Background { anchors.fill: parent; AuthLoadingScene { anchors.fill: parent } }",
         [](devservice::DevService&) {}, always},
        {"tournament-hero", QSize(900, 420),
         "K4Background { anchors.fill: parent; Row { x: 24; y: 24; spacing: 24\n"
         "  K4TournamentHero { width: 480; tournament: ({ title: \"Кубок северных городов\", "
         "registrationStatus: \"REGISTERED\", startAt: \"2026-12-20T15:00:00Z\", questionCount: 20, "
         "trophyKey: \"trophy-04\" }) }\n"
         "  K4TournamentHero { width: 320 } } }",
         [](devservice::DevService&) {}, always},
        {"intro-mid-flight", wide,
         "K4Background { anchors.fill: parent; AuthIntro { anchors.fill: parent; t: 0.5 } }",
         [](devservice::DevService&) {}, always},
        detailScene("tournament-detail", wide, "trn-shot-open",
                    [](devservice::Tournament& t, const QDateTime&) { t.spectatorsAllowed = true; }),
        detailScene("tournament-detail-compact", QSize(720, 820), "trn-shot-open",
                    [](devservice::Tournament&, const QDateTime&) {}),
        detailScene(
            "tournament-detail-registered", wide, "trn-shot-registered",
            [](devservice::Tournament&, const QDateTime&) {},
            [](devservice::DevService& s) { enrolDemo(s, "trn-shot-registered"); }),
        detailScene("tournament-detail-subscription", wide, "trn-shot-subscription",
                    [](devservice::Tournament& t, const QDateTime&) { t.subscriptionRequired = true; }),
        detailScene(
            "tournament-detail-identity", wide, "trn-shot-identity",
            [](devservice::Tournament& t, const QDateTime&) { t.identityConfirmationRequired = true; }),
        detailScene("tournament-detail-closed", wide, "trn-shot-closed",
                    [](devservice::Tournament& t, const QDateTime& now) {
                        // Capacity is cut to the seven bots that addTournament puts in, while the
                        // registration window stays open for another ten minutes. Time is
                        // therefore not what closes registration here.
                        t.capacity = 7;
                        t.registrationClosesAt = now.addSecs(600);
                    }),
        detailScene("tournament-detail-finished", wide, "trn-shot-finished",
                    [](devservice::Tournament& t, const QDateTime& now) {
                        // With the default duration of 25 minutes, a start three hours ago puts
                        // the end 2 hours 35 minutes in the past. The registration times are set
                        // again because they were derived from the default start.
                        t.startAt = now.addSecs(-3 * 3600);
                        t.registrationOpensAt = t.startAt.addDays(-1);
                        t.registrationClosesAt = t.startAt.addSecs(-60);
                    }),
        detailScene(
            "tournament-detail-game", wide, "trn-shot-game", [](devservice::Tournament&, const QDateTime&) {},
            [](devservice::DevService& s) {
                // Both calls look the tournament up by id, so they belong in the step after it is
                // added. The player is enrolled before the game opens.
                enrolDemo(s, "trn-shot-game");
                s.openTournamentGame("trn-shot-game");
            }),
        {"tournament-rules",
         wide,
         {},
         [](devservice::DevService& s) {
             addTournament(s, "trn-shot-rules", [](devservice::Tournament&, const QDateTime&) {});
         },
         signInForm,
         [](VelmarisaAppState& state, QQuickWindow& window) {
             openTournamentPage(window, state, QStringLiteral("tournamentDetail"),
                                {{"tournamentId", "trn-shot-rules"}}, "tournamentDetail");
             // The button can be looked up without a further wait because openTournamentPage has
             // already waited for the page's model to load.
             auto* rules = window.findChild<QQuickItem*>(QStringLiteral("rulesButton"));
             QMetaObject::invokeMethod(rules, "clicked");
             // Ends once the rules page exists; its transition is left to the settling wait of
             // StagedScene.
             waitFor([&] { return window.findChild<QQuickItem*>(QStringLiteral("tournamentRulesPage")); });
         }},
        {"tournament-lobby",
         wide,
         {},
         [](devservice::DevService& s) {
             addTournament(s, "trn-shot-lobby", [](devservice::Tournament& t, const QDateTime& now) {
                 // 462 seconds ahead, counted from the exact time and not from a whole minute, so
                 // the countdown starts at 7:42 and loses whatever time staging takes.
                 t.startAt = now.addSecs(7 * 60 + 42);
             });
             enrolDemo(s, "trn-shot-lobby");
         },
         signInForm,
         [](VelmarisaAppState& state, QQuickWindow& window) {
             // The model name "lobby" makes the wait look at the "ready" property instead of
             // "loadState".
             openTournamentPage(window, state, QStringLiteral("tournamentLobby"),
                                {{"tournamentId", "trn-shot-lobby"}}, "lobby");
         }},
        {"tournament-lobby-short",
         QSize(1000, 640),
         {},
         [](devservice::DevService& s) {
             addTournament(s, "trn-shot-lobby", [](devservice::Tournament& t, const QDateTime& now) {
                 // 111,900 seconds, or 1 day, 7 hours and 5 minutes: a countdown longer than a
                 // day, in a smaller window. The id may repeat that of the previous scene because
                 // every scene has its own service.
                 t.startAt = now.addSecs(31 * 3600 + 5 * 60);
             });
             enrolDemo(s, "trn-shot-lobby");
         },
         signInForm,
         [](VelmarisaAppState& state, QQuickWindow& window) {
             openTournamentPage(window, state, QStringLiteral("tournamentLobby"),
                                {{"tournamentId", "trn-shot-lobby"}}, "lobby");
         }},
    };
}

// The constant exists for its initialiser, which hands over the function during static
// initialisation; the list itself is built when the tool asks for it.
const bool registered = registerScenes(scenes);

} // namespace
} // namespace velmarisa::screenshots
