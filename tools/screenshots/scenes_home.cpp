// The home section and a news item, from the local service's demo world; the home section also with its
// reminders: to confirm name and city for tournaments, and what the profile still lacks.
#include "scene.h"

#include "features/home/k4_home_state.h"
#include "features/home/k4_news_detail.h"
#include "features/shell/active_game_gate.h"

#include <QJsonObject>
#include <QQuickItem>

namespace velmarisa::screenshots {
namespace {

const QString kIdentityPath = QStringLiteral("/v1/player/legal-confirmations/tournament-identity");

// Signs in, lets the shell settle past its game check, and waits for the home section's load.
K4HomeState* showHome(VelmarisaAppState& state, QQuickWindow& window) {
    signInDemo(state, window);
    waitFor([&] {
        auto* gate = findInWindow<ActiveGameGate>(window, QStringLiteral("activeGameGate"));
        return gate && gate->stage() == ActiveGameGate::Stage::Sections;
    });
    auto* gate = findInWindow<ActiveGameGate>(window, QStringLiteral("activeGameGate"));
    // The demo player may be in a running game; these scenes show the section without it.
    if (gate && gate->offersReturn())
        gate->leaveGame();
    if (auto* shell = findInWindow<ProductShell>(window))
        shell->setSection(ProductShell::home);
    K4HomeState* home = nullptr;
    waitFor([&] {
        home = findInWindow<K4HomeState>(window, QStringLiteral("homeModel"));
        return home && home->state() == K4HomeState::State::Ready && !home->gameRunning();
    });
    return home;
}

void openNews(VelmarisaAppState& state, QQuickWindow& window) {
    K4HomeState* home = showHome(state, window);
    if (!home || !home->hasNews())
        return;
    home->openNews(0);
    waitFor([&] {
        auto* detail = findInWindow<K4NewsDetail>(window, QStringLiteral("newsDetail"));
        return detail && !detail->title().isEmpty();
    });
}

QList<Scene> scenes() {
    const QSize wide(1366, 820);
    const QSize narrow(420, 820);
    const auto nothing = [](devservice::DevService&) {};
    QList<Scene> list;
    for (const auto& [suffix, size] :
         {std::pair{QString(), wide}, std::pair{QStringLiteral("-narrow"), narrow}}) {
        list.append(
            {"home" + suffix, size, {}, nothing, signInFormShown, [](VelmarisaAppState& s, QQuickWindow& w) {
                 showHome(s, w);
             }});
        list.append({"news-detail" + suffix, size, {}, nothing, signInFormShown, openNews});
    }
    // The end of the section: the nearest tournaments and the news.
    list.append(
        {"home-news-narrow", narrow, {}, nothing, signInFormShown, [](VelmarisaAppState& s, QQuickWindow& w) {
             showHome(s, w);
             spin(200);
             if (auto* content = findInWindow<QQuickItem>(w, QStringLiteral("homeContent")))
                 content->setProperty("contentY",
                                      content->property("contentHeight").toReal() - content->height());
         }});
    // Both reminders: name and city for tournaments, and what the profile still lacks.
    list.append(
        {"home-reminders",
         narrow,
         {},
         [](devservice::DevService& s) {
             const QJsonObject identity{{"enabled", true}, {"legacyReminder", true}, {"confirmed", false}};
             s.respondNext("GET", kIdentityPath, devservice::Reply::json(200, identity), 10);
             if (devservice::Account* account =
                     s.accounts().byEmail(QString::fromLatin1(devservice::demo::kPlayerEmail))) {
                 devservice::PlayerProfile& profile = s.profiles().of(account->id);
                 profile.city.clear();
                 profile.dateOfBirth = QDate();
             }
         },
         signInFormShown,
         [](VelmarisaAppState& s, QQuickWindow& w) { showHome(s, w); }});
    return list;
}

const bool registered = registerScenes(scenes);

} // namespace
} // namespace velmarisa::screenshots
