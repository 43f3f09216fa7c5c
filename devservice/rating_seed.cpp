/*
 * Fills the demo service's ratings with rivals and with played histories for the demo accounts. A
 * rival is never stored whole: its card and table rows are computed from its index by hashing,
 * through two callbacks handed to the rating world. seedRatings installs those callbacks first and
 * gets back a small sample of rivals. That sample then fills the tables of the past tournaments
 * recorded for each demo account that has a profile. League applications and memberships come
 * last. Every draw starts from a fixed seed, an index or a hashed text, so a restart repeats the
 * same data, with dates counted back from the given time.
 */
#include "rating_seed.h"

#include "demo_accounts.h"
#include "league_catalogue.h"
#include "result_recorder.h"
#include "stable_ids.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace devservice {

namespace {

// Fixed, so that the rivals and their places are the same on every start.
constexpr quint32 kRivalSeed = 20'240'901;

// Entries of these name lists are picked by the remainder of a hash over the list length, so
// adding, removing or moving one renames rivals.
const QStringList kMaleNames{"Александр", "Дмитрий", "Максим", "Сергей",  "Андрей",  "Алексей", "Артём",
                             "Илья",      "Кирилл",  "Михаил", "Никита",  "Матвей",  "Роман",   "Егор",
                             "Арсений",   "Иван",    "Денис",  "Евгений", "Тимофей", "Владимир"};
const QStringList kFemaleNames{"Анастасия", "Мария",   "Анна",   "Виктория", "Екатерина",
                               "Наталья",   "Марина",  "Полина", "Дарья",    "Алиса",
                               "Ксения",    "Елена",   "Софья",  "Вероника", "Ольга",
                               "Юлия",      "Татьяна", "Ирина",  "Алёна",    "Варвара"};
const QStringList kSurnames{
    "Иванов",  "Смирнов", "Кузнецов", "Попов",      "Васильев", "Петров",    "Соколов", "Михайлов",
    "Новиков", "Фёдоров", "Морозов",  "Волков",     "Алексеев", "Лебедев",   "Семёнов", "Егоров",
    "Павлов",  "Козлов",  "Степанов", "Николаев",   "Орлов",    "Андреев",   "Макаров", "Никитин",
    "Захаров", "Зайцев",  "Соловьёв", "Борисов",    "Яковлев",  "Григорьев", "Романов", "Воробьёв",
    "Сергеев", "Кузьмин", "Фролов",   "Ковальский", "Белоусов", "Тихонов",   "Жуков",   "Калинин"};
// The length is the divisor both in traitsOf and in rivalCityFor, so a new city moves rivals and
// accounts alike.
const QStringList kCities{"Москва",       "Санкт-Петербург", "Казань",    "Новосибирск",
                          "Екатеринбург", "Нижний Новгород", "Самара",    "Пермь",
                          "Уфа",          "Ростов-на-Дону",  "Краснодар", "Воронеж",
                          "Томск",        "Иркутск",         "Ярославль", "Калининград"};
// Rivals' age groups, weighted towards the adult ones as the real service's players are.
const QList<std::pair<const char*, int>> kLeagueWeights{
    {"children", 3}, {"school", 6},     {"youth", 6},     {"student", 16}, {"young_adult", 20},
    {"higher", 18},  {"premier_b", 14}, {"premier_a", 9}, {"super", 5},    {"masters", 3}};

struct Mode {
    const char* key;
    int weight;
};
// The weights need no fixed sum, since pickWeighted adds them up itself; here they make 20, so
// "classic" comes up in 8 of 20 draws.
const QList<Mode> kModes{
    {"classic", 8}, {"blitz", 4}, {"team", 3}, {"erudit-marathon", 3}, {"quick-choice", 2}};

const QStringList kTitles{"Кубок Велмарисы",
                          "Вечерний эрудит",
                          "Исторический квиз",
                          "Географический марафон",
                          "Литературная гостиная",
                          "Научный бой",
                          "Кино и музыка",
                          "Спортивная викторина",
                          "Битва знатоков",
                          "Кубок Казани",
                          "Ночной блиц",
                          "Турнир выходного дня",
                          "Открытый чемпионат по эрудиции",
                          "Ретро-квиз"};

QString feminine(const QString& surname) {
    if (surname.endsWith(QLatin1String("ский")) || surname.endsWith(QLatin1String("цкий")))
        return surname.chopped(2) + QStringLiteral("ая");
    return surname + QStringLiteral("а");
}

// Draws a number below the sum of the weights and takes weights off until it drops below zero.
// With kModes the sum is 20: a roll of 9 leaves 1 after "classic" and -3 after "blitz", so index 1
// is returned.
template <class Weighted>
int pickWeighted(QRandomGenerator& random, const QList<Weighted>& items, int (*weight)(const Weighted&)) {
    int sum = 0;
    for (const Weighted& item : items)
        sum += weight(item);
    int roll = int(random.bounded(quint32(sum)));
    for (qsizetype i = 0; i < items.size(); ++i) {
        roll -= weight(items[i]);
        if (roll < 0)
            return int(i);
    }
    // With positive weights the loop has already returned, because the roll is less than their
    // sum.
    return 0;
}

// Turns a text into a seed from the first four bytes of its SHA-1, highest byte first. Unlike
// qHash, whose seed may change from one process to the next, this gives the same number on every
// start. The quint8 casts stop a negative char from spreading its sign over the higher bits.
quint32 seedOf(const QString& text) {
    const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1);
    return quint32(quint8(digest[0])) << 24 | quint32(quint8(digest[1])) << 16 |
           quint32(quint8(digest[2])) << 8 | quint32(quint8(digest[3]));
}

