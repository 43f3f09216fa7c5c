// The league screens: the catalogue in both regimes with its dialogs, a league's table, the scope table and
// the profile's league card. The service's answers are scripted for these endpoints.
#include "scene.h"

#include "navigation/navigator.h"
#include "velmarisa_modules.h"

#include <QQmlEngine>

namespace velmarisa::screenshots {
namespace {

// The rating of 1240 falls between silver's 1000 and 1499, and silver is the entry that carries a
// membership, so the two must be changed together. Gold leaves out maxRating because nothing lies
// above it. The special leagues cover a pending application, a rejected one, none yet, and a
// league without applications. The apply scene finds its button through the code "perm", so that
// entry has to stay open to applications and free of one.
const QByteArray kStandardCatalogue = R"({"ratingTotal": 1240, "leagues": [
    {"code": "novice", "kind": "STANDARD", "name": "Новички", "badgeKey": "league-novice", "minRating": 0,
     "maxRating": 499, "description": "Первые рейтинговые турниры."},
    {"code": "bronze", "kind": "STANDARD", "name": "Бронзовая лига", "badgeKey": "league-bronze",
     "minRating": 500, "maxRating": 999},
    {"code": "silver", "kind": "STANDARD", "name": "Серебряная лига", "badgeKey": "league-silver",
     "minRating": 1000, "maxRating": 1499, "membership": {"since": "2026-03-01"},
     "description": "Уверенные игроки с опытом нескольких сезонов."},
    {"code": "gold", "kind": "STANDARD", "name": "Золотая лига", "badgeKey": "league-gold", "minRating": 1500},
    {"code": "student", "kind": "SPECIAL", "name": "Студенческая лига", "joinPolicy": "APPLICATION",
     "description": "Для студентов вузов и колледжей.", "application": {"id": "ap-1", "status": "PENDING"}},
    {"code": "kazan-club", "kind": "SPECIAL", "name": "Клуб «Казанский кремль»", "joinPolicy": "APPLICATION",
     "description": "Городской клуб знатоков.", "application": {"id": "ap-0", "status": "REJECTED"}},
    {"code": "perm", "kind": "SPECIAL", "name": "Лига Перми", "joinPolicy": "APPLICATION",
     "description": "Игроки Пермского края."},
    {"code": "school-42", "kind": "SPECIAL", "name": "Школа № 42", "joinPolicy": "ADMIN_ONLY",
     "description": "Команда школы; состав определяет учитель."}
]})";

// The player's current league, "higher", differs from the base league, "young_adult", so both can
// be told apart in the picture. Leagues the player may not choose are marked by selectable, and
// "masters" has no maxAge because it is open upwards. The confirmation scene presses the card of
// "premier_a", which therefore has to stay selectable and must not become the current league.
const QByteArray kAgeLeagues = R"({"enabled": true, "baseLeagueCode": "young_adult", "profileComplete": true,
  "current": {"leagueCode": "higher", "adminLocked": false, "ratingTotal": 1875},
  "leagues": [
    {"code": "children", "name": "Детская лига", "minAge": 7, "maxAge": 11, "selectable": false},
    {"code": "student", "name": "Студенческая лига", "minAge": 18, "maxAge": 22, "selectable": false},
    {"code": "young_adult", "name": "Молодёжная лига", "minAge": 23, "maxAge": 29, "selectable": true},
    {"code": "higher", "name": "Высшая лига", "minAge": 30, "maxAge": 39, "selectable": true},
    {"code": "premier_a", "name": "Премьер-лига «А»", "minAge": 40, "maxAge": 49, "selectable": true},
    {"code": "masters", "name": "Лига мастеров", "minAge": 60, "selectable": true}
]})";

