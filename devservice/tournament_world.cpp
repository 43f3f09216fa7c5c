#include "tournament_world.h"

#include "demo_accounts.h"
#include "secrets.h"

#include <QTimeZone>
#include <QVersionNumber>

#include <algorithm>
#include <array>

namespace devservice {

namespace {

constexpr int kMinute = 60;
constexpr int kDay = 24 * 60;

// Flags of a seeded tournament.
enum SeedFlag : unsigned {
    none = 0,
    cancelled = 1u << 0,
    spectators = 1u << 1,
    subscription = 1u << 2,
    identity = 1u << 3,
    authoredByDemo = 1u << 4,
    needsNewerClient = 1u << 5,
    demoEnrolled = 1u << 6,
    withoutRules = 1u << 7,
};

struct Seed {
    const char* title;
    const char* mode;    // "" : no gameModeLabel
    const char* format;  // "" : no format
    const char* leagues; // "-" : no allowedLeagueCodes; "" : open; else codes separated by ","
    int questions;       // 0 : no questionCount
    int capacity;        // 0 : unlimited
    int bots;
    int startMinutes; // from the moment of seeding
    int durationMinutes;
    int registrationLeadMinutes; // registration opens this long before the start
    const char* trophy;
    const char* organizer;   // "" : none (the client shows its own name)
    const char* description; // "" : none
    int answerSeconds;       // 0 : none
    int questionSeconds;     // 0 : none ("questionDurationSeconds")
    unsigned flags;
};

// The demo catalogue: every status, game mode, league restriction, capacity and eligibility reason.
const std::array<Seed, 36> kSeeds{{
    {"Кубок Велмарисы: весенний этап", "individual", "Индивидуальный", "", 30, 200, 36, 45, 25, 7 * kDay,
     "trophy-03", "Велмариса", "Главный открытый турнир сезона: тридцать вопросов обо всём на свете.", 20, 0,
     spectators},
    {"Вечерний эрудит", "erudit-marathon", "", "-", 20, 0, 12, -5, 30, 2 * kDay, "trophy-01", "",
     "Спокойная вечерняя игра для всех, кто любит думать.", 0, 0, demoEnrolled | spectators},
    {"Быстрый выбор: спринт", "quick-choice", "Индивидуальный", "", 15, 40, 22, 8, 12, kDay, "trophy-05",
     "Клуб «Знатоки Казани»", "Пятнадцать вопросов, на каждый — десять секунд.", 10, 0, demoEnrolled},
    {"Командный кубок городов", "team", "Командный", "", 40, 24, 24, 180, 45, 5 * kDay, "trophy-07",
     "Лига интеллектуальных игр", "Города выставляют сборные; мест больше нет.", 30, 0, none},
    {"Школьная олимпиада «Умники»", "individual", "Индивидуальный", "school,youth", 25, 150, 40, kDay + 120,
     30, 10 * kDay, "trophy-02", "Школа № 57", "Олимпиада для школьников и юношей.", 20, 0, none},
    {"Молодёжный марафон эрудитов", "erudit-marathon", "Индивидуальный", "young_adult,student", 60, 300, 55,
     2 * kDay, 90, 14 * kDay, "trophy-04", "Студсовет КФУ", "Полтора часа вопросов для молодёжной лиги.", 30,
     0, spectators},
    {"Лига мастеров: финал", "individual", "Индивидуальный", "masters", 50, 64, 30, 6 * kDay, 60, 20 * kDay,
     "trophy-09", "Лига интеллектуальных игр", "Финал сезона для лиги мастеров.", 25, 0, spectators},
    {"Премьер-лига «А»: третий тур", "individual", "Индивидуальный", "premier_a,premier_b", 40, 120, 48,
     4 * kDay, 40, 12 * kDay, "trophy-06", "Лига интеллектуальных игр", "Третий тур премьер-лиги.", 20, 0,
     none},
    {"Суперлига: отборочный тур", "team", "Командный", "super,legends", 45, 80, 16, 8 * kDay, 50, 15 * kDay,
     "trophy-08", "Велмариса", "Отбор в суперлигу: по приглашениям лиг.", 25, 0, none},
    {"Детская викторина «Почемучка»", "individual", "Индивидуальный", "children", 10, 60, 18, 3 * kDay, 15,
     7 * kDay, "trophy-02", "Школа № 57", "Весёлые вопросы для самых юных знатоков.", 30, 0, none},
    {"Исторический квиз «Тысячелетие»", "individual", "Индивидуальный", "", 30, 100, 41, -kDay, 40, 5 * kDay,
     "trophy-06", "Клуб «Знатоки Казани»", "Десять веков истории в тридцати вопросах.", 20, 0, demoEnrolled},
    {"Географический марафон «Вокруг света»", "erudit-marathon", "", "", 60, 0, 57, -3 * kDay, 80, 7 * kDay,
     "trophy-04", "", "Страны, столицы, реки и горы.", 25, 0, none},
    {"Литературная гостиная", "individual", "Индивидуальный", "-", 25, 50, 33, -6 * kDay, 30, 7 * kDay,
     "trophy-03", "Библиотека имени Лобачевского", "", 20, 0, withoutRules},
    {"Научный бой", "team", "Командный", "", 30, 40, 19, -21, 20, 3 * kDay, "trophy-05", "Студсовет КФУ",
     "Физика, химия и биология — командами.", 20, 0, demoEnrolled},
    {"Кино и музыка: квиз", "quick_choice", "Индивидуальный", "", 24, 0, 64, -10, 40, 4 * kDay, "trophy-07",
     "Велмариса", "Угадайте фильм по кадру и песню по строчке.", 15, 0, spectators},
    {"Спортивная викторина", "individual", "Индивидуальный", "", 30, 120, 0, 10 * kDay, 30, 3 * kDay,
     "trophy-08", "", "Регистрация откроется за три дня до начала.", 20, 0, none},
    {"Зимний кубок", "individual", "Индивидуальный", "", 30, 100, 14, 2 * kDay, 30, 10 * kDay, "trophy-10",
     "Велмариса", "Турнир отменён организатором.", 20, 0, cancelled},
    {"Премиум-кубок «Золотая сова»", "individual", "Индивидуальный", "", 40, 100, 27, kDay, 40, 6 * kDay,
     "trophy-09", "Велмариса", "Турнир для подписчиков Велмарисы.", 20, 0, subscription},
    {"Авторский турнир Алины", "individual", "Индивидуальный", "", 20, 30, 8, 4 * kDay, 20, 6 * kDay,
     "trophy-01", "Алина Соколова", "Вопросы придумала сама Алина.", 20, 0, authoredByDemo},
    {"Экспериментальный формат 2.0", "blitz-DUEL", "", "", 16, 32, 11, 2 * kDay + 240, 16, 4 * kDay,
     "trophy-11", "Велмариса", "Новый формат дуэлей; нужна свежая версия приложения.", 10, 0,
     needsNewerClient},
    {"Кубок Казани", "individual", "Индивидуальный", "", 35, 150, 62, 2 * kDay, 35, 9 * kDay, "trophy-06",
     "Клуб «Знатоки Казани»", "Городской турнир: имя и город участников видны в таблице.", 20, 0, identity},
    {"Весенний кубок Волги", "individual", "Индивидуальный", "", 30, 120, 45, 180, 30, 6 * kDay, "trophy-04",
     "Лига интеллектуальных игр", "Турнир городов Поволжья.", 20, 0, demoEnrolled | spectators},
    {"Открытый чемпионат по эрудиции", "individual", "Индивидуальный", "", 80, 1000, 120, 25 * kDay, 120,
     40 * kDay, "trophy-10", "Велмариса", "Восемьдесят вопросов, два часа, тысяча мест.", 30, 0, spectators},
    {"Осенний кубок знатоков", "team", "Командный", "", 40, 60, 10, 40 * kDay, 45, 60 * kDay, "trophy-07",
     "Клуб «Знатоки Казани»", "Регистрация открыта заранее.", 25, 0, none},
    {"Ночной блиц", "quick_choice", "", "", 12, 0, 9, 7 * kDay + 23 * 60, 10, 8 * kDay, "trophy-05", "",
     "Двенадцать быстрых вопросов перед сном.", 8, 0, none},
    {"Турнир выходного дня", "team", "Командный", "", 36, 90, 31, 5 * kDay, 40, 7 * kDay, "trophy-02",
     "Лига интеллектуальных игр", "Субботняя игра для команд.", 25, 0, none},
    {"Кубок первокурсника", "individual", "Индивидуальный", "student", 30, 200, 77, 9 * kDay, 30, 14 * kDay,
     "trophy-03", "Студсовет КФУ", "Для студентов первого курса.", 20, 0, none},
    {"Утренняя разминка", "", "", "", 0, 0, 5, 120, 10, kDay, "trophy-1", "", "", 0, 0, withoutRules},
    {"Математический квиз «Пи»", "team", "Командный", "", 31, 40, 28, -2 * kDay, 31, 5 * kDay, "trophy-08",
     "Школа № 57", "Тридцать одна задача на смекалку.", 30, 0, none},
    {"Битва знатоков: весенний сезон", "individual", "Индивидуальный", "", 30, 100, 58, 12, 30, 3 * kDay,
     "trophy-09", "Велмариса", "Последние минуты перед стартом.", 20, 0, spectators},
    {"Квиз о космосе «Орбита»", "erudit_marathon", "Индивидуальный", "-", 45, 0, 23, kDay, 60, 5 * kDay,
     "trophy-10", "Планетарий", "От Гагарина до «Джеймса Уэбба».", 0, 25, none},
    {"Премьер-лига «Б»: второй тур", "individual", "Индивидуальный", "premier_b", 40, 120, 80, -4 * kDay, 40,
     10 * kDay, "trophy-06", "Лига интеллектуальных игр", "Второй тур премьер-лиги «Б».", 20, 0, none},
    {"Молодёжная лига: кубок осени", "individual", "Индивидуальный", "young_adult", 30, 100, 21, -kDay, 30,
     10 * kDay, "trophy-04", "Студсовет КФУ", "Турнир отменён из-за технических работ.", 20, 0, cancelled},
    {"Ретро-квиз «Восьмидесятые»", "individual", "Индивидуальный", "", 30, 50, 49, 2 * kDay + 60, 30,
     7 * kDay, "trophy-07", "Клуб «Знатоки Казани»", "Осталось одно место!", 20, 0, none},
    {"Кубок Велмарисы: зимний этап", "individual", "Индивидуальный", "", 30, 200, 150, -20 * kDay, 25,
     14 * kDay, "trophy-10", "Велмариса", "Зимний этап главного кубка.", 20, 0, none},
    {"Викторина «Родной язык»", "individual", "Индивидуальный", "", 25, 80, 17, 3 * kDay, 25, 7 * kDay,
     "trophy-01", "Библиотека имени Лобачевского", "Орфография, пословицы и значения слов.", 0, 25, none},
}};

// Names of the demo world's bots.
const std::array<const char*, 48> kBotNames{
    "Анна Белова",       "Дмитрий Кузнецов", "Екатерина Смирнова", "Максим Попов",
    "Ольга Васильева",   "Сергей Новиков",   "Мария Фёдорова",     "Александр Морозов",
    "Татьяна Волкова",   "Никита Алексеев",  "Юлия Лебедева",      "Артём Семёнов",
    "Ксения Егорова",    "Павел Козлов",     "Дарья Степанова",    "Илья Николаев",
    "Полина Орлова",     "Кирилл Андреев",   "Виктория Макарова",  "Роман Захаров",
    "Елена Зайцева",     "Андрей Соловьёв",  "Софья Борисова",     "Григорий Яковлев",
    "Алёна Григорьева",  "Тимур Романов",    "Валерия Воробьёва",  "Егор Сергеев",
    "Наталья Кузьмина",  "Михаил Фролов",    "Ирина Александрова", "Глеб Дмитриев",
    "Вероника Королёва", "Лев Гусев",        "Анастасия Киселёва", "Фёдор Ильин",
    "Марина Максимова",  "Денис Поляков",    "Евгения Сорокина",   "Степан Виноградов",
    "Людмила Ковалёва",  "Антон Белов",      "Кристина Медведева", "Олег Антонов",
    "Василиса Тарасова", "Ярослав Жуков",    "Светлана Баранова",  "Богдан Филиппов",
};

// The ready-made avatars of the client's catalogue.
const std::array<const char*, 15> kAvatarKeys{
    "avatar-neon-bird",     "avatar-young-scholar",   "avatar-robo-helper", "avatar-bright-girl",
    "avatar-professor",     "avatar-young-scientist", "avatar-lab-dog",     "avatar-space-explorer",
    "avatar-cosmic-friend", "avatar-detective",       "avatar-gamer",       "avatar-classic-genius",
    "avatar-happy-earth",   "avatar-wizard-cat",      "avatar-wise-books",
};

// Scheduled games that keep the catalogue full: title and game mode, taken in turn.
const std::array<std::pair<const char*, const char*>, 5> kScheduled{{
    {"Быстрый эрудит", "quick-choice"},
    {"Блиц-викторина", "individual"},
    {"Командная пятиминутка", "team"},
    {"Эрудит-лото", "erudit-marathon"},
    {"Знаток дня", ""},
}};

QList<Participant> botsFor(int count, int offset) {
    QList<Participant> bots;
    for (int i = 0; i < count; ++i) {
        const int n = offset + i;
        // Every seventh bot has no avatar, as players who never chose one.
        const QString avatar =
            n % 7 == 6 ? QString() : QString::fromLatin1(kAvatarKeys[n % kAvatarKeys.size()]);
        bots.append({QString::fromUtf8(kBotNames[n % kBotNames.size()]), avatar});
    }
    return bots;
}

QString rulesFor(const Tournament& tournament) {
    const QString questions =
        tournament.questionCount ? QString::number(*tournament.questionCount) : QStringLiteral("несколько");
    const int seconds = tournament.answerSeconds.value_or(tournament.questionDurationSeconds.value_or(20));
    QString rules =
        QStringLiteral("Турнир «%1» состоит из %2 вопросов. На каждый ответ даётся %3 секунд.\n\n")
            .arg(tournament.title, questions)
            .arg(seconds);
    if (tournament.gameMode.startsWith(QLatin1String("team")))
        rules += QStringLiteral("Команда отвечает одним ответом; капитан отправляет его за всех.\n");
    else if (tournament.gameMode.startsWith(QLatin1String("quick")))
        rules +=
            QStringLiteral("Выберите один вариант из четырёх: чем быстрее верный ответ, тем больше очков.\n");
    else if (tournament.gameMode.startsWith(QLatin1String("erudit")))
        rules += QStringLiteral("Марафон идёт без перерывов; очки за верные ответы подряд удваиваются.\n");
    else
        rules += QStringLiteral("Каждый верный ответ приносит одно очко; при равенстве выше тот, кто отвечал "
                                "быстрее.\n");
    rules += QStringLiteral("Подсказки, поисковые системы и помощь зала запрещены.");
    return rules;
}

} // namespace

const QStringList& TournamentWorld::statuses() {
    static const QStringList all{QStringLiteral("SCHEDULED"),  QStringLiteral("REGISTRATION_OPEN"),
                                 QStringLiteral("LOBBY_OPEN"), QStringLiteral("RUNNING"),
                                 QStringLiteral("FINALIZING"), QStringLiteral("FINISHED"),
                                 QStringLiteral("CANCELLED")};
    return all;
}

QString TournamentWorld::nextId() {
    return QStringLiteral("trn-%1").arg(m_nextNumber++);
}

Tournament& TournamentWorld::add(Tournament tournament) {
    if (tournament.id.isEmpty())
        tournament.id = nextId();
    const QString id = tournament.id;
    m_tournaments.erase(id);
    return m_tournaments.emplace(id, std::move(tournament)).first->second;
}

void TournamentWorld::seedDemo(const QDateTime& now, AccountStore& accounts) {
    const Account* demoPlayer = accounts.byEmail(QString::fromLatin1(demo::kPlayerEmail));
    // Whole minutes, so that the demo's times read well.
    const QDateTime anchor =
        QDateTime::fromSecsSinceEpoch(now.toSecsSinceEpoch() / 60 * 60, QTimeZone::utc());
    int botOffset = 0;
    for (const Seed& seed : kSeeds) {
        Tournament tournament;
        tournament.title = QString::fromUtf8(seed.title);
        tournament.gameMode = QString::fromUtf8(seed.mode);
        tournament.format = QString::fromUtf8(seed.format);
        const QString leagues = QString::fromLatin1(seed.leagues);
        if (leagues != QLatin1String("-"))
            tournament.allowedLeagueCodes = leagues.split(u',', Qt::SkipEmptyParts);
        if (seed.questions > 0)
            tournament.questionCount = seed.questions;
        if (seed.capacity > 0)
            tournament.capacity = seed.capacity;
        tournament.startAt = anchor.addSecs(qint64(seed.startMinutes) * kMinute);
        tournament.durationMinutes = seed.durationMinutes;
        tournament.registrationOpensAt =
            tournament.startAt.addSecs(-qint64(seed.registrationLeadMinutes) * kMinute);
        tournament.registrationClosesAt = tournament.startAt.addSecs(-kRegistrationCloseLeadSeconds);
        tournament.trophyKey = QString::fromLatin1(seed.trophy);
        tournament.organizer = QString::fromUtf8(seed.organizer);
        tournament.description = QString::fromUtf8(seed.description);
        if (seed.answerSeconds > 0)
            tournament.answerSeconds = seed.answerSeconds;
        if (seed.questionSeconds > 0)
            tournament.questionDurationSeconds = seed.questionSeconds;
        tournament.cancelled = seed.flags & cancelled;
        tournament.spectatorsAllowed = seed.flags & spectators;
        tournament.subscriptionRequired = seed.flags & subscription;
        tournament.identityConfirmationRequired = seed.flags & identity;
        if (seed.flags & needsNewerClient)
            tournament.minimumAppVersion = QStringLiteral("1.2.0");
        tournament.bots = botsFor(seed.bots, botOffset);
        botOffset += 7;
        if (demoPlayer && (seed.flags & authoredByDemo))
            tournament.authorAccountId = demoPlayer->id;
        if (demoPlayer && (seed.flags & demoEnrolled))
            tournament.playerIds.append(demoPlayer->id);
        if (!(seed.flags & withoutRules))
            tournament.rules = rulesFor(tournament);
        add(std::move(tournament));
    }
    m_nextScheduledStart = anchor.addSecs(kScheduleIntervalSeconds);
    refresh(now);
}

void TournamentWorld::addScheduled(const QDateTime& start) {
    const auto& [title, mode] = kScheduled[m_scheduledCount % kScheduled.size()];
    Tournament tournament;
    tournament.title = QStringLiteral("%1 №%2").arg(QString::fromUtf8(title)).arg(m_scheduledCount + 1);
    tournament.gameMode = QString::fromLatin1(mode);
    tournament.format = tournament.gameMode == QLatin1String("team") ? QStringLiteral("Командный")
                                                                     : QStringLiteral("Индивидуальный");
    tournament.allowedLeagueCodes = QStringList();
    tournament.questionCount = 10 + (m_scheduledCount % 3) * 5;
    tournament.capacity = 40;
    tournament.startAt = start;
    tournament.durationMinutes = 5;
    tournament.registrationOpensAt = start.addSecs(-kDay * kMinute);
    tournament.registrationClosesAt = start.addSecs(-kRegistrationCloseLeadSeconds);
    tournament.trophyKey =
        QStringLiteral("trophy-%1").arg(m_scheduledCount % 10 + 1, 2, 10, QLatin1Char('0'));
    tournament.organizer = QStringLiteral("Велмариса");
    tournament.description =
        QStringLiteral("Короткая игра по расписанию: новая начинается каждые шесть минут.");
    tournament.answerSeconds = 15;
    tournament.spectatorsAllowed = true;
    tournament.bots = botsFor(3 + (m_scheduledCount * 5) % 23, m_scheduledCount * 3);
    tournament.rolling = true;
    tournament.rules = rulesFor(tournament);
    ++m_scheduledCount;
    add(std::move(tournament));
}

void TournamentWorld::refresh(const QDateTime& now) {
    if (!m_nextScheduledStart.isValid())
        return;
    // After a long jump of the clock, games that would already be forgotten are not made at all.
    const qint64 gap = m_nextScheduledStart.secsTo(now) - kScheduleRetentionSeconds;
    if (gap > 0) {
        const qint64 skipped = (gap + kScheduleIntervalSeconds - 1) / kScheduleIntervalSeconds;
        m_nextScheduledStart = m_nextScheduledStart.addSecs(skipped * kScheduleIntervalSeconds);
        m_scheduledCount += int(skipped);
    }
    while (m_nextScheduledStart < now.addSecs(kScheduleHorizonSeconds)) {
        addScheduled(m_nextScheduledStart);
        m_nextScheduledStart = m_nextScheduledStart.addSecs(kScheduleIntervalSeconds);
    }
    for (auto it = m_tournaments.begin(); it != m_tournaments.end();) {
        const Tournament& tournament = it->second;
        const bool stale = tournament.rolling && tournament.playerIds.isEmpty() &&
                           tournament.endsAt().addSecs(kScheduleRetentionSeconds) < now;
        it = stale ? m_tournaments.erase(it) : std::next(it);
    }
}

QString TournamentWorld::statusAt(const Tournament& tournament, const QDateTime& now) const {
    if (tournament.cancelled)
        return QStringLiteral("CANCELLED");
    if (now < tournament.registrationOpensAt)
        return QStringLiteral("SCHEDULED");
    if (now < tournament.startAt.addSecs(-kLobbyLeadSeconds))
        return QStringLiteral("REGISTRATION_OPEN");
    if (now < tournament.startAt)
        return QStringLiteral("LOBBY_OPEN");
    if (now < tournament.endsAt())
        return QStringLiteral("RUNNING");
    if (now < tournament.endsAt().addSecs(kFinalizingSeconds))
        return QStringLiteral("FINALIZING");
    return QStringLiteral("FINISHED");
}

bool TournamentWorld::registrationOpen(const Tournament& tournament, const QDateTime& now) const {
    return !tournament.cancelled && tournament.registrationOpensAt <= now &&
           now < tournament.registrationClosesAt;
}

QStringList TournamentWorld::reasonCodes(const Tournament& tournament, const QString& accountId,
                                         const PlayerProfile& profile, const QString& clientVersion,
                                         const QDateTime& now) const {
    QStringList reasons;
    if (tournament.playerIds.contains(accountId))
        reasons.append(QStringLiteral("ALREADY_REGISTERED"));
    if (!tournament.authorAccountId.isEmpty() && tournament.authorAccountId == accountId)
        reasons.append(QStringLiteral("AUTHOR_PARTICIPATION_FORBIDDEN"));
    if (!tournament.minimumAppVersion.isEmpty() &&
        QVersionNumber::fromString(clientVersion) < QVersionNumber::fromString(tournament.minimumAppVersion))
        reasons.append(QStringLiteral("UPGRADE_REQUIRED"));
    if (tournament.subscriptionRequired && !profile.subscription)
        reasons.append(QStringLiteral("SUBSCRIPTION_REQUIRED"));
    if (!profile.complete())
        reasons.append(QStringLiteral("PROFILE_INCOMPLETE"));
    if (tournament.identityConfirmationRequired && !profile.tournamentIdentityConfirmed)
        reasons.append(QStringLiteral("TOURNAMENT_IDENTITY_CONFIRMATION_REQUIRED"));
    if (!registrationOpen(tournament, now))
        reasons.append(QStringLiteral("REGISTRATION_CLOSED"));
    if (tournament.full() && !tournament.playerIds.contains(accountId))
        reasons.append(QStringLiteral("CAPACITY_REACHED"));
    if (tournament.allowedLeagueCodes && !tournament.allowedLeagueCodes->isEmpty() &&
        !tournament.allowedLeagueCodes->contains(profile.leagueCode))
        reasons.append(QStringLiteral("AGE_RESTRICTED"));
    return reasons;
}

Tournament* TournamentWorld::byId(const QString& id) {
    const auto it = m_tournaments.find(id);
    return it == m_tournaments.end() ? nullptr : &it->second;
}

TournamentWorld::CatalogueKey TournamentWorld::catalogueKey(const Tournament& tournament,
                                                            const QDateTime& now) const {
    const QString status = statusAt(tournament, now);
    const bool over = status == QLatin1String("FINISHED") || status == QLatin1String("CANCELLED");
    const qint64 start = tournament.startAt.toMSecsSinceEpoch();
    return {over ? 1 : 0, over ? -start : start, tournament.id};
}

QList<Tournament*> TournamentWorld::ordered(const QDateTime& now) {
    QList<std::pair<CatalogueKey, Tournament*>> keyed;
    keyed.reserve(qsizetype(m_tournaments.size()));
    for (auto& [id, tournament] : m_tournaments)
        keyed.append({catalogueKey(tournament, now), &tournament});
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& left, const auto& right) { return left.first < right.first; });
    QList<Tournament*> all;
    all.reserve(keyed.size());
    for (const auto& [key, tournament] : keyed)
        all.append(tournament);
    return all;
}

bool TournamentWorld::openGameNow(const QString& id, const QDateTime& now) {
    Tournament* tournament = byId(id);
    if (!tournament || tournament->cancelled)
        return false;
    tournament->startAt = now;
    tournament->registrationClosesAt = std::min(tournament->registrationClosesAt, now);
    tournament->registrationOpensAt =
        std::min(tournament->registrationOpensAt, now.addSecs(-kLobbyLeadSeconds));
    return true;
}

std::optional<TournamentWorld::ActiveGame> TournamentWorld::activeGameOf(const QString& accountId,
                                                                         const QDateTime& now) {
    Tournament* latest = nullptr;
    for (auto& [id, tournament] : m_tournaments) {
        if (!tournament.playerIds.contains(accountId) ||
            statusAt(tournament, now) != QLatin1String("RUNNING"))
            continue;
        if (!latest || tournament.startAt > latest->startAt)
            latest = &tournament;
    }
    if (!latest)
        return std::nullopt;
    QString& session = latest->gameSessions[accountId];
    if (session.isEmpty())
        session = QStringLiteral("gs_") + randomToken(12);
    return ActiveGame{latest, session};
}

} // namespace devservice
