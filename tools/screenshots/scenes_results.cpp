// The results and standings scenes: the live panel, the result view and the final standings.
#include "scene.h"

namespace velmarisa::screenshots {
namespace {

// Live rows of a running game: exact fractional scores, a city on some rows, the player's own row.
const QByteArray kLiveRows = R"([
    {"place": 1, "displayName": "Алиса Морозова", "city": "Казань", "totalScore": 14.5,
     "totalScoreExact": {"numerator": "29", "denominator": "2"}},
    {"place": 2, "displayName": "Тимур Ахметов", "city": "Уфа", "totalScore": 13.67,
     "totalScoreExact": {"numerator": "41", "denominator": "3"}},
    {"place": 3, "displayName": "Дмитрий Соколов", "city": "Пермь", "isSelf": true, "totalScore": 12},
    {"place": 4, "displayName": "Екатерина Белова-Старовойтова", "city": "Санкт-Петербург", "totalScore": 11.25},
    {"place": 5, "displayName": "Иван Петров", "totalScore": 10},
    {"place": 6, "displayName": "Мария Ким", "city": "Владивосток", "totalScore": 9.33},
    {"place": 7, "displayName": "Олег Сидоров", "totalScore": 8},
    {"place": 8, "city": "Омск", "totalScore": 7.5},
    {"place": 9, "displayName": "Полина Гусева", "totalScore": 7},
    {"place": 10, "displayName": "Руслан Абрамов", "city": "Сочи", "totalScore": 6.75},
    {"place": 11, "displayName": "Светлана Орлова", "totalScore": 6},
    {"place": 12, "displayName": "Фёдор Лебедев", "totalScore": 5.5},
    {"place": 13, "displayName": "Юлия Зайцева", "totalScore": 4}
])";

// Places here count within a league: the player is 2nd among the students but 3rd in the live rows
// above, with the same score of 12. The participant counts exceed the rows given, 9 against 3 for
// the students. The other two blocks have no own place, and the last has no rows at all, so an
// empty league is covered too.
const QByteArray kLeagueBlocks = R"([
    {"leagueCode": "student", "ownPlace": 2, "participantCount": 9, "rows": [
        {"place": 1, "displayName": "Тимур Ахметов", "city": "Уфа", "totalScore": 13.67},
        {"place": 2, "displayName": "Дмитрий Соколов", "city": "Пермь", "isSelf": true, "totalScore": 12},
        {"place": 3, "displayName": "Иван Петров", "totalScore": 10}]},
    {"leagueCode": "young_adult", "participantCount": 14, "rows": [
        {"place": 1, "displayName": "Алиса Морозова", "city": "Казань", "totalScore": 14.5}]},
    {"leagueCode": "premier_a", "participantCount": 3, "rows": []}
])";

// Builds the QML text of a panel 340 wide at the top right. With `fill` it is also anchored to the
// bottom; without it no bottom anchor or height is given. `extra` goes in last, inside the panel's
// braces, so it must be valid QML property text, such as "compact: true".
QByteArray livePanel(bool fill, const QByteArray& extra = {}) {
    // The adjacent literals run together without line breaks, so the semicolons are what separate
    // the properties up to the rows. The row and block texts are JSON arrays, pasted in unquoted
    // so that QML reads them as values. The own place is 3 of 37, while the rows list 13 places.
    return "Item { anchors.fill: parent\n"
           "  GameLiveStandings { objectName: \"livePanel\"; anchors.right: parent.right; anchors.top: "
           "parent.top;"
           "    anchors.margins: 16; width: 340;" +
           QByteArray(fill ? "anchors.bottom: parent.bottom; fill: true;" : "") + "    rows: " + kLiveRows +
           "\n    leagueBlocks: " + kLeagueBlocks + "\n    ownPlace: 3; participantCount: 37\n" + extra +
           "\n  }\n}";
}

// A finished tournament's result record: leagues, exact scores, avatars and the player's own row.
const QByteArray kResultWithOwnRow = R"({"standings": [
    {"place": 1, "leagueCode": "young_adult", "leaguePlace": 1, "displayName": "Алиса Морозова", "city": "Казань",
     "avatarKey": "avatar-bright-girl", "totalScore": 14.5, "totalScoreExact": {"numerator": "29", "denominator": "2"}},
    {"place": 2, "leagueCode": "student", "leaguePlace": 1, "displayName": "Тимур Ахметов", "city": "Уфа",
     "totalScore": 13.67, "totalScoreExact": {"numerator": "41", "denominator": "3"}},
    {"place": 3, "leagueCode": "student", "leaguePlace": 2, "displayName": "Дмитрий Соколов", "city": "Пермь",
     "own": true, "avatarKey": "avatar-space-explorer", "totalScore": 12,
     "totalScoreExact": {"numerator": "37", "denominator": "3"}},
    {"place": 4, "leagueCode": "young_adult", "leaguePlace": 2, "displayName": "Екатерина Белова-Старовойтова",
     "city": "Санкт-Петербург", "totalScore": 11.25},
    {"place": 5, "leagueCode": "masters", "leaguePlace": 1, "displayName": "Иван Петров", "totalScore": 10},
    {"place": 6, "leagueCode": "student", "leaguePlace": 3, "displayName": "Мария Ким", "totalScore": 9.33}
]})";