// The "me" block and the row at place 4 describe the same account, acc-me, with the same total of
// 1240, so keep them equal when editing. The last rows drop fields on purpose: place 5 has no
// city, place 6 has no city, avatar or tournament count. Place 3 carries a long name to test the
// column width.
const QByteArray kLeagueTable = R"({"me": {"place": 4, "total": 1240, "accountId": "acc-me"}, "items": [
    {"place": 1, "displayName": "Алиса Морозова", "city": "Казань", "avatarKey": "avatar-bright-girl",
     "accountId": "acc-1", "total": 1490, "tournamentsPlayed": 31},
    {"place": 2, "displayName": "Тимур Ахметов", "city": "Уфа", "avatarKey": "avatar-gamer", "accountId": "acc-2",
     "total": 1410, "tournamentsPlayed": 27},
    {"place": 3, "displayName": "Екатерина Белова-Старовойтова", "city": "Санкт-Петербург",
     "avatarKey": "avatar-wizard-cat", "accountId": "acc-3", "total": 1302, "tournamentsPlayed": 22},
    {"place": 4, "displayName": "Дмитрий Соколов", "city": "Пермь", "avatarKey": "avatar-space-explorer",
     "accountId": "acc-me", "total": 1240, "tournamentsPlayed": 19},
    {"place": 5, "displayName": "Мария Ким", "avatarKey": "avatar-lab-dog", "accountId": "acc-5", "total": 1180,
     "tournamentsPlayed": 12},
    {"place": 6, "displayName": "Иван Петров", "accountId": "acc-6", "total": 1005}
]})";

// The top level is an array, not an object. The LEAGUE entry repeats the place 4 and the total
// 1240 of kLeagueTable, so the scope and the table beside it agree.
const QByteArray kSummary = R"([
    {"scopeType": "GLOBAL", "scopeKey": "global", "total": 1240, "place": 87},
    {"scopeType": "LEAGUE", "scopeKey": "silver", "total": 1240, "place": 4},
    {"scopeType": "SEASON_GLOBAL", "scopeKey": "spring-2026", "total": 310, "place": 15}
])";

// The body goes out as the bytes given and is not parsed here, which lets one helper serve
// objects, arrays such as kSummary and error bodies. A typo in a literal is therefore not noticed
// at this point.
devservice::Reply json(int status, const QByteArray& body) {
    devservice::Reply reply;
    reply.status = status;
    reply.headers = {{"content-type", "application/json"}};
    reply.body = body;
    return reply;
}

// Every later request of the scene to GET PATH gets this answer.
void script(devservice::DevService& service, const QString& path, devservice::Reply reply) {
    // The 50 is a finite number of answers, far more than a scene is expected to ask for; a scene
    // that read the path more often would run past its script.
    service.respondNext("GET", path, std::move(reply), 50);
}

// The answer for the age leagues selects the regime: a 404 means there are none, and the client
// goes on to the standard catalogue. Without that line the other two answers could stay unread.
void standardRegime(devservice::DevService& service) {
    script(service, QStringLiteral("/v1/player/age-leagues"), json(404, R"({"code": "NOT_FOUND"})"));
    script(service, QStringLiteral("/v1/player/leagues"), json(200, kStandardCatalogue));
    script(service, QStringLiteral("/v1/player/ratings/leaderboard"), json(200, kLeagueTable));
}

// A 200 with enabled set is enough to show the age catalogue, so the standard endpoints are left
// unscripted here.
void ageRegime(devservice::DevService& service) {
    script(service, QStringLiteral("/v1/player/age-leagues"), json(200, kAgeLeagues));
}

// Opens the route and waits until its model (by object name) has an answer.
void openAndWait(QQuickWindow& window, VelmarisaAppState& state, const QString& route, QVariantMap properties,
                 const QString& modelName, const char* readyProperty, int readyValue) {
    openRoute(window, state, route, std::move(properties));
    // The model is looked up afresh on each try, because the page that owns it may not exist yet
    // when the wait begins.
    waitFor([&] {
        QObject* model = window.findChild<QObject*>(modelName);
        // The state is compared as a plain number read through the property system, so the model's
        // header is not needed. A property that does not exist reads as 0, so a misspelt name
        // would pass for a readyValue of 0; the callers wait for 1, 2 or 4.
        return model && model->property(readyProperty).toInt() == readyValue;
    });
}

