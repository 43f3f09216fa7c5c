#include "rating_seed.h"

#include "league_catalogue.h"
#include "result_recorder.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace devservice {

namespace {

// Fixed, so that the rivals and their places are the same on every start.
constexpr quint32 kRivalSeed = 20'240'901;

const QStringList kMaleNames{"Александр", "Дмитрий", "Максим", "Сергей", "Андрей", "Алексей", "Артём",
                             "Илья",      "Кирилл",  "Михаил", "Никита", "Матвей", "Роман",  "Егор",
                             "Арсений",   "Иван",    "Денис",  "Евгений", "Тимофей", "Владимир"};
const QStringList kFemaleNames{"Анастасия", "Мария", "Анна",     "Виктория", "Екатерина", "Наталья", "Марина",
                               "Полина",    "Дарья", "Алиса",    "Ксения",   "Елена",     "Софья",   "Вероника",
                               "Ольга",     "Юлия",  "Татьяна",  "Ирина",    "Алёна",     "Варвара"};
const QStringList kSurnames{"Иванов",   "Смирнов",  "Кузнецов", "Попов",     "Васильев", "Петров",  "Соколов",
                            "Михайлов", "Новиков",  "Фёдоров",  "Морозов",   "Волков",   "Алексеев", "Лебедев",
                            "Семёнов",  "Егоров",   "Павлов",   "Козлов",    "Степанов", "Николаев", "Орлов",
                            "Андреев",  "Макаров",  "Никитин",  "Захаров",   "Зайцев",   "Соловьёв", "Борисов",
                            "Яковлев",  "Григорьев", "Романов", "Воробьёв", "Сергеев",  "Кузьмин",  "Фролов",
                            "Ковальский", "Белоусов", "Тихонов", "Жуков",     "Калинин"};
const QStringList kCities{"Москва",       "Санкт-Петербург", "Казань",   "Новосибирск", "Екатеринбург",
                          "Нижний Новгород", "Самара",       "Пермь",    "Уфа",         "Ростов-на-Дону",
                          "Краснодар",    "Воронеж",         "Томск",    "Иркутск",     "Ярославль",
                          "Калининград"};
// Rivals' age groups, weighted towards the adult ones as the real service's players are.
const QList<std::pair<const char*, int>> kLeagueWeights{
    {"children", 3},  {"school", 6},     {"youth", 6},     {"student", 16}, {"young_adult", 20},
    {"higher", 18},   {"premier_b", 14}, {"premier_a", 9}, {"super", 5},    {"masters", 3}};

struct Mode {
    const char* key;
    int weight;
};
const QList<Mode> kModes{{"classic", 8}, {"blitz", 4}, {"team", 3}, {"erudit-marathon", 3}, {"quick-choice", 2}};

const QStringList kTitles{"Кубок Велмарисы",        "Вечерний эрудит",       "Исторический квиз",
                          "Географический марафон", "Литературная гостиная", "Научный бой",
                          "Кино и музыка",          "Спортивная викторина",  "Битва знатоков",
                          "Кубок Казани",           "Ночной блиц",           "Турнир выходного дня",
                          "Открытый чемпионат по эрудиции", "Ретро-квиз"};

QString feminine(const QString& surname) {
    if (surname.endsWith(QLatin1String("ский")) || surname.endsWith(QLatin1String("цкий")))
        return surname.chopped(2) + QStringLiteral("ая");
    return surname + QStringLiteral("а");
}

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
    return 0;
}

quint32 seedOf(const QString& text) {
    const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1);
    return quint32(quint8(digest[0])) << 24 | quint32(quint8(digest[1])) << 16 | quint32(quint8(digest[2])) << 8 |
           quint32(quint8(digest[3]));
}

struct Rival {
    QString accountId;
    QString displayName;
    QString leagueCode;
};

