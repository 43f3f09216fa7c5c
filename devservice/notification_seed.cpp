/*
 * Fills demo inboxes from the sessions, results, ratings, awards and tournaments already in the
 * other stores, so those must be seeded first. For each account with results it builds notices
 * with the feed's builders and publishes them straight to the store. Sign-in, rating and award
 * notices are marked read; the result and registration notices stay unread, which leaves the inbox
 * with both states.
 */
#include "notification_seed.h"

#include "notification_feed.h"

namespace devservice {

namespace {
// Read a while after it came.
constexpr qint64 kReadAfterSeconds = qint64{2} * 60 * 60;

// The id exists only after publishing, so marking uses the returned copy. A notice from 10:00 is
// marked read at 12:00; one the player's switches reject is dropped.
void add(NotificationStore& store, const Notification& notice, bool read) {
    const std::optional<Notification> published = store.publish(notice);
    if (published && read)
        store.markRead(published->accountId, published->id, published->createdAt.addSecs(kReadAfterSeconds));
}

// The award the player reached last, if any.
std::optional<std::pair<QString, QDateTime>> newestAward(const QHash<QString, QDateTime>& earned) {
    // A QHash has no useful order, so every entry is compared. Of equal times the one visited
    // first stays.
    std::optional<std::pair<QString, QDateTime>> newest;
    for (auto it = earned.constBegin(); it != earned.constEnd(); ++it) {
        if (!newest || it.value() > newest->second)
            newest = std::pair(it.key(), it.value());
    }
    return newest;
}
} // namespace

void seedNotifications(const DemoWorld& world, const QDateTime& now, NotificationSeedStores stores) {
    const QList<Tournament*> catalogue = stores.tournaments.ordered(now);
    // The first tournament in catalogue order that is neither cancelled nor started; the same one
    // serves every account.
    const auto upcoming = std::find_if(catalogue.begin(), catalogue.end(), [&](const Tournament* tournament) {
        return !tournament->cancelled && tournament->startAt > now;
    });
    for (const DemoAccount& demo : world.accounts) {
        const Account* account = stores.accounts.byEmail(demo.email);
        if (!account)
            continue;
        const QList<const ResultRevision*> history = stores.ratings.historyOf(account->id);
        if (history.isEmpty())
            continue;
        NotificationStore& store = stores.notifications;

        const QList<const Session*> sessions = stores.sessions.sessionsOf(account->id, {});
        if (!sessions.isEmpty())
            add(store, signInNotice(*sessions.constFirst()), true);
        // The total of 0 only probes whether a revision moved the rating. The notice that is
        // stored is built again below with the real total.
        const auto rated = std::find_if(history.begin(), history.end(), [&](const ResultRevision* revision) {
            return ratingNotice(*revision, 0);
        });
        if (rated != history.end()) {
            if (const auto notice = ratingNotice(**rated, stores.ratings.globalTotal(account->id)))
                add(store, *notice, true);
        }
        if (const auto award = newestAward(stores.ratings.earned(account->id)))
            add(store, awardNotice(account->id, award->first, award->second), true);
        add(store, resultNotice(*history.constFirst()), false);
        // Dated 15 minutes before now, as if the player had just registered.
        if (upcoming != catalogue.end())
            add(store, registrationNotice(account->id, **upcoming, now.addSecs(-qint64(15) * 60)), false);
    }
}

} // namespace devservice