// Serves both regimes, since the same model reaches loadState 2 with either catalogue. It cannot
// be used where the load is meant to fail.
void openCatalogue(VelmarisaAppState& state, QQuickWindow& window) {
    openAndWait(window, state, QStringLiteral("leagueCatalog"), {}, QStringLiteral("leagueCatalog"),
                "loadState", 2);
    // The model having its answer does not mean the cards are built, and press() may search for
    // them right after this returns.
    spin(300);
}

// Button names repeat from card to card, so `within` names the card to search in; left empty, the
// whole window is searched. If the card or the button is missing, a line goes to stderr and the
// scene carries on without the click.
void press(QQuickWindow& window, const QString& name, const QString& within = {}) {
    QQuickItem* scope = within.isEmpty() ? window.contentItem() : findInWindow<QQuickItem>(window, within);
    QQuickItem* button = scope ? findInTree<QQuickItem>(scope, name) : nullptr;
    // The click is raised by name on the item itself, with no mouse event, so it does not depend
    // on where the button lies or whether it is scrolled into view.
    if (button)
        QMetaObject::invokeMethod(button, "clicked");
    else
        std::fprintf(stderr, "no %s\n", qPrintable(name));
}

// The profile's league card alone on the backdrop, above the signed-in client.
void showSummaryCard(VelmarisaAppState& state, QQuickWindow& window) {
    // Signing in comes first because the card below is given the session and the navigator of the
    // signed-in client.
    signInDemo(state, window);
    // The engine is found through the window's own QML context, so the window must have been
    // created from QML. The window owns the component and frees it.
    auto* component = new QQmlComponent(qmlEngine(&window), &window);
    // The card is wrapped in a full-size background that hides the client and passes both objects
    // on. In the scene's 480 pixel window the card is 420 wide as long as each margin is at most
    // 30, since 480 - 2 * 30 = 420. The URL names no real file: it is the base for relative paths
    // and the name shown in error messages.
    component->setData(QByteArray("import QtQuick\n") + kVelmarisaImports +
                           "K4Background { id: stage; anchors.fill: parent\n"
                           "  required property SessionContext session\n"
                           "  required property Navigator navigator\n"
                           "  K4LeagueSummaryCard { x: ArenaTheme.space12; y: ArenaTheme.space12;"
                           "    width: Math.min(parent.width - 2 * ArenaTheme.space12, 420);"
                           "    session: stage.session; navigator: stage.navigator }\n}\n",
                       QUrl(QStringLiteral("qrc:/screenshots/LeagueSummary.qml")));
    // Both properties are declared required, so they must be supplied during creation; setting
    // them afterwards would be too late and the object would not be created.
    QObject* object = component->createWithInitialProperties(
        {{QStringLiteral("session"), QVariant::fromValue(state.session())},
         {QStringLiteral("navigator"), QVariant::fromValue(state.navigator())}});
    // The cast gives null both for a failed creation and for a root that is not an item, so one
    // check covers the two.
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        std::fprintf(stderr, "the league card did not load: %s\n", qPrintable(component->errorString()));
        return;
    }
    // The two parents do different jobs: the QObject parent owns the item and deletes it with the
    // window, the visual parent makes it appear and gives `anchors.fill: parent` its size.
    item->setParent(&window);
    item->setParentItem(window.contentItem());
    // Lifts the item over its siblings in the content item, where the client is still drawn.
    item->setZ(100);
    // The title «Мои лиги» counts as not loaded yet, so the wait ends at the first other name. A
    // scripted league with exactly that name would never satisfy it.
    waitFor([&] {
        QObject* summary = findInTree<QObject>(item, QStringLiteral("leagueSummary"));
        return summary && summary->property("name").toString() != QLatin1String("Мои лиги");
    });
}

