/*
 * Holds the fixed tables of three kinds of league and the lookups over them. Standard leagues are
 * chosen by rating and age leagues by date of birth, while special leagues are found by code
 * alone. The order of the rating and age tables is part of the logic, since the searches and
 * ageRank depend on it. The tables are static, so the references and pointers handed out stay
 * valid while the program runs.
 */
#include "league_catalogue.h"

#include <algorithm>

namespace devservice {

const QList<StandardLeague>& standardLeagues() {
    // Keep these in rising order of minRating: standardLeagueFor searches from the end and would
    // otherwise stop at the wrong league. It reads only minRating, so a changed boundary needs the
    // neighbour's maxRating changed by hand.
    static const QList<StandardLeague> leagues{
        {"novice", "Лига новичков", "Первые рейтинговые турниры.", 0, 299},
        {"bronze", "Бронзовая лига", "Уверенный старт.", 300, 599},
        {"silver", "Серебряная лига", "Стабильные результаты.", 600, 999},
        {"gold", "Золотая лига", "Сильные игроки.", 1000, 1499},
        {"elite", "Элитная лига", "Постоянные призёры.", 1500, 1999},
        {"diamond", "Бриллиантовая лига", "Лучшие знатоки страны.", 2000, 2499},
        {"legendary", "Легендарная лига", "Вершина рейтинга.", 2500, std::nullopt},
    };
    return leagues;
}

const QList<SpecialLeague>& specialLeagues() {
    // Codes stay apart from the age groups' codes: both kinds share one catalogue.
    static const QList<SpecialLeague> leagues{
        {"campus",
         "Студенческая лига вузов",
         "Команды и игроки университетов России.",
         "APPLICATION",
         "league-gold",
         {}},
        {"school_cup",
         "Школьный кубок",
         "Сборные школ; состав назначает организатор.",
         "ADMIN_ONLY",
         "league-bronze",
         {}},
        {"kazan_club", "Клуб знатоков Казани", "Городской клуб: игроки из Казани входят сами.", "OPEN",
         "league-silver", QStringLiteral("Казань")},
        {"erudit_club",
         "Клуб «Эрудит» при Центре интеллектуальных игр",
         "Клуб организатора: постоянные участники вечерних турниров.",
         "APPLICATION",
         "league-elite",
         {}},
    };
    return leagues;
}

const QList<AgeLeague>& ageLeagues() {
    // Youngest first, with each group starting the year after the previous one ends. The position
    // is also the group's rank, so inserting a row shifts the rank of all older groups.
    static const QList<AgeLeague> leagues{
        {"children", "Детская лига", 7, 11},
        {"school", "Школьная лига", 12, 15},
        {"youth", "Юношеская лига", 16, 17},
        {"student", "Студенческая лига", 18, 22},
        {"young_adult", "Молодёжная лига", 23, 27},
        {"higher", "Высшая лига", 28, 34},
        {"premier_b", "Премьер-лига «Б»", 35, 44},
        {"premier_a", "Премьер-лига «А»", 45, 54},
        {"super", "Суперлига", 55, 64},
        {"masters", "Лига мастеров", 65, std::nullopt},
    };
    return leagues;
}

const StandardLeague& standardLeagueFor(int ratingTotal) {
    const QList<StandardLeague>& leagues = standardLeagues();
    // Goes from the highest threshold down and takes the first one reached: 1200 fails 2500, 2000
    // and 1500, then meets 1000 and gives gold. The first league is left out of the loop because
    // it takes whatever remains, negative ratings included.
    for (qsizetype i = leagues.size() - 1; i > 0; --i) {
        if (ratingTotal >= leagues[i].minRating)
            return leagues[i];
    }
    return leagues.first();
}

const SpecialLeague* specialLeague(const QString& code) {
    for (const SpecialLeague& league : specialLeagues()) {
        if (league.code == code)
            return &league;
    }
    return nullptr;
}

const AgeLeague* ageLeague(const QString& code) {
    for (const AgeLeague& league : ageLeagues()) {
        if (league.code == code)
            return &league;
    }
    return nullptr;
}

const StandardLeague* standardLeague(const QString& code) {
    for (const StandardLeague& league : standardLeagues()) {
        if (league.code == code)
            return &league;
    }
    return nullptr;
}

const AgeLeague* ageLeagueOf(const QDate& birth, const QDate& today) {
    if (!birth.isValid())
        return nullptr;
    // The difference in years is one too many until this year's birthday. Born on 10 September
    // 2010, a player on 1 March 2026 gets 16, then 15, and so belongs to school and not youth. For
    // a birth on 29 February, addYears gives 28 February in a common year, so the birthday counts
    // from that day.
    int age = today.year() - birth.year();
    if (today < birth.addYears(age))
        --age;
    const QList<AgeLeague>& leagues = ageLeagues();
    // Children under 7 join the youngest group instead of having none, and so does a birth date
    // after today, whose age comes out negative.
    if (age < leagues.first().minAge)
        return &leagues.first();
    for (const AgeLeague& league : leagues) {
        if (age >= league.minAge && (!league.maxAge || age <= *league.maxAge))
            return &league;
    }
    // With an open-ended last group and no gaps between the others, the loop finds a match; this
    // covers a table edited to end with a limit.
    return &leagues.last();
}

int ageRank(const QString& code) {
    const QList<AgeLeague>& leagues = ageLeagues();
    const auto found = std::find_if(leagues.begin(), leagues.end(),
                                    [&code](const AgeLeague& league) { return league.code == code; });
    // The rank is the index in the table, so children is 0 and school is 1. Since -1 sorts below
    // the youngest group, a caller comparing ranks has to rule out an unknown code first.
    return found == leagues.end() ? -1 : int(found - leagues.begin());
}

} // namespace devservice