// The plain case: no row carries the "own" mark, and leagues, avatars and exact scores are absent
// as well. The rows above use "own" for the player, whereas the live rows use "isSelf".
const QByteArray kResultWithoutOwnRow = R"({"standings": [
    {"place": 1, "displayName": "Алиса Морозова", "city": "Казань", "totalScore": 14.5},
    {"place": 2, "displayName": "Тимур Ахметов", "totalScore": 13},
    {"place": 3, "displayName": "Мария Ким", "totalScore": 9.33}
]})";

// The JSON object is inserted unquoted as the property's value, so the argument has to be
// complete, valid object text.
QByteArray resultView(const QByteArray& result) {
    return "ResultView { anchors.fill: parent; result: " + result + " }";
}

QList<Scene> scenes() {
    // Ready at once: these scenes are built from their own QML text instead of going through the
    // sign-in page, so there is no form to wait for.
    const auto always = [](VelmarisaAppState&, QQuickWindow&) { return true; };
    const auto nothing = [](devservice::DevService&) {};
    // Returns the action for a scene. The name is captured by value because the returned lambda
    // runs after this call has ended, when a reference to the argument could no longer be used. A
    // missing chip is reported on stderr and the scene goes on.
    const auto selectChip = [](const QString& name) {
        return [name](VelmarisaAppState&, QQuickWindow& window) {
            auto* chip = findInWindow<QQuickItem>(window, name);
            if (chip)
                QMetaObject::invokeMethod(chip, "clicked");
            else
                std::fprintf(stderr, "no chip %s\n", qPrintable(name));
        };
    };
    // The third field holds the QML to show, which the scenes of the whole application leave
    // empty. Most entries stop after the readiness check and have no action, so the view is shown
    // as it comes up.
    return {
        {"live-standings-leagues", QSize(900, 760), livePanel(true), nothing, always},
        {"live-standings-league-selected", QSize(900, 760), livePanel(true), nothing,
         [](VelmarisaAppState&, QQuickWindow& window) {
             // Readiness here is the presence of the very chip the action presses. Its name ends
             // in "student", the code of the first league block.
             return findInWindow<QQuickItem>(window, QStringLiteral("leagueChip-student")) != nullptr;
         },
         selectChip(QStringLiteral("leagueChip-student"))},
        {"live-standings-compact", QSize(900, 700), livePanel(false, "compact: true"), nothing, always},
        {"result-view", QSize(1366, 820), resultView(kResultWithOwnRow), nothing, always},
        {"result-view-narrow", QSize(600, 1100), resultView(kResultWithOwnRow), nothing, always},
        {"result-view-without-own-row", QSize(1366, 820), resultView(kResultWithoutOwnRow), nothing, always},
        {"result-view-standings-sheet", QSize(1366, 820), resultView(kResultWithOwnRow), nothing, always,
         [](VelmarisaAppState&, QQuickWindow& window) {
             // Looked up as a plain QObject, which is enough to invoke "open" by name and does not
             // require the sheet to be a visual item.
             if (auto* sheet = findInWindow<QObject>(window, QStringLiteral("standingsSheet")))
                 QMetaObject::invokeMethod(sheet, "open");
             else
                 std::fprintf(stderr, "no standings sheet\n");
         }},
        {"result-view-standings-sheet-league", QSize(1366, 820), resultView(kResultWithOwnRow), nothing,
         always,
         [](VelmarisaAppState&, QQuickWindow& window) {
             // The order matters: the sheet is opened first and given time, and its standings are
             // looked up after that, since its content may not exist while it is closed.
             auto* sheet = findInWindow<QObject>(window, QStringLiteral("standingsSheet"));
             if (!sheet)
                 return;
             QMetaObject::invokeMethod(sheet, "open");
             spin(400);
             auto* standings = findInWindow<QQuickItem>(window, QStringLiteral("sheetStandings"));
             // The filter belongs to a state object held in the standings' property, not to the
             // item itself. The conditional gives null when the standings are missing, so one
             // check covers both lookups. "masters" occurs once in the result: overall place 5,
             // league place 1, and not the player's own row.
             if (auto* state = standings ? standings->property("standingsState").value<QObject*>() : nullptr)
                 QMetaObject::invokeMethod(state, "setFilter", Q_ARG(QString, QStringLiteral("masters")));
         }},
        {"live-standings-empty", QSize(900, 400),
         "GameLiveStandings { x: 16; y: 16; width: 340; rows: []; ownPlace: null }", nothing, always},
    };
}

// Initialized at program start, which is when these scenes become known to the rest of the tool.
const bool registered = registerScenes(scenes);

} // namespace
} // namespace velmarisa::screenshots