// A well-mixed 64-bit value for a number (splitmix64): each rival's traits come from the bits of its own,
// so any rival can be made alone, when asked for, and always comes out the same.
quint64 mixed(quint64 value) {
    value += 0x9E3779B97F4A7C15ULL;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
    return value ^ (value >> 31);
}

// A number in [0, 1) from 24 bits of `bits`.
double unit(quint64 bits) {
    return double(bits & 0xFFFFFF) / double(1 << 24);
}

// rivalIndex counts on the three characters of this prefix, both in its size check and where it
// cuts the digits out.
const QString kRivalPrefix = QStringLiteral("pl-");

// Pads to five digits, so 7 becomes "pl-00007". rivalIndex expects this total length of 8, which
// holds up to index 99999.
QString rivalId(int index) {
    return kRivalPrefix + QStringLiteral("%1").arg(index, 5, 10, QLatin1Char('0'));
}

// The index of a seeded rival's id, or 0.
int rivalIndex(const QString& accountId) {
    if (!accountId.startsWith(kRivalPrefix) || accountId.size() != 8)
        return 0;
    // A failed conversion and a number outside 1 to kSeededRivals both give 0, which is why rivals
    // are counted from 1: "pl-00042" gives 42, "pl-00000" gives 0.
    bool ok = false;
    const int index = accountId.mid(3).toInt(&ok);
    return ok && index >= 1 && index <= kSeededRivals ? index : 0;
}

// What a rival's index decides about it. It is worked out again on each call and not kept, so the
// table rows and the card agree only because they share traitsOf.
struct RivalTraits {
    int league = 0; // index into kLeagueWeights
    int total = 0;
    int played = 0;
    int city = 0;
};

// The shift binds tighter than the xor, so each index gives a different input to mixed. The traits
// read different parts of the two mixed values; changing a shift or the seed reshuffles the
// rivals.
RivalTraits traitsOf(int index) {
    const quint64 bits = mixed(kRivalSeed ^ quint64(index) << 20);
    const quint64 more = mixed(bits);
    RivalTraits traits;
    // The league weights must add up to 100 to match this remainder. A roll of 30 goes to 27, 21,
    // 15 and then -1, which picks "student" at index 3. With a smaller sum the highest rolls would
    // fall through to league 0.
    int roll = int((bits >> 32) % 100);
    for (qsizetype l = 0; l < kLeagueWeights.size(); ++l) {
        roll -= kLeagueWeights[l].second;
        if (roll < 0) {
            traits.league = int(l);
            break;
        }
    }
    // Most players sit in the lower half; a few reach the top leagues.
    traits.total = int(2900.0 * std::pow(unit(more), 1.7));
    // Games grow with the rating: a half-way draw gives a total of 892, hence 3 + 35 + 0 to 29, or
    // 38 to 67 games. Nobody has fewer than 3.
    traits.played = 3 + traits.total / 25 + int((more >> 24) % 30);
    traits.city = int((bits >> 16) % quint64(kCities.size()));
    return traits;
}

