/*
 * Holds the table of awards and works out from it what a player has reached and how far the others
 * have come. A rule pairs a measure with a target; measured() turns the measure into a number,
 * which reachedAwards compares with the target and awardRecords caps at it. In the records an
 * award counts as held only through the `earned` map, not through the numbers, so it stays held if
 * a figure later falls. The award code links the two sides: reachedAwards returns codes and the
 * map is keyed by them.
 */
#include "achievement_rules.h"

#include "tournament_wire.h"

#include <QJsonObject>

#include <algorithm>
#include <optional>

namespace devservice {

namespace {

// What an award counts. A new value needs a case in measured(), or its awards measure 0 and are
// not reached.
enum class Measure {
    tournaments,
    wins,
    podiums,
    correct,
    accurateGames,
    perfectGames,
    run,
    rating,
    marathons
};

struct AwardRule {
    // Goes out as stableCode and is the key looked up in `earned`, so a changed code loses the
    // awards already recorded under the old one.
    const char* code;
    const char* badgeKey; // older awards keep the badge key they were issued with
    const char* title;
    const char* description;
    Measure measure;
    // Reached at this value or above. It must be above 0, or a player without a single game would
    // reach the award.
    int target;
    // None leaves xpReward out of the record instead of sending 0.
    std::optional<int> xpReward;
    bool secret = false;
};

// Built on first use and shared afterwards; its order is the order of the codes and records in the
// answers. Titles and descriptions hold Cyrillic text and must be read with fromUtf8, while codes
// and badge keys are ASCII.
const QList<AwardRule>& rules() {
    static const QList<AwardRule> table{
        {"first_flight", "first_flight", "Первый полёт", "Сыграйте первый турнир.", Measure::tournaments, 1,
         50},
        {"iphone_qa_first_win", "qa-first-win", "Первая победа", "Займите первое место в турнире.",
         Measure::wins, 1, 100},
        {"tournament_10", "tournament_10", "Завсегдатай", "Сыграйте 10 турниров.", Measure::tournaments, 10,
         150},
        {"tournament_50", "tournament_50", "Ветеран арены", "Сыграйте 50 турниров.", Measure::tournaments, 50,
         500},
        {"wins_10", "wins_10", "Десять побед", "Победите в 10 турнирах.", Measure::wins, 10, 300},
        {"wins_50", "wins_50", "Непобедимый", "Победите в 50 турнирах.", Measure::wins, 50, 1000},
        {"podium_10", "podium_10", "Пьедестал", "Попадите в тройку лучших 10 раз.", Measure::podiums, 10,
         200},
        {"correct_100", "badge-scholar", "Знаток", "Дайте 100 верных ответов.", Measure::correct, 100, 100},
        {"correct_500", "correct_500", "Эрудит", "Дайте 500 верных ответов.", Measure::correct, 500, 300},
        {"correct_1000", "correct_1000", "Энциклопедист", "Дайте 1000 верных ответов.", Measure::correct,
         1000, std::nullopt},
        {"accuracy_80", "accuracy_80", "Меткий ум", "Ответьте верно на 80 % вопросов турнира.",
         Measure::accurateGames, 1, 150},
        {"accuracy_100", "accuracy_100", "Безупречная игра", "Ответьте верно на все вопросы турнира.",
         Measure::perfectGames, 1, 500},
        {"speed_streak", "badge-speed", "Серия из пяти", "Ответьте верно на 5 вопросов подряд.", Measure::run,
         5, 100},
        {"streak_10", "streak_10", "Серия из десяти", "Ответьте верно на 10 вопросов подряд.", Measure::run,
         10, std::nullopt, true},
        {"rating_1000", "rating_1000", "Тысяча баллов", "Наберите 1000 баллов общего рейтинга.",
         Measure::rating, 1000, 200},
        {"rating_2500", "rating_2500", "Легенда рейтинга", "Наберите 2500 баллов общего рейтинга.",
         Measure::rating, 2500, 1000},
        {"marathon_first", "marathon_first", "Первый марафон", "Пройдите эрудит-марафон.", Measure::marathons,
         1, 100},
        {"marathon_25", "marathon_25", "Марафонец", "Пройдите 25 эрудит-марафонов.", Measure::marathons, 25,
         400},
    };
    return table;
}

// Only the rating awards read `ratingTotal`. The 80 in accuracy_80 is not tested here: its measure
// is already a number of games, so its target is 1.
int measured(const AwardRule& rule, const PlayStats& stats, int ratingTotal) {
    switch (rule.measure) {
    case Measure::tournaments:
        return stats.tournaments;
    case Measure::wins:
        return stats.wins;
    case Measure::podiums:
        return stats.podiums;
    case Measure::correct:
        return stats.correctAnswers;
    case Measure::accurateGames:
        return stats.accurateGames;
    case Measure::perfectGames:
        return stats.perfectGames;
    case Measure::run:
        return stats.longestRun;
    case Measure::rating:
        return ratingTotal;
    case Measure::marathons:
        return stats.marathons;
    }
    return 0;
}

} // namespace

QStringList reachedAwards(const PlayStats& stats, int ratingTotal) {
    QStringList codes;
    for (const AwardRule& rule : rules()) {
        // Returns all awards whose target is met, whether or not they were recorded before. With
        // 10 tournaments and zero everywhere else the result is first_flight and tournament_10.
        if (measured(rule, stats, ratingTotal) >= rule.target)
            codes.append(QString::fromLatin1(rule.code));
    }
    return codes;
}

// Gives the real text of a secret award too, so hiding it until it is earned is up to the caller.
AwardText awardText(const QString& code) {
    for (const AwardRule& rule : rules()) {
        if (code == QLatin1String(rule.code))
            return {QString::fromUtf8(rule.title), QString::fromUtf8(rule.description)};
    }
    return {};
}

QJsonArray awardRecords(const PlayStats& stats, int ratingTotal, const QHash<QString, QDateTime>& earned,
                        AwardFilter filter) {
    QJsonArray records;
    for (const AwardRule& rule : rules()) {
        const QString code = QString::fromLatin1(rule.code);
        const auto reached = earned.constFind(code);
        const bool held = reached != earned.cend();
        // The filter `all` matches neither half of the test, so nothing is skipped for it.
        if ((filter == AwardFilter::earned && !held) || (filter == AwardFilter::available && held))
            continue;
        // Capped so that progress does not pass the target: 37 tournaments against a target of 10
        // show 10. Since `completed` follows `held`, a record can show 10 of 10 and still be
        // incomplete until the award is in `earned`.
        const int current = std::min(measured(rule, stats, ratingTotal), rule.target);
        // Affects the two texts only; `visibility` keeps saying HIDDEN_UNTIL_EARNED after the
        // award is earned.
        const bool hidden = rule.secret && !held;
        QJsonObject record{
            {"stableCode", code},
            {"title", hidden ? QStringLiteral("Секретное достижение") : QString::fromUtf8(rule.title)},
            {"description", hidden ? QStringLiteral("Откроется, когда вы его заработаете.")
                                   : QString::fromUtf8(rule.description)},
            {"progress", QJsonObject{{"current", current}, {"target", rule.target}, {"completed", held}}},
            {"visibility", rule.secret ? "HIDDEN_UNTIL_EARNED" : "VISIBLE"},
            {"badge", QJsonObject{{"key", QString::fromLatin1(rule.badgeKey)}}},
        };
        if (held)
            record.insert(QStringLiteral("earnedAt"), wireTime(*reached));
        if (rule.xpReward)
            record.insert(QStringLiteral("xpReward"), *rule.xpReward);
        records.append(record);
    }
    return records;
}

} // namespace devservice
