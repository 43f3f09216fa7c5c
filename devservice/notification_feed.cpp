/*
 * Turns sign-ins, filed results and approaching tournament starts into notification texts and
 * publishes them. The free functions only compose a notification from the data given to them; the
 * NotificationFeed methods decide when one is due and for whom, and pass it to the store. Sign-ins
 * and results are published as they are reported, whereas start reminders depend on remindStarts
 * being called while a tournament is inside its reminder window.
 */
#include "notification_feed.h"

#include "achievement_rules.h"

namespace devservice {

namespace {
// Times in texts are Moscow time, which has no daylight saving.
constexpr qint64 kMoscowOffsetSeconds = qint64{3} * 60 * 60;

// Fills the part common to all notices. Title and body are left to the caller, and destinationId
// stays empty unless the destination needs one.
Notification draft(const QString& accountId, const QString& category, const QString& destinationType,
                   const QDateTime& at) {
    Notification notification;
    notification.accountId = accountId;
    notification.category = category;
    notification.destinationType = destinationType;
    notification.createdAt = at;
    return notification;
}

// "в 18:30", or with the day "15.12 в 18:30".
QString moscowTime(const QDateTime& time, bool withDay) {
    // Adds three hours to the UTC time and prints the shifted value as it stands, so the day rolls
    // over too: 22:00 UTC on 14 December becomes "15.12 в 01:00".
    const QDateTime moscow = time.toUTC().addSecs(kMoscowOffsetSeconds);
    return (withDay ? moscow.toString(QStringLiteral("dd.MM ")) : QString()) + QStringLiteral("в ") +
           moscow.toString(QStringLiteral("HH:mm"));
}

QString quoted(const QString& text) {
    return u'«' + text + u'»';
}
} // namespace

Notification signInNotice(const Session& session) {
    Notification notice = draft(session.accountId, QStringLiteral("SECURITY"),
                                QStringLiteral("SECURITY_SETTINGS"), session.createdAt);
    const QString& platform = session.device.platform;
    // Names the platform only when it adds something: label "Android" on platform "android" gives
    // «Android», while "My phone" gives «My phone» (android). An empty platform would leave bare
    // brackets, so it is dropped as well.
    const QString device =
        session.deviceLabel.compare(platform, Qt::CaseInsensitive) == 0 || platform.isEmpty()
            ? quoted(session.deviceLabel)
            : quoted(session.deviceLabel) + QStringLiteral(" (") + platform + u')';
    notice.title = QStringLiteral("Новый вход в аккаунт");
    notice.body =
        QStringLiteral("Вход с устройства ") + device +
        QStringLiteral(". Если это были не вы, завершите сеанс в разделе «Безопасность» и смените пароль.");
    return notice;
}

// The text gives a time without a day and says the lobby is open, so it is true only within the
// lobby lead time before the start, which remindStarts checks.
Notification startNotice(const QString& accountId, const Tournament& tournament, const QDateTime& at) {
    Notification notice = draft(accountId, QStringLiteral("TOURNAMENT"), QStringLiteral("TOURNAMENT"), at);
    notice.destinationId = tournament.id;
    notice.title = QStringLiteral("Турнир скоро начнётся");
    notice.body = quoted(tournament.title) + QStringLiteral(" начнётся ") +
                  moscowTime(tournament.startAt, false) +
                  QStringLiteral(" по московскому времени. Лобби уже открыто.");
    return notice;
}

Notification registrationNotice(const QString& accountId, const Tournament& tournament, const QDateTime& at) {
    Notification notice = draft(accountId, QStringLiteral("TOURNAMENT"), QStringLiteral("TOURNAMENT"), at);
    notice.destinationId = tournament.id;
    notice.title = QStringLiteral("Открыта регистрация");
    // Includes the day, unlike the start reminder, because registration can open days before the
    // start.
    notice.body = quoted(tournament.title) + QStringLiteral(" начнётся ") +
                  moscowTime(tournament.startAt, true) +
                  QStringLiteral(" по московскому времени. Места ещё есть.");
    return notice;
}

Notification resultNotice(const ResultRevision& revision) {
    Notification notice = draft(revision.accountId, QStringLiteral("GAME"),
                                QStringLiteral("TOURNAMENT_RESULT"), revision.finishedAt);
    // Points to this revision of the result, not to the tournament. The notice is also dated by
    // the finish of the game, not by the moment of filing.
    notice.destinationId = revision.id;
    notice.title = QStringLiteral("Итоги турнира готовы");
    notice.body = quoted(revision.tournamentTitle) +
                  QStringLiteral(": %1-е место из %2.").arg(revision.place).arg(revision.standings.size());
    return notice;
}

std::optional<Notification> ratingNotice(const ResultRevision& revision, int globalTotal) {
    // No notice for a result that was not applied, has no delta or changed nothing. The optional
    // is tested before it is read.
    if (!revision.applied || !revision.ratingDelta || *revision.ratingDelta == 0)
        return std::nullopt;
    Notification notice =
        draft(revision.accountId, QStringLiteral("RATING"), QStringLiteral("NONE"), revision.finishedAt);
    const int delta = *revision.ratingDelta;
    notice.title = QStringLiteral("Рейтинг изменился");
    // A loss is negated and given a typographic minus, so a delta of -8 reads "−8" without a
    // second sign from the number itself; a gain of 12 reads "+12".
    notice.body = (delta > 0 ? QStringLiteral("+%1").arg(delta) : QStringLiteral("−%1").arg(-delta)) +
                  QStringLiteral(" за турнир ") + quoted(revision.tournamentTitle) +
                  QStringLiteral(". Теперь в общем рейтинге %1.").arg(globalTotal);
    return notice;
}

Notification awardNotice(const QString& accountId, const QString& awardCode, const QDateTime& at) {
    Notification notice = draft(accountId, QStringLiteral("ACHIEVEMENT"), QStringLiteral("NONE"), at);
    const AwardText award = awardText(awardCode);
    notice.title = QStringLiteral("Новое достижение");
    notice.body = quoted(award.title) + QStringLiteral(" — ") + award.description;
    return notice;
}

void NotificationFeed::signedIn(const Session& session) {
    m_store.publish(signInNotice(session));
}

void NotificationFeed::resultFiled(const ResultRevision& revision, const QStringList& newAwards) {
    m_store.publish(resultNotice(revision));
    // The total is read at this moment and worded as the player's rating now, so the rating world
    // must have taken in the result before resultFiled is called.
    if (const auto rating = ratingNotice(revision, m_ratings.globalTotal(revision.accountId)))
        m_store.publish(*rating);
    for (const QString& code : newAwards)
        m_store.publish(awardNotice(revision.accountId, code, revision.finishedAt));
}

void NotificationFeed::remindStarts() {
    const QDateTime now = m_clock.now();
    for (const Tournament* tournament : m_tournaments.ordered(now)) {
        // Keeps tournaments that start after now and at most kLobbyLeadSeconds ahead. One starting
        // exactly at the far edge is included; one starting this very second is already too late.
        if (tournament->cancelled || tournament->startAt <= now ||
            tournament->startAt > now.addSecs(TournamentWorld::kLobbyLeadSeconds))
            continue;
        for (const QString& accountId : tournament->playerIds) {
            // The key joins tournament and player, so repeated calls remind nobody twice, yet a
            // player who joins after the first pass still gets a reminder on the next.
            const QString key = tournament->id + u'/' + accountId;
            if (m_reminded.contains(key))
                continue;
            // Marked whatever the store answers, so a reminder it holds back is not tried again on
            // later calls.
            m_reminded.insert(key);
            m_store.publish(startNotice(accountId, *tournament, now));
        }
    }
}

} // namespace devservice