// Starts from the same mixed value as traitsOf, then mixes it again with a constant so that the
// name and avatar don't follow the league or the total. The city comes from traitsOf itself. An
// empty avatar list gives an empty key instead of a remainder by zero.
RatedPlayer rivalCard(int index, const QStringList& avatars) {
    const quint64 bits = mixed(kRivalSeed ^ quint64(index) << 20);
    const quint64 names = mixed(bits ^ 0x5bd1e995);
    const QString& surname = kSurnames[int(names % quint64(kSurnames.size()))];
    const bool woman = (names >> 16) & 1;
    const QString name =
        woman ? kFemaleNames[int((names >> 20) % quint64(kFemaleNames.size()))] + u' ' + feminine(surname)
              : kMaleNames[int((names >> 20) % quint64(kMaleNames.size()))] + u' ' + surname;
    return {rivalId(index), name, kCities[traitsOf(index).city],
            avatars.isEmpty() ? QString() : avatars[int((names >> 40) % quint64(avatars.size()))]};
}

struct Rival {
    QString accountId;
    QString displayName;
};

// A season's rows: about a third of the rivals took part. The same draws serve the season's table and its
// league tables, so a rival's season total is the same in both.
QHash<QString, ScopeRow> seasonRows(const QString& seasonId, int onlyLeague) {
    QHash<QString, ScopeRow> rows;
    const quint64 season = seedOf(seasonId);
    for (int i = 1; i <= kSeededRivals; ++i) {
        const quint64 bits = mixed(season ^ quint64(i) << 24);
        // The low 24 bits decide who took part; a draw above 0.35 leaves the rival out. The cheap
        // test stands first, so traitsOf runs only for those who took part, and only when a league
        // is asked for.
        if (unit(bits) > 0.35 || (onlyLeague >= 0 && traitsOf(i).league != onlyLeague))
            continue;
        // Points run from 10 to 409 and games from 1 to 12, both from bits above those of the draw
        // for taking part.
        rows.insert(rivalId(i), {10 + int((bits >> 24) % 400), 1 + int((bits >> 40) % 12)});
    }
    return rows;
}

// Knows just the age leagues weighted above. Special leagues such as "campus" give -1, and
// rivalRows then returns no rows for them.
int leagueIndex(const QString& code) {
    for (qsizetype l = 0; l < kLeagueWeights.size(); ++l) {
        if (code == QLatin1String(kLeagueWeights[l].first))
            return int(l);
    }
    return -1;
}

// The seeded rivals' rows of a table, made when the table is first read.
QHash<QString, ScopeRow> rivalRows(const QStringList& playedSeasons, const QString& scopeType,
                                   const QString& scopeKey) {
    // Stays empty for an unknown scope type, an unknown league and a season that was not on the
    // played list.
    QHash<QString, ScopeRow> rows;
    if (scopeType == QLatin1String("GLOBAL")) {
        rows.reserve(kSeededRivals);
        for (int i = 1; i <= kSeededRivals; ++i) {
            const RivalTraits traits = traitsOf(i);
            rows.insert(rivalId(i), {traits.total, traits.played});
        }
    } else if (scopeType == QLatin1String("LEAGUE")) {
        const int league = leagueIndex(scopeKey);
        // A league row holds from 0.4 to just under 0.9 of the rival's total: 1000 points with a
        // draw of 0.5 give 650. The share comes from a separate hash of the index, so it isn't
        // tied to the size of the total.
        for (int i = 1; league >= 0 && i <= kSeededRivals; ++i) {
            const RivalTraits traits = traitsOf(i);
            // Points count in the league where they were earned, so a league total is part of the overall.
            if (traits.league == league)
                rows.insert(rivalId(i), {int(traits.total * (0.4 + 0.5 * unit(mixed(i) >> 8))),
                                         std::max(1, traits.played / 2)});
        }
    } else if (scopeType == QLatin1String("SEASON_GLOBAL")) {
        if (playedSeasons.contains(scopeKey))
            rows = seasonRows(scopeKey, -1);
    } else if (scopeType == QLatin1String("SEASON_LEAGUE")) {
        // The key is the season id, a colon and the league code. A missing or leading colon gives
        // league -1, and the test on league then stops before the key is cut at that position.
        const qsizetype colon = scopeKey.indexOf(u':');
        const int league = colon > 0 ? leagueIndex(scopeKey.mid(colon + 1)) : -1;
        if (league >= 0 && playedSeasons.contains(scopeKey.left(colon)))
            rows = seasonRows(scopeKey.left(colon), league);
    }
    return rows;
}