QList<Scene> scenes() {
    const QSize wide(1280, 900);
    // The extra height is for the whole catalogue, eight cards in the standard regime and six in
    // the age one; the dialog scenes do with the lower window.
    const QSize tall(1280, 1500);
    return {
        {"league-catalog", tall, {}, standardRegime, signInFormShown, openCatalogue},
        {"league-catalog-narrow", QSize(420, 900), {}, standardRegime, signInFormShown, openCatalogue},
        {"league-catalog-apply",
         wide,
         {},
         standardRegime,
         signInFormShown,
         [](VelmarisaAppState& state, QQuickWindow& window) {
             openCatalogue(state, window);
             press(window, QStringLiteral("applyButton"), QStringLiteral("leagueCard_perm"));
             // The dialog needs time to open before its comment field can be found.
             spin(300);
             if (auto* field = findInWindow<QQuickItem>(window, QStringLiteral("applyComment")))
                 field->setProperty("text", QStringLiteral("Играю за пермскую команду с 2021 года."));
         }},
        {"league-catalog-failed",
         wide,
         {},
         [](devservice::DevService& s) {
             // A 503 rather than a 404, because a 404 would lead to the standard catalogue instead
             // of the failure.
             script(s, QStringLiteral("/v1/player/age-leagues"), json(503, R"({"code": "UNAVAILABLE"})"));
         },
         signInFormShown,
         [](VelmarisaAppState& state, QQuickWindow& window) {
             // Waits for loadState 1 directly, as openCatalogue() would wait for a 2 that this
             // answer cannot bring.
             openAndWait(window, state, QStringLiteral("leagueCatalog"), {}, QStringLiteral("leagueCatalog"),
                         "loadState", 1);
         }},
        {"league-catalog-age", tall, {}, ageRegime, signInFormShown, openCatalogue},
        {"league-catalog-age-confirm",
         wide,
         {},
         ageRegime,
         signInFormShown,
         [](VelmarisaAppState& state, QQuickWindow& window) {
             openCatalogue(state, window);
             press(window, QStringLiteral("chooseLeague"), QStringLiteral("ageLeagueCard_premier_a"));
         }},
        {"league-leaderboard",
         wide,
         {},
         standardRegime,
         signInFormShown,
         [](VelmarisaAppState& state, QQuickWindow& window) {
             // The route takes the name along with the code, so the heading text here has to match
             // silver's name in kStandardCatalogue by hand.
             openAndWait(window, state, QStringLiteral("leagueLeaderboard"),
                         {{QStringLiteral("leagueCode"), QStringLiteral("silver")},
                          {QStringLiteral("leagueName"), QStringLiteral("Серебряная лига")}},
                         QStringLiteral("leagueLeaderboard"), "loadState", 2);
         }},
        {"rating-leaderboard",
         wide,
         {},
         [](devservice::DevService& s) {
             script(s, QStringLiteral("/v1/player/ratings/summary"), json(200, kSummary));
             script(s, QStringLiteral("/v1/player/ratings/leaderboard"), json(200, kLeagueTable));
         },
         signInFormShown,
         [](VelmarisaAppState& state, QQuickWindow& window) {
             // The 4 belongs to tableState of another model and has no relation to the loadState
             // values used above.
             openAndWait(window, state, QStringLiteral("ratingLeaderboard"), {},
                         QStringLiteral("leaderboardPageState"), "tableState", 4);
         }},
        {"league-summary-card", QSize(480, 220), {}, standardRegime, signInFormShown, showSummaryCard},
        {"league-summary-card-age", QSize(480, 220), {}, ageRegime, signInFormShown, showSummaryCard},
    };
}

// The initialiser is what matters: it hands the scenes over during static initialisation, so no
// other code has to mention this list. The function is passed rather than its result.
const bool registered = registerScenes(scenes);

} // namespace
} // namespace velmarisa::screenshots
