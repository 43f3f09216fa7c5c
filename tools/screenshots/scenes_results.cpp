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

const QByteArray kLeagueBlocks = R"([
    {"leagueCode": "student", "ownPlace": 2, "participantCount": 9, "rows": [
        {"place": 1, "displayName": "Тимур Ахметов", "city": "Уфа", "totalScore": 13.67},
        {"place": 2, "displayName": "Дмитрий Соколов", "city": "Пермь", "isSelf": true, "totalScore": 12},
        {"place": 3, "displayName": "Иван Петров", "totalScore": 10}]},
    {"leagueCode": "young_adult", "participantCount": 14, "rows": [
        {"place": 1, "displayName": "Алиса Морозова", "city": "Казань", "totalScore": 14.5}]},
    {"leagueCode": "premier_a", "participantCount": 3, "rows": []}
])";

QByteArray livePanel(bool fill, const QByteArray& extra = {}) {
    return "Item { anchors.fill: parent\n"
           "  GameLiveStandings { objectName: \"livePanel\"; anchors.right: parent.right; anchors.top: "
           "parent.top;"
           "    anchors.margins: 16; width: 340;" +
           QByteArray(fill ? "anchors.bottom: parent.bottom; fill: true;" : "") + "    rows: " + kLiveRows +
           "\n    leagueBlocks: " + kLeagueBlocks + "\n    ownPlace: 3; participantCount: 37\n" + extra +
           "\n  }\n}";
}

QList<Scene> scenes() {
    const auto always = [](VelmarisaAppState&, QQuickWindow&) { return true; };
    const auto nothing = [](devservice::DevService&) {};
    const auto selectChip = [](const QString& name) {
        return [name](VelmarisaAppState&, QQuickWindow& window) {
            auto* chip = findInWindow<QQuickItem>(window, name);
            if (chip)
                QMetaObject::invokeMethod(chip, "clicked");
            else
                std::fprintf(stderr, "no chip %s\n", qPrintable(name));
        };
    };
    return {
        {"live-standings-leagues", QSize(900, 760), livePanel(true), nothing, always},
        {"live-standings-league-selected", QSize(900, 760), livePanel(true), nothing,
         [](VelmarisaAppState&, QQuickWindow& window) {
             return findInWindow<QQuickItem>(window, QStringLiteral("leagueChip-student")) != nullptr;
         },
         selectChip(QStringLiteral("leagueChip-student"))},
        {"live-standings-compact", QSize(900, 700), livePanel(false, "compact: true"), nothing, always},
        {"live-standings-empty", QSize(900, 400),
         "GameLiveStandings { x: 16; y: 16; width: 340; rows: []; ownPlace: null }", nothing, always},
    };
}

const bool registered = registerScenes(scenes);

} // namespace
} // namespace velmarisa::screenshots