// Ten thousand rivals spread over the rating, the age leagues and the seasons. Only the few members of
// special leagues are written down now; cards and table rows are made when they are first needed.
QList<Rival> seedRivals(RatingWorld& ratings, LeagueBook& leagues, const QStringList& avatars,
                        const QDateTime& now) {
    // Season states are read once, here. A season still planned at this moment keeps an empty
    // rival table even if its state changes later.
    QStringList playedSeasons;
    for (const Season& season : ratings.calendar().seasons()) {
        if (season.state != QLatin1String("PLANNED"))
            playedSeasons.append(season.id);
    }
    // Both callbacks capture by value, because they are called after this function has returned
    // and its locals are gone.
    ratings.setScopeSource([playedSeasons](const QString& scopeType, const QString& scopeKey) {
        return rivalRows(playedSeasons, scopeType, scopeKey);
    });
    ratings.setPlayerSource([avatars](const QString& accountId) -> std::optional<RatedPlayer> {
        const int index = rivalIndex(accountId);
        if (index == 0)
            return std::nullopt;
        return rivalCard(index, avatars);
    });
    // Every 40th rival joins, from 0 to 299 days back: rival 320 joined 20 days ago. Rivals
    // divisible by 120 are also picked by the next loop and so belong to both leagues.
    for (int i = 40; i <= kSeededRivals; i += 40)
        leagues.addMember(rivalId(i), QStringLiteral("campus"), now.addDays(-(i % 300)));
    for (int i = 60; i <= kSeededRivals; i += 60)
        leagues.addMember(rivalId(i), QStringLiteral("erudit_club"), now.addDays(-(i % 280)));
    for (int i = 5; i <= kSeededRivals; i += 5) {
        // Relies on "children" and "school" being the first two entries of kLeagueWeights;
        // reordering that list would change who is let in.
        if (traitsOf(i).league <= 1) // children and school
            leagues.addMember(rivalId(i), QStringLiteral("school_cup"), now.addDays(-(i % 200)));
    }
    // The rivals that sit at the demo accounts' tables.
    QList<Rival> sample;
    // Takes 7, 104, 201 and so on, to spread the sample over the indexes. It must not come out
    // empty, since historicResult picks opponents from it.
    for (int i = 7; i <= kSeededRivals; i += 97)
        sample.append({rivalId(i), rivalCard(i, avatars).displayName});
    return sample;
}

// Positions match those of a question's options. Reading with value() gives an empty key beyond
// the sixth option rather than an out-of-range access.
const QStringList kOptionKeys{"a", "b", "c", "d", "e", "f"};

