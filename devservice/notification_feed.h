#pragma once

#include "dev_clock.h"
#include "notification_store.h"
#include "rating_world.h"
#include "session_store.h"
#include "tournament_world.h"

#include <QSet>

namespace devservice {

// What the world tells a player, as inbox notifications. Each builder gives an unsent notification dated
// `at`; the feed sends them as things happen.
[[nodiscard]] Notification signInNotice(const Session& session);
[[nodiscard]] Notification startNotice(const QString& accountId, const Tournament& tournament,
                                       const QDateTime& at);
[[nodiscard]] Notification registrationNotice(const QString& accountId, const Tournament& tournament,
                                              const QDateTime& at);
[[nodiscard]] Notification resultNotice(const ResultRevision& revision);
// None when the result moved no rating.
[[nodiscard]] std::optional<Notification> ratingNotice(const ResultRevision& revision, int globalTotal);
[[nodiscard]] Notification awardNotice(const QString& accountId, const QString& awardCode,
                                       const QDateTime& at);

// Sends the notifications of sign-ins, filed results, rating changes, new awards and tournaments about to
// start. Reminders are not timed: they are caught up whenever an inbox is read.
class NotificationFeed {
public:
    NotificationFeed(NotificationStore& store, TournamentWorld& tournaments, const RatingWorld& ratings,
                     const DevClock& clock)
        : m_store(store), m_tournaments(tournaments), m_ratings(ratings), m_clock(clock) {}

    void signedIn(const Session& session);
    void resultFiled(const ResultRevision& revision, const QStringList& newAwards);
    // Reminds every enrolled player once of each tournament that starts within the lobby's lead time.
    void remindStarts();

private:
    NotificationStore& m_store;
    TournamentWorld& m_tournaments;
    const RatingWorld& m_ratings;
    const DevClock& m_clock;
    QSet<QString> m_reminded; // "tournament id/account id"
};

} // namespace devservice