// Ten thousand rivals spread over the rating, the age leagues and the seasons.
QList<Rival> seedRivals(RatingWorld& ratings, LeagueBook& leagues, const QStringList& avatars,
                        const QDateTime& now) {
    QRandomGenerator random(kRivalSeed);
    QList<Rival> rivals;
    rivals.reserve(kSeededRivals);
    const QList<Season>& seasons = ratings.calendar().seasons();
    for (int i = 1; i <= kSeededRivals; ++i) {
        const bool woman = random.bounded(2u) == 1;
        const QString surname = kSurnames[random.bounded(quint32(kSurnames.size()))];
        const QString name = woman ? kFemaleNames[random.bounded(quint32(kFemaleNames.size()))] + u' ' +
                                         feminine(surname)
                                   : kMaleNames[random.bounded(quint32(kMaleNames.size()))] + u' ' + surname;
        const QString id = QStringLiteral("pl-%1").arg(i, 5, 10, QLatin1Char('0'));
        const QString league = QString::fromLatin1(
            kLeagueWeights[pickWeighted<std::pair<const char*, int>>(
                               random, kLeagueWeights, [](const std::pair<const char*, int>& item) {
                                   return item.second;
                               })]
                .first);
        ratings.setPlayer({id, name, kCities[random.bounded(quint32(kCities.size()))],
                           avatars.isEmpty() ? QString() : avatars[random.bounded(quint32(avatars.size()))]});
        // Most players sit in the lower half; a few reach the top leagues.
        const int total = int(2900.0 * std::pow(random.generateDouble(), 1.7));
        const int played = 3 + total / 25 + int(random.bounded(30u));
        ratings.seedRow(QStringLiteral("GLOBAL"), QStringLiteral("global"), id, total, played);
        ratings.seedRow(QStringLiteral("LEAGUE"), league, id, int(total * (0.4 + 0.5 * random.generateDouble())),
                        std::max(1, played / 2));
        for (const Season& season : seasons) {
            if (season.state == QLatin1String("PLANNED") || random.generateDouble() > 0.35)
                continue;
            const int seasonTotal = 10 + int(random.bounded(400u));
            const int seasonPlayed = 1 + int(random.bounded(12u));
            ratings.seedRow(QStringLiteral("SEASON_GLOBAL"), season.id, id, seasonTotal, seasonPlayed);
            ratings.seedRow(QStringLiteral("SEASON_LEAGUE"), season.id + u':' + league, id, seasonTotal,
                            seasonPlayed);
        }
        if (i % 40 == 0)
            leagues.addMember(id, QStringLiteral("campus"), now.addDays(-int(random.bounded(300u))));
        if (i % 60 == 0)
            leagues.addMember(id, QStringLiteral("erudit_club"), now.addDays(-int(random.bounded(300u))));
        if ((league == QLatin1String("children") || league == QLatin1String("school")) && i % 5 == 0)
            leagues.addMember(id, QStringLiteral("school_cup"), now.addDays(-int(random.bounded(300u))));
        rivals.append({id, name, league});
    }
    return rivals;
}

const QStringList kOptionKeys{"a", "b", "c", "d", "e", "f"};

// One finished tournament of a demo account, with a table of 6 to 10 players and the review of every
// question of the demo pack that was asked.
ResultRevision historicResult(QRandomGenerator& random, const QList<DemoQuestion>& pack, const QList<Rival>& rivals,
                              const RatedPlayer& self, double skill) {
    ResultRevision revision;
    revision.accountId = self.accountId;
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
        const double roll = random.generateDouble();
        if (roll < 0.07) {
            answer.outcome = QStringLiteral("NO_ANSWER");
        } else if (roll < 0.07 + skill) {
            answer.outcome = QStringLiteral("CORRECT");
            answer.selectedKey = answer.correctKey;
            answer.selectedText = answer.correctText;
            // The speed bonus of a 15-second question: 2 × seconds left / 15.
            answer.earned = ExactScore::of(question.value) + ExactScore::of(2 * qint64(random.bounded(16u)), 15);
        } else {
            answer.outcome = QStringLiteral("INCORRECT");
            const int wrong = (question.correct + 1 + int(random.bounded(quint32(question.options.size() - 1)))) %
                              int(question.options.size());
            answer.selectedKey = kOptionKeys.value(wrong);
            answer.selectedText = question.options.value(wrong);
        }
        own = own + answer.earned;
        revision.review.append(answer);
    }
    revision.score = own;

    const int seats = 6 + int(random.bounded(5u));
    const int aimedPlace = 1 + std::min(seats - 1, int(seats * std::pow(random.generateDouble(), 1.6 + skill)));
    QList<StandingRow> rows{{0, self.accountId, self.displayName, own}};
    for (int seat = 1; seat < seats; ++seat) {
        const Rival& rival = rivals[random.bounded(quint32(rivals.size()))];
        const ExactScore gap = ExactScore::of(1 + qint64(random.bounded(60u)), 15);
        ExactScore score = own + gap;
        if (seat >= aimedPlace)
            score = ExactScore::of(std::max<qint64>(0, own.numerator * qint64(random.bounded(90u)) / 100), own.denominator);
        rows.append({0, rival.accountId, rival.displayName, score});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const StandingRow& left, const StandingRow& right) { return right.score < left.score; });
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].place = i > 0 && rows[i].score == rows[i - 1].score ? rows[i - 1].place : int(i + 1);
    for (const StandingRow& row : rows) {
        if (row.accountId == self.accountId)
            revision.place = row.place;
    }
    revision.standings = rows;
    revision.ratingDelta = ratingDeltaFor(revision.place, seats);
    return revision;
}

