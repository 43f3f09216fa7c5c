/*
 * Keeps the tournaments in a map by id and works out their state from the time the caller passes
 * in. Seeding places the demo tournaments around the current minute and starts a rolling schedule,
 * which each refresh extends to the horizon and prunes at the far end. Status, open registration
 * and catalogue order are not stored but computed from the times and the cancelled flag, so moving
 * the start is enough to move a game through its life. Seeding must come before anything that
 * needs the demo's names or wording. Pointers handed out stay good until their tournament is
 * erased by a refresh or replaced under the same id.
 */
#include "tournament_world.h"

#include "demo_tournaments.h"
#include "profile_edit.h"
#include "secrets.h"
#include "stable_ids.h"

#include <QTimeZone>
#include <QVersionNumber>

#include <algorithm>

namespace devservice {

namespace {
constexpr int kMinute = 60;
constexpr int kDay = 24 * 60;
// Each seeded tournament's bots start this many names further down the list than the one before.
constexpr int kSeedBotStep = 7;
} // namespace

const QStringList& TournamentWorld::statuses() {
    static const QStringList all{QStringLiteral("SCHEDULED"),  QStringLiteral("REGISTRATION_OPEN"),
                                 QStringLiteral("LOBBY_OPEN"), QStringLiteral("RUNNING"),
                                 QStringLiteral("FINALIZING"), QStringLiteral("FINISHED"),
                                 QStringLiteral("CANCELLED")};
    return all;
}

QString tournamentIdFor(int number) {
    return stableUuid(QStringLiteral("tournament/%1").arg(number));
}

QString TournamentWorld::nextId() {
    return tournamentIdFor(m_nextNumber++);
}

Tournament& TournamentWorld::add(Tournament tournament) {
    if (tournament.id.isEmpty())
        tournament.id = nextId();
    const QString id = tournament.id;
    // The old entry has to go first, since emplace would keep it and drop the new one. Replacing a
    // tournament therefore also loses its enrolments and game sessions, and ends the life of
    // pointers to it.
    m_tournaments.erase(id);
    return m_tournaments.emplace(id, std::move(tournament)).first->second;
}

// Walks both lists from the offset and wraps at their ends, so a count above the number of names
// repeats some. Offset 7 and count 3 take names 7, 8 and 9. Neither list may be empty when bots
// are asked for.
QList<Participant> TournamentWorld::botsFor(int count, int offset) const {
    const QStringList& names = m_demo->botNames;
    const QStringList& avatars = m_demo->avatarKeys;
    QList<Participant> bots;
    for (int i = 0; i < count; ++i) {
        const int n = offset + i;
        // Every seventh bot has no avatar, as players who never chose one.
        const QString avatar = n % 7 == 6 ? QString() : avatars[n % avatars.size()];
        bots.append({names[n % names.size()], avatar});
    }
    return bots;
}

QString TournamentWorld::rulesFor(const Tournament& tournament) const {
    const RulesWording& wording = m_demo->rules;
    const QString questions =
        tournament.questionCount ? QString::number(*tournament.questionCount) : wording.unknownQuestionCount;
    // The time to answer wins over the time per question; with neither set the rules say 20
    // seconds.
    const int seconds = tournament.answerSeconds.value_or(tournament.questionDurationSeconds.value_or(20));
    QString mode = wording.otherModes;
    // The first matching prefix wins, so a longer prefix must stand before a shorter one that it
    // begins with.
    for (const auto& [prefix, paragraph] : wording.modes) {
        if (tournament.gameMode.startsWith(prefix)) {
            mode = paragraph;
            break;
        }
    }
    return wording.opening.arg(tournament.title, questions).arg(seconds) + QStringLiteral("\n\n") + mode +
           u'\n' + wording.closing;
}

// Seeds without an id are numbered in list order, so reordering the list changes which tournament
// gets which id. Emails without an account are skipped, leaving the tournament without that author
// or player.
void TournamentWorld::seedDemo(const DemoTournaments& demo, const QDateTime& now, AccountStore& accounts) {
    // Set before the loop, because botsFor and rulesFor read through this pointer.
    m_demo = &demo;
    // Whole minutes, so that the demo's times read well.
    const QDateTime anchor =
        QDateTime::fromSecsSinceEpoch(now.toSecsSinceEpoch() / 60 * 60, QTimeZone::utc());
    int botOffset = 0;
    for (const DemoTournament& seed : demo.seeded) {
        Tournament tournament = seed.shape;
        tournament.startAt = anchor.addSecs(seed.startsInSeconds);
        tournament.registrationOpensAt = tournament.startAt.addSecs(-seed.registrationLeadSeconds);
        tournament.registrationClosesAt = tournament.startAt.addSecs(-kRegistrationCloseLeadSeconds);
        tournament.bots = botsFor(seed.botCount, botOffset);
        botOffset += kSeedBotStep;
        if (const Account* author = accounts.byEmail(seed.authorEmail))
            tournament.authorAccountId = author->id;
        for (const QString& email : seed.playerEmails) {
            if (const Account* player = accounts.byEmail(email))
                tournament.playerIds.append(player->id);
        }
        if (seed.withRules)
            tournament.rules = rulesFor(tournament);
        add(std::move(tournament));
    }
    // A valid next start is what switches the schedule on: until then refresh returns at once.
    m_nextScheduledStart = anchor.addSecs(kScheduleIntervalSeconds);
    refresh(now);
}

// Everything that varies comes from the running count, so the series, question counts, trophies
// and bots rotate predictably. The schedule list must not be empty.
void TournamentWorld::addScheduled(const QDateTime& start) {
    const ScheduledSeries& series = m_demo->schedule[m_scheduledCount % m_demo->schedule.size()];
    Tournament tournament;
    tournament.title = QStringLiteral("%1 №%2").arg(series.title).arg(m_scheduledCount + 1);
    tournament.gameMode = series.gameMode;
    tournament.format = series.format;
    tournament.allowedLeagueCodes = QStringList();
    // Cycles through 10, 15 and 20 questions.
    tournament.questionCount = 10 + (m_scheduledCount % 3) * 5;
    tournament.capacity = 40;
    tournament.startAt = start;
    tournament.durationMinutes = 5;
    // A day before the start lies well beyond the 90-minute horizon, so a scheduled tournament is
    // already open for registration when it is made.
    tournament.registrationOpensAt = start.addSecs(-qint64(kDay) * kMinute);
    tournament.registrationClosesAt = start.addSecs(-kRegistrationCloseLeadSeconds);
    // Runs from trophy-01 to trophy-10 and starts over: count 9 gives 10, count 10 gives 01 again.
    tournament.trophyKey =
        QStringLiteral("trophy-%1").arg(m_scheduledCount % 10 + 1, 2, 10, QLatin1Char('0'));
    tournament.organizer = m_demo->scheduleOrganizer;
    tournament.description = m_demo->scheduleDescription;
    tournament.answerSeconds = 15;
    tournament.spectatorsAllowed = true;
    tournament.guestsAllowed = true;
    // Gives 3 to 25 bots, so at least 15 of the 40 seats stay free for players.
    tournament.bots = botsFor(3 + (m_scheduledCount * 5) % 23, m_scheduledCount * 3);
    tournament.rolling = true;
    // Comes after the title, mode, question count and answer time, which the rules text quotes.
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
        // Rounds up to whole intervals, which keeps the six-minute grid. With the next start 5
        // hours ago the gap is 7200 seconds, so 20 starts are skipped and the next one lies 3
        // hours back. The count moves along, so titles keep the numbers they would have had.
        const qint64 skipped = (gap + kScheduleIntervalSeconds - 1) / kScheduleIntervalSeconds;
        m_nextScheduledStart = m_nextScheduledStart.addSecs(skipped * kScheduleIntervalSeconds);
        m_scheduledCount += int(skipped);
    }
    // The horizon itself is excluded: seeded at 12:00:00, the schedule makes the games from 12:06
    // to 13:24, 14 in all, and leaves 13:30 for a later refresh.
    while (m_nextScheduledStart < now.addSecs(kScheduleHorizonSeconds)) {
        addScheduled(m_nextScheduledStart);
        m_nextScheduledStart = m_nextScheduledStart.addSecs(kScheduleIntervalSeconds);
    }
    for (auto it = m_tournaments.begin(); it != m_tournaments.end();) {
        const Tournament& tournament = it->second;
        // Seeded tournaments and those with an enrolled player stay however old they are. Take
        // pointers after a refresh, not before, since erasing ends the life of the entry.
        const bool stale = tournament.rolling && tournament.playerIds.isEmpty() &&
                           tournament.endsAt().addSecs(kScheduleRetentionSeconds) < now;
        it = stale ? m_tournaments.erase(it) : std::next(it);
    }
}