// One finished tournament of a demo account, with a table of 6 to 10 players and the review of every
// question of the demo pack that was asked.
ResultRevision historicResult(QRandomGenerator& random, const QList<DemoQuestion>& pack,
                              const QList<Rival>& rivals, const RatedPlayer& self, double skill) {
    ResultRevision revision;
    revision.accountId = self.accountId;
    // Six to eight questions, or the whole pack if it is smaller. As no more are asked than the
    // pack holds, wrapping round from a random offset can't repeat one: offset 8 in a pack of 10
    // asks 8, 9, 0, 1 and so on.
    const int asked = std::min(int(pack.size()), 6 + int(random.bounded(3u)));
    const int offset = int(random.bounded(quint32(pack.size())));
    ExactScore own;
    for (int q = 0; q < asked; ++q) {
        const DemoQuestion& question = pack[(offset + q) % pack.size()];
        AnswerReview answer;
        answer.questionNumber = q + 1;
        answer.questionText = question.text;
        answer.correctKey = kOptionKeys.value(question.correct);
        answer.correctText = question.options.value(question.correct);
        // One roll is split into bands: below 0.07 no answer, the next `skill` wide band correct,
        // the rest incorrect. A skill of 0.72 leaves 21 in 100 wrong.
        const double roll = random.generateDouble();
        if (roll < 0.07) {
            answer.outcome = QStringLiteral("NO_ANSWER");
        } else if (roll < 0.07 + skill) {
            answer.outcome = QStringLiteral("CORRECT");
            answer.selectedKey = answer.correctKey;
            answer.selectedText = answer.correctText;
            // The speed bonus of a 15-second question: 2 × seconds left / 15.
            answer.earned =
                ExactScore::of(question.value) + ExactScore::of(2 * qint64(random.bounded(16u)), 15);
        } else {
            answer.outcome = QStringLiteral("INCORRECT");
            // Steps 1 to n - 1 places on from the correct option and wraps, so it can't land on
            // the correct one: with option 2 of four, the draws 0, 1, 2 give 3, 0, 1. The question
            // needs at least two options.
            const int wrong =
                (question.correct + 1 + int(random.bounded(quint32(question.options.size() - 1)))) %
                int(question.options.size());
            answer.selectedKey = kOptionKeys.value(wrong);
            answer.selectedText = question.options.value(wrong);
        }
        own = own + answer.earned;
        revision.review.append(answer);
    }
    revision.score = own;

    // Chooses the player's place first and builds the other scores to fit it. The exponent grows
    // with skill and pulls the place towards 1: with 8 seats, a draw of 0.5 and skill 0.72, 8 ×
    // 0.2 gives 1 after truncation, so place 2.
    const int seats = 6 + int(random.bounded(5u));
    const int aimedPlace =
        1 + std::min(seats - 1, int(seats * std::pow(random.generateDouble(), 1.6 + skill)));
    QList<StandingRow> rows{{0, self.accountId, self.displayName, own}};
    for (int seat = 1; seat < seats; ++seat) {
        const Rival& rival = rivals[random.bounded(quint32(rivals.size()))];
        // From 1/15 to 4 points, never zero, so a rival meant to finish ahead can't tie with the
        // player.
        const ExactScore gap = ExactScore::of(1 + qint64(random.bounded(60u)), 15);
        ExactScore score = own + gap;
        // Seats below aimedPlace keep the higher score; the others get 0 to 89 percent of the
        // player's own. That puts exactly aimedPlace - 1 rows above the player.
        if (seat >= aimedPlace)
            score = ExactScore::of(std::max<qint64>(0, own.numerator * qint64(random.bounded(90u)) / 100),
                                   own.denominator);
        rows.append({0, rival.accountId, rival.displayName, score});
    }
    // Highest score first, hence the swapped sides. Being stable, the sort keeps the player, who
    // was added first, ahead of rows with an equal score.
    std::stable_sort(rows.begin(), rows.end(), [](const StandingRow& left, const StandingRow& right) {
        return right.score < left.score;
    });
    // Equal scores share a place and the next one skips ahead: 9, 7, 7, 5 gives places 1, 2, 2, 4.
    // It needs the rows sorted and goes forward, as each tie copies the place just set.
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].place = i > 0 && rows[i].score == rows[i - 1].score ? rows[i - 1].place : int(i + 1);
    for (const StandingRow& row : rows) {
        if (row.accountId == self.accountId)
            revision.place = row.place;
    }
    revision.standings = rows;
    // Must follow the ranking, since the change depends on the final place and the number of
    // seats.
    revision.ratingDelta = ratingDeltaFor(revision.place, seats);
    return revision;
}

