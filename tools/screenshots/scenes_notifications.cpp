// The notification inbox (with unread and read notifications, and empty), the preferences with a mandatory
// switch and a refused change, and the home section's bell counting the unread ones. The service's inbox
// and preferences are scripted per scene.
#include "scene.h"

#include "features/home/k4_home_state.h"
#include "features/notifications/notification_inbox.h"
#include "features/notifications/notification_preferences.h"
#include "features/notifications/notification_unread_count.h"
#include "features/shell/active_game_gate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace velmarisa::screenshots {
namespace {

// The home bell scene is scripted through this path too, so its count comes from the same items.
const QString kInboxPath = QStringLiteral("/v1/player/notifications");
const QString kPreferencesPath = QStringLiteral("/v1/player/notification-preferences");
// Enough answers for every load of a scene.
constexpr int kAnswers = 20;

// Unread comes in two forms: n1 has a null readAt and n2 has none at all, while n3 and n4 carry a
// time. The bell scene waits for a count above zero, so at least one item has to stay unread. n1
// is the only one that leads somewhere.
QJsonObject inbox() {
    return QJsonDocument::fromJson(R"({"items":[
        {"id":"n1","category":"TOURNAMENT","title":"Турнир «Весенний кубок» начнётся через 15 минут",
         "body":"Зайдите в лобби заранее, чтобы не пропустить первый вопрос.","readAt":null,
         "destinationType":"TOURNAMENT","destinationId":"3f2b8c1e-9a4d-4e6f-8b1a-2c3d4e5f6a7b"},
        {"id":"n2","category":"ACHIEVEMENT","title":"Новая награда: «Первый полёт»",
         "body":"Вы сыграли свой первый турнир до конца.",
         "destinationType":"NONE"},
        {"id":"n3","category":"RATING","title":"Рейтинг обновлён","body":"Вы поднялись на 12 позиций.",
         "readAt":"2025-03-01T10:00:00Z","destinationType":"NONE"},
        {"id":"n4","category":"SECURITY","title":"Вход с нового устройства",
         "body":"Если это были не вы, смените пароль.","readAt":"2025-02-27T08:30:00Z",
         "destinationType":"NONE"}]})")
        .object();
}

// Returned as bytes because the top level is an array. The order matters:
// openPreferencesWithError() changes the entry at index 3, counted from zero, which is RATING over
// PUSH, switched off and not mandatory.
QByteArray preferences() {
    return R"([
        {"category":"SECURITY","channel":"EMAIL","enabled":true,"mandatory":true},
        {"category":"TOURNAMENT","channel":"PUSH","enabled":true,"mandatory":false},
        {"category":"GAME","channel":"IN_APP","enabled":true,"mandatory":false},
        {"category":"RATING","channel":"PUSH","enabled":false,"mandatory":false},
        {"category":"ACHIEVEMENT","channel":"IN_APP","enabled":true,"mandatory":false},
        {"category":"BILLING","channel":"EMAIL","enabled":false,"mandatory":false}])";
}

void openInbox(VelmarisaAppState& state, QQuickWindow& window) {
    openRoute(window, state, QStringLiteral("notifications"), {});
    waitFor([&] {
        auto* model = findInWindow<NotificationInbox>(window, QStringLiteral("notificationInbox"));
        // Any state other than Loading ends the wait, so the same steps serve the filled and the
        // empty inbox.
        return model && model->state() != NotificationInbox::State::Loading;
    });
}