// The checks run from earliest to latest, and a boundary belongs to the later status. A 20-minute
// game at 12:00 with registration long open is LOBBY_OPEN from 11:45, RUNNING from 12:00,
// FINALIZING from 12:20 and FINISHED from 12:23.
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

// Separate from the status: enrolment can go on during LOBBY_OPEN, until the closing time, which
// is itself excluded.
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
    // Versions compare number by number, so 2.10 is newer than 2.9. A client version that cannot
    // be read counts as older than any real minimum.
    if (!tournament.minimumAppVersion.isEmpty() &&
        QVersionNumber::fromString(clientVersion) < QVersionNumber::fromString(tournament.minimumAppVersion))
        reasons.append(QStringLiteral("UPGRADE_REQUIRED"));
    if (tournament.subscriptionRequired && !profile.subscription)
        reasons.append(QStringLiteral("SUBSCRIPTION_REQUIRED"));
    if (!profile.complete())
        reasons.append(QStringLiteral("PROFILE_INCOMPLETE"));
    // An unknown date of birth adds no guardian reason here.
    if (profile.dateOfBirth.isValid() && ageOn(profile.dateOfBirth, now.date()) < kAdultAge &&
        !profile.guardianParticipationAllowed)
        reasons.append(QStringLiteral("GUARDIAN_PERMISSION_REQUIRED"));
    if (tournament.identityConfirmationRequired && !profile.tournamentIdentityConfirmed)
        reasons.append(QStringLiteral("TOURNAMENT_IDENTITY_CONFIRMATION_REQUIRED"));
    if (!registrationOpen(tournament, now))
        reasons.append(QStringLiteral("REGISTRATION_CLOSED"));
    // An enrolled player already holds a seat, so a full tournament is no obstacle to them.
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
    // Negating the start puts the newest first under the same ascending comparison: -2000 sorts
    // before -1000.
    return {over ? 1 : 0, over ? -start : start, tournament.id};
}

QList<Tournament*> TournamentWorld::ordered(const QDateTime& now) {
    // Keys are computed once per tournament, so the sort does not work out the status again at
    // each comparison.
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
    // Without this, a tournament whose registration had yet to open would still read as SCHEDULED.
    // The minimum keeps an earlier opening as it is.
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
        // On equal starts the one met first, with the lower id, stays.
        if (!latest || tournament.startAt > latest->startAt)
            latest = &tournament;
    }
    if (!latest)
        return std::nullopt;
    // The reference points into the stored tournament, so a new session id is kept and later calls
    // return the same one.
    QString& session = latest->gameSessions[accountId];
    if (session.isEmpty())
        session = QStringLiteral("gs_") + randomToken(12);
    return ActiveGame{latest, session};
}

} // namespace devservice