void seedHistory(RatingWorld& ratings, const Account& account, const PlayerProfile& profile,
                 const QList<DemoQuestion>& pack, const QList<Rival>& rivals, const QDateTime& now,
                 bool leading) {
    // One generator, seeded by the email, serves the account's whole history. An added, removed or
    // moved draw therefore alters what comes after it for that account.
    QRandomGenerator random(seedOf(account.email));
    const RatedPlayer self{account.id, account.displayName, profile.city, profile.avatarKey};
    ratings.setPlayer(self);
    // The rating earned before the two years on file.
    const int carried = leading ? 700 : 150 + int(random.bounded(700u));
    ratings.seedRow(QStringLiteral("GLOBAL"), QStringLiteral("global"), account.id, carried, 40);
    const int count = leading ? 28 : 10 + int(random.bounded(5u));
    const double skill = leading ? 0.72 : 0.5 + 0.2 * random.generateDouble();
    const int rank = ageRank(profile.leagueCode);
    // Dates run evenly from 730 days back at k = 0 to 2 days back at the last game. With 28 games,
    // k = 1 gives 2 + 728 × 26 / 27, or 703 days.
    for (int k = 0; k < count; ++k) {
        ResultRevision revision = historicResult(random, pack, rivals, self, skill);
        // Spread over two years, oldest first, the newest a couple of days ago.
        const qint64 daysAgo = 2 + qint64(728) * (count - 1 - k) / std::max(1, count - 1);
        // Takes off up to ten hours more, far less than the gap of several weeks between games, so
        // the order by date holds. The season is looked up from this final time.
        revision.finishedAt = now.addDays(-daysAgo).addSecs(-qint64(random.bounded(10u * 3600u)));
        revision.seasonId = ratings.calendar().quarterOf(revision.finishedAt);
        revision.tournamentTitle = kTitles[random.bounded(quint32(kTitles.size()))];
        revision.tournamentId =
            stableUuid(QStringLiteral("past-tournament/") + account.email + u'/' + QString::number(k));
        // Mode is named explicitly because the compiler can't deduce it from a lambda passed as a
        // function pointer.
        revision.gameModeKey = QString::fromLatin1(
            kModes[pickWeighted<Mode>(random, kModes, [](const Mode& mode) { return mode.weight; })].key);
        // Players change age group over time; the older results were played a group younger.
        const bool younger = daysAgo > 450 && rank > 0;
        // The rank test keeps the index from going below 0 for the youngest group. With 28 games
        // the first eleven, k = 0 to 10, lie more than 450 days back.
        revision.leagueCode = younger ? ageLeagues()[rank - 1].code : profile.leagueCode;
        // Every seventh game was a friendly one; some of them carry no change at all.
        if (k % 7 == 3) {
            // In a history of 28, games 3, 10, 17 and 24 are not applied. Games 3 and 17 have no
            // change at all, while 10 and 24 have a change of 0, so both cases appear in the data.
            revision.applied = false;
            if (k % 14 == 3)
                revision.ratingDelta.reset();
            else
                revision.ratingDelta = 0;
        } else {
            revision.applied = true;
        }
        ratings.record(std::move(revision));
    }
}

} // namespace

// Hashes the id to pick a city, so an account gets the same one each time without it being stored.
QString rivalCityFor(const QString& accountId) {
    return kCities[seedOf(accountId) % quint32(kCities.size())];
}

// The rivals come first because the histories need their sample. Accounts that can't be found by
// email, or whose demo entry has no profile, get no history.
void seedRatings(const DemoWorld& world, const QDateTime& now, RatingSeedStores stores) {
    const QList<Rival> rivals = seedRivals(stores.ratings, stores.leagues, world.tournaments.avatarKeys, now);
    for (const DemoAccount& entry : world.accounts) {
        Account* account = stores.accounts.byEmail(entry.email);
        if (!account || !entry.profile)
            continue;
        // The main demo player gets a fixed 28 games, skill 0.72 and 700 carried points, where the
        // others draw 10 to 14 games, a skill of 0.5 to 0.7 and 150 to 849 points.
        const bool leading = entry.email == QLatin1String(demo::kPlayerEmail);
        seedHistory(stores.ratings, *account, stores.profiles.profileOf(account->id), world.questions, rivals,
                    now, leading);
    }
    // The main demo player was turned down by the student league once and waits for the club's answer.
    if (Account* player = stores.accounts.byEmail(QString::fromLatin1(demo::kPlayerEmail))) {
        // The refusal is settled through this reference before the next application is added, so
        // nothing here needs the reference to outlast that call.
        LeagueApplication& rejected =
            stores.leagues.apply(player->id, QStringLiteral("campus"),
                                 QStringLiteral("Учусь в магистратуре КФУ."), now.addDays(-30));
        stores.leagues.decide(rejected, false, now.addDays(-25));
        stores.leagues.apply(player->id, QStringLiteral("erudit_club"),
                             QStringLiteral("Хожу на ваши вечерние игры каждую неделю."), now.addDays(-3));
    }
    // Joins directly, without an application, so that one demo account shows a settled membership
    // next to the pending request above.
    if (Account* member = stores.accounts.byEmail(QString::fromLatin1(demo::kHighContrastEmail)))
        stores.leagues.addMember(member->id, QStringLiteral("erudit_club"), now.addDays(-120));
}

} // namespace devservice