// The preferences after a change the service refused: the gold line above the switches.
void openPreferencesWithError(VelmarisaAppState& state, QQuickWindow& window) {
    openRoute(window, state, QStringLiteral("notificationPreferences"), {});
    // Declared outside the wait so that the model found there can be used after it.
    NotificationPreferences* model = nullptr;
    waitFor([&] {
        model = findInWindow<NotificationPreferences>(window, QStringLiteral("notificationPreferences"));
        return model && model->state() == NotificationPreferences::State::Ready;
    });
    // Still null if the page never produced its model; there is nothing to change then.
    if (!model)
        return;
    // Queued after the page is ready and for PATCH alone, so the reads keep their scripted answers
    // and the refusal meets the change below.
    currentService().failNext("PATCH", kPreferencesPath, 503, QStringLiteral("UNAVAILABLE"));
    // Turns on the RATING switch, which the script has off, so this is a real change that gets
    // sent.
    model->change(3, true);
    // Waiting for both means the refusal has been handled and the switches are no longer held by
    // the request.
    waitFor([&] { return !model->errorLine().isEmpty() && !model->busy(); });
}

// The home section once its bell has counted the unread notifications.
void showHomeBell(VelmarisaAppState& state, QQuickWindow& window) {
    signInDemo(state, window);
    // The sections have to be on show before one can be chosen; until then the gate is still
    // deciding about a running game.
    waitFor([&] {
        auto* gate = findInWindow<ActiveGameGate>(window, QStringLiteral("activeGameGate"));
        return gate && gate->stage() == ActiveGameGate::Stage::Sections;
    });
    // The pointer inside the wait was local to it, so the gate is looked up once more.
    auto* gate = findInWindow<ActiveGameGate>(window, QStringLiteral("activeGameGate"));
    // The demo player may be in a running game; this scene shows the section without it.
    if (gate && gate->offersReturn())
        gate->leaveGame();
    if (auto* shell = findInWindow<ProductShell>(window))
        shell->setSection(ProductShell::home);
    // The section and its bell load through separate models, and either may finish first. The
    // picture needs both.
    waitFor([&] {
        auto* home = findInWindow<K4HomeState>(window, QStringLiteral("homeModel"));
        auto* unread = findInWindow<NotificationUnreadCount>(window, QStringLiteral("homeUnreadCount"));
        return home && home->state() == K4HomeState::State::Ready && unread && unread->count() > 0;
    });
}

QList<Scene> scenes() {
    const QSize wide(1366, 820);
    const QSize narrow(420, 820);
    const auto withInbox = [](devservice::DevService& s) {
        s.respondNext("GET", kInboxPath, devservice::Reply::json(200, inbox()), kAnswers);
    };
    // An empty list under "items", not a missing field, so this is a normal answer with nothing in
    // it.
    const auto emptyInbox = [](devservice::DevService& s) {
        s.respondNext("GET", kInboxPath, devservice::Reply::json(200, QJsonObject{{"items", QJsonArray()}}),
                      kAnswers);
    };
    // The reply is put together by hand, as status, headers and body, because the body is an array
    // in bytes and not the object that the inbox scenes pass to Reply::json.
    const auto withPreferences = [](devservice::DevService& s) {
        s.respondNext("GET", kPreferencesPath, devservice::Reply{200, {}, preferences()}, kAnswers);
    };
    QList<Scene> list;
    // Each pass adds three scenes, once at 1366 and once at 420 wide; with the bell scene after
    // the loop that makes seven.
    for (const auto& [suffix, size] :
         {std::pair{QString(), wide}, std::pair{QStringLiteral("-narrow"), narrow}}) {
        list.append({"notifications" + suffix, size, {}, withInbox, signInFormShown, openInbox});
        list.append({"notifications-empty" + suffix, size, {}, emptyInbox, signInFormShown, openInbox});
        list.append({"notification-preferences" + suffix,
                     size,
                     {},
                     withPreferences,
                     signInFormShown,
                     openPreferencesWithError});
    }
    // Reuses the filled inbox, since an empty one would leave the count at zero and the wait
    // unfulfilled.
    list.append({"home-unread-narrow", narrow, {}, withInbox, signInFormShown, showHomeBell});
    return list;
}

const bool registered = registerScenes(scenes);

} // namespace
} // namespace velmarisa::screenshots
