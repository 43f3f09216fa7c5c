#pragma once

#include "account_store.h"
#include "player_profiles.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <tuple>

namespace devservice {

struct DemoTournaments;

// Someone seated in a tournament who is not a signed-in player of this service: the demo world's bots.
struct Participant {
    QString displayName;
    QString avatarKey; // empty: the record has none
};

struct Tournament {
    QString id;
    QString title;
    QString description; // empty: absent from the record
    QString organizer;   // empty: absent
    QString gameMode;    // "gameModeLabel"; empty: absent
    QString format;      // empty: absent
    // None: the key is absent; an empty list: open to all.
    std::optional<QStringList> allowedLeagueCodes;
    std::optional<int> questionCount;
    std::optional<int> capacity; // none: unlimited
    QDateTime startAt;
    QDateTime registrationOpensAt;
    QDateTime registrationClosesAt;
    int durationMinutes = 20;
    QString trophyKey;
    std::optional<int> answerSeconds;
    std::optional<int> questionDurationSeconds;
    QString rules; // body of the RULES material; empty: the tournament has none
    bool cancelled = false;
    bool spectatorsAllowed = false;
    bool rated = true; // the result counts for the rating
    bool subscriptionRequired = false;
    bool identityConfirmationRequired = false;
    bool guestsAllowed = false; // visitors without an account may enter as guests
    QString guestPromoCode;     // empty: guests enter without one
    int guestPromoUses = 0;     // how many more guests the promo code admits
    QString authorAccountId;
    QString minimumAppVersion; // empty: any client
    QList<Participant> bots;
    QStringList playerIds; // enrolled accounts, in the order they enrolled
    // Game session of each player, made when the player first asks for the running game.
    QHash<QString, QString> gameSessions;
    // Enrolments by "account id/x-request-id", so that a repeated request gets the same answer.
    QHash<QString, int> enrolmentRequests;
    bool rolling = false; // made by the schedule, forgotten some hours after it ends

    [[nodiscard]] int registeredCount() const { return int(bots.size() + playerIds.size()); }
    [[nodiscard]] bool full() const { return capacity && registeredCount() >= *capacity; }
    [[nodiscard]] QDateTime endsAt() const { return startAt.addSecs(qint64(durationMinutes) * 60); }
};

// The id of the tournament the world makes as number `number` (the demo catalogue starts at 1001).
[[nodiscard]] QString tournamentIdFor(int number);

// The tournaments of the service. Times are absolute, seeded relative to the service's clock, and the
// schedule adds a new tournament every few minutes, so the world stays fresh however long a demo runs.
class TournamentWorld {
public:
    static constexpr int kPageSize = 8;
    static constexpr qint64 kLobbyLeadSeconds = qint64{15} * 60;
    static constexpr qint64 kRegistrationCloseLeadSeconds = 60;
    static constexpr qint64 kFinalizingSeconds = qint64{3} * 60;
    static constexpr qint64 kScheduleIntervalSeconds = qint64{6} * 60;
    static constexpr qint64 kScheduleHorizonSeconds = qint64{90} * 60;
    static constexpr qint64 kScheduleRetentionSeconds = qint64{3} * 60 * 60;

    // Every status a tournament can have, in its life's order; CANCELLED may come at any time.
    static const QStringList& statuses();

    // The demo catalogue as at `now`, and the schedule that keeps adding to it; `demo` must outlive the
    // world.
    void seedDemo(const DemoTournaments& demo, const QDateTime& now, AccountStore& accounts);
    // Adds scheduled tournaments up to the horizon and forgets old scheduled ones nobody played.
    void refresh(const QDateTime& now);

    [[nodiscard]] QString statusAt(const Tournament& tournament, const QDateTime& now) const;
    [[nodiscard]] bool registrationOpen(const Tournament& tournament, const QDateTime& now) const;
    // Why the player may not enrol (empty: eligible); ALREADY_REGISTERED for an enrolled player, together
    // with whatever else holds.
    [[nodiscard]] QStringList reasonCodes(const Tournament& tournament, const QString& accountId,
                                          const PlayerProfile& profile, const QString& clientVersion,
                                          const QDateTime& now) const;

    [[nodiscard]] Tournament* byId(const QString& id);
    // Where a tournament stands in the catalogue at a moment: live and coming ones first by start, then
    // finished and cancelled ones, newest first; the id breaks ties.
    struct CatalogueKey {
        int group = 0;
        qint64 startKey = 0;
        QString id;
        friend bool operator<(const CatalogueKey& left, const CatalogueKey& right) {
            return std::tie(left.group, left.startKey, left.id) <
                   std::tie(right.group, right.startKey, right.id);
        }
    };
    [[nodiscard]] CatalogueKey catalogueKey(const Tournament& tournament, const QDateTime& now) const;
    // Every tournament in catalogue order.
    [[nodiscard]] QList<Tournament*> ordered(const QDateTime& now);
    [[nodiscard]] qsizetype size() const { return qsizetype(m_tournaments.size()); }
    // Adds a tournament (an id is made when it has none); tests arrange special cases with it.
    Tournament& add(Tournament tournament);

    // The tournament's game starts now: its start moves to `now`, registration closes.
    bool openGameNow(const QString& id, const QDateTime& now);

    // The player's unfinished game: the running tournament the player is enrolled in that started last.
    struct ActiveGame {
        const Tournament* tournament = nullptr;
        QString sessionId;
    };
    [[nodiscard]] std::optional<ActiveGame> activeGameOf(const QString& accountId, const QDateTime& now);

    // The catalogue repeats the cursor it was given instead of moving on (a paging fault).
    void setCursorLoop(bool enabled) { m_cursorLoop = enabled; }
    [[nodiscard]] bool cursorLoop() const { return m_cursorLoop; }

private:
    [[nodiscard]] QString nextId();
    void addScheduled(const QDateTime& start);
    [[nodiscard]] QList<Participant> botsFor(int count, int offset) const;
    [[nodiscard]] QString rulesFor(const Tournament& tournament) const;

    std::map<QString, Tournament> m_tournaments; // node-based: pointers stay valid while others are added
    int m_nextNumber = 1001;
    int m_scheduledCount = 0;
    QDateTime m_nextScheduledStart;
    bool m_cursorLoop = false;
    const DemoTournaments* m_demo = nullptr;
};

} // namespace devservice