void seedHistory(RatingWorld& ratings, const Account& account, const PlayerProfile& profile,
                 const QList<DemoQuestion>& pack, const QList<Rival>& rivals, const QDateTime& now, bool leading) {
    QRandomGenerator random(seedOf(account.email));
    const RatedPlayer self{account.id, account.displayName, profile.city, profile.avatarKey};
    ratings.setPlayer(self);
    // The rating earned before the two years on file.
    const int carried = leading ? 700 : 150 + int(random.bounded(700u));
    ratings.seedRow(QStringLiteral("GLOBAL"), QStringLiteral("global"), account.id, carried, 40);
    const int count = leading ? 28 : 10 + int(random.bounded(5u));
    const double skill = leading ? 0.72 : 0.5 + 0.2 * random.generateDouble();
    const int rank = ageRank(profile.leagueCode);
    for (int k = 0; k < count; ++k) {
        ResultRevision revision = historicResult(random, pack, rivals, self, skill);
        // Spread over two years, oldest first, the newest a couple of days ago.
        const qint64 daysAgo = 2 + qint64(728) * (count - 1 - k) / std::max(1, count - 1);
        revision.finishedAt = now.addDays(-daysAgo).addSecs(-qint64(random.bounded(10u * 3600u)));
        revision.seasonId = ratings.calendar().quarterOf(revision.finishedAt);
        revision.tournamentTitle = kTitles[random.bounded(quint32(kTitles.size()))];
        revision.tournamentId = QStringLiteral("trn-h%1").arg(seedOf(account.email + QString::number(k)) % 90000 + 10000);
        revision.gameModeKey = QString::fromLatin1(
            kModes[pickWeighted<Mode>(random, kModes, [](const Mode& mode) { return mode.weight; })].key);
        // Players change age group over time; the older results were played a group younger.
        const bool younger = daysAgo > 450 && rank > 0;
        revision.leagueCode = younger ? ageLeagues()[rank - 1].code : profile.leagueCode;
        // Every seventh game was a friendly one; some of them carry no change at all.
        if (k % 7 == 3) {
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

QString rivalCityFor(const QString& accountId) {
    return kCities[seedOf(accountId) % quint32(kCities.size())];
}

void seedRatings(const DemoWorld& world, const QDateTime& now, RatingSeedStores stores) {
    const QList<Rival> rivals = seedRivals(stores.ratings, stores.leagues, world.tournaments.avatarKeys, now);
    for (const DemoAccount& demo : world.accounts) {
        Account* account = stores.accounts.byEmail(demo.email);
        if (!account || !demo.profile)
            continue;
        const bool leading = demo.email == QLatin1String("demo@velmarisa.example");
        seedHistory(stores.ratings, *account, stores.profiles.profileOf(account->id), world.questions, rivals, now,
                    leading);
    }
    // The main demo player was turned down by the student league once and waits for the club's answer.
    if (Account* player = stores.accounts.byEmail(QStringLiteral("demo@velmarisa.example"))) {
        LeagueApplication& rejected = stores.leagues.apply(player->id, QStringLiteral("campus"),
                                                           QStringLiteral("Учусь в магистратуре КФУ."),
                                                           now.addDays(-30));
        stores.leagues.decide(rejected, false, now.addDays(-25));
        stores.leagues.apply(player->id, QStringLiteral("erudit_club"),
                             QStringLiteral("Хожу на ваши вечерние игры каждую неделю."), now.addDays(-3));
    }
    if (Account* member = stores.accounts.byEmail(QStringLiteral("contrast@velmarisa.example")))
        stores.leagues.addMember(member->id, QStringLiteral("erudit_club"), now.addDays(-120));
}

} // namespace devservice
