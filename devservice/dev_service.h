#pragma once

#include "account_store.h"
#include "auth_routes.h"
#include "client_gate.h"
#include "code_challenges.h"
#include "compatibility_routes.h"
#include "demo_game_loop.h"
#include "dev_clock.h"
#include "dev_router.h"
#include "family_store.h"
#include "game_engine.h"
#include "guest_book.h"
#include "league_book.h"
#include "legal_book.h"
#include "mailbox.h"
#include "notification_feed.h"
#include "notification_store.h"
#include "player_profiles.h"
#include "practice_book.h"
#include "provider_store.h"
#include "rating_world.h"
#include "realtime_access.h"
#include "realtime_server.h"
#include "reply_overrides.h"
#include "request_log.h"
#include "result_recorder.h"
#include "session_store.h"
#include "support_desk.h"
#include "tournament_identity.h"
#include "tournament_wire.h"
#include "tournament_world.h"

#include <QHttpServer>
#include <QObject>

#include <memory>

namespace devservice {

struct RouteFamilies;

// The local stand-in of the player service. Binds the loopback address only. It owns the stores and the
// server; each endpoint family is its own class that reaches only the stores it needs.
class DevService : public QObject {
    Q_OBJECT

public:
    explicit DevService(QObject* parent = nullptr);
    ~DevService() override;

    // Starts listening on 127.0.0.1; 0 lets the system choose. Returns the port, or 0 on failure.
    quint16 listen(quint16 port = 0);
    [[nodiscard]] quint16 port() const { return m_port; }
    [[nodiscard]] QString baseUrl() const;
    // Stops accepting connections and drops the open ones, as if the network were gone; listen() again on
    // the same port brings the service back.
    void close();
    // TCP connections accepted since the service was made, so tests can tell reused connections from new.
    [[nodiscard]] int acceptedConnectionCount() const { return m_acceptedConnections; }

    // One line per request on standard output.
    void setRequestLogging(bool enabled) { m_logRequests = enabled; }

    // Controls, also reachable under /__dev/.
    void setCompatibilityMode(CompatibilityMode mode) { m_compatibilityMode = mode; }
    [[nodiscard]] const QList<RecordedRequest>& requests() const { return m_requestLog.requests(); }
    void clearRequests() { m_requestLog.clear(); }
    // The next `times` requests to METHOD PATH (percent-encoded) get this reply instead of the route's own.
    void respondNext(const QByteArray& method, const QString& path, Reply reply, int times = 1) {
        m_overrides.respondNext(method, path, std::move(reply), times);
    }
    // The next request to METHOD PATH is answered only after this delay.
    void delayNext(const QByteArray& method, const QString& path, int milliseconds) {
        m_overrides.delayNext(method, path, milliseconds);
    }
    // The next `times` requests to METHOD PATH are refused with this status and code, in the error shape
    // of the player endpoints ("code", "message", "title", "x-correlation-id").
    void failNext(const QByteArray& method, const QString& path, int status, const QString& code,
                  int times = 1) {
        m_overrides.failNext(method, path, status, code, times);
    }

    // State of accounts and sign-in, for tests that arrange or inspect it directly.
    [[nodiscard]] DevClock& clock() { return m_clock; }
    [[nodiscard]] AccountStore& accounts() { return m_accounts; }
    [[nodiscard]] SessionStore& sessions() { return m_sessions; }
    // The guests of the tournaments open to guests, and their tokens.
    [[nodiscard]] GuestBook& guests() { return m_guests; }
    // Lifetime of guest access tokens issued from now on.
    void setGuestTokenLifetime(qint64 seconds) { m_guests.setTokenLifetimeSeconds(seconds); }
    [[nodiscard]] Mailbox& mailbox() { return m_mailbox; }
    [[nodiscard]] ProviderStore& providers() { return m_providers; }

    // Token refresh requests received, refused ones included.
    [[nodiscard]] int refreshRequestCount() const { return m_authStats.refreshRequests; }
    // The code of the newest message mailed to `address`.
    [[nodiscard]] std::optional<QString> lastMailedCode(const QString& address) const {
        return m_mailbox.lastCode(address);
    }
    // Every access token of the account stops working now; returns how many did. -1: no such account.
    int expireAccessTokens(const QString& email);
    // Lifetime of access tokens issued from now on.
    void setAccessTokenLifetime(qint64 seconds) { m_sessions.setAccessLifetimeSeconds(seconds); }
    // False when there is no such account.
    bool setAccountStatus(const QString& email, AccountStatus status);
    // A photo served at /v1/public/avatars/<id>.webp without a token.
    void addAvatarPhoto(const QString& id, const QByteArray& webp) { m_avatarPhotos.insert(id, webp); }
    // The stand-in Google page answers its next authorisation with access_denied.
    void denyNextAuthorization() { m_providers.denyNextAuthorization(); }
    // The Google identity that the stand-in page signs in as.
    void setGoogleIdentity(const QString& email) { m_providers.setGoogleIdentity(email); }

    // The tournament world and the players' profiles, for tests that arrange or inspect them directly.
    [[nodiscard]] TournamentWorld& tournaments() { return m_tournaments; }
    [[nodiscard]] PlayerProfileStore& profiles() { return m_profiles; }
    // The realtime channel on /v1/realtime: its streams, acknowledgements and sockets.
    [[nodiscard]] RealtimeServer& realtime() { return m_realtime; }
    // The games of the tournaments, moved on by the service's clock.
    [[nodiscard]] GameEngine& games() { return m_games; }
    // Catalogue pages repeat the cursor they were asked with, so a client that pages on loops.
    void setCatalogCursorLoop(bool enabled) { m_tournaments.setCursorLoop(enabled); }
    // The tournament's game starts now. False for an unknown or cancelled tournament.
    bool openTournamentGame(const QString& tournamentId);
    // What the active-game query answers the account now.
    [[nodiscard]] QJsonObject activeGame(const QString& accountId);
    // Whenever a game of the demo player finishes and none other is under way, a short rematch against
    // the same bots starts a few seconds later, game after game.
    void setGameLoop(bool enabled);

    // Ratings, results and awards, filled by every finished game; and the leagues' memberships,
    // applications and age-league regime.
    [[nodiscard]] RatingWorld& ratings() { return m_ratings; }
    [[nodiscard]] LeagueBook& leagues() { return m_leagues; }
    // Decides a pending league application; approving makes the player a member. False for an unknown
    // application or one that is no longer pending.
    bool decideLeagueApplication(const QString& id, bool approve);
    // With the regime off, the age-league endpoints answer 404.
    void setAgeLeaguesEnabled(bool enabled) { m_leagues.setAgeLeaguesEnabled(enabled); }
    // An administrator fixes the player's age league. False for an unknown account.
    bool setAgeLeagueLocked(const QString& accountId, bool locked);

    // Legal documents and the players' decisions on them, the confirmations of name and city, and the
    // families: who looks after whom, with each guardian's permissions.
    [[nodiscard]] LegalBook& legal() { return m_legal; }
    [[nodiscard]] IdentityBook& identities() { return m_identities; }
    [[nodiscard]] FamilyStore& families() { return m_familyStore; }
    // Messages to support and requests to delete accounts.
    [[nodiscard]] const SupportDesk& support() const { return m_support; }
    // The players' inboxes and preferences, and what fills them.
    [[nodiscard]] NotificationStore& notifications() { return m_notifications; }
    [[nodiscard]] NotificationFeed& notificationFeed() { return m_feed; }
    // Practice rounds: every session with the commands it received.
    [[nodiscard]] const PracticeBook& practice() const { return m_practice; }

private:
    void handle(const QHttpServerRequest& request, QHttpServerResponder&& responder);
    void countConnection() { ++m_acceptedConnections; }

    QHttpServer m_server;
    Router m_router;
    quint16 m_port = 0;
    int m_acceptedConnections = 0;
    bool m_logRequests = false;
    CompatibilityMode m_compatibilityMode = CompatibilityMode::normal;
    RequestLog m_requestLog;
    ReplyOverrides m_overrides;

    DevClock m_clock;
    AccountStore m_accounts;
    SessionStore m_sessions;
    GuestBook m_guests;
    CodeChallengeStore m_codes;
    Mailbox m_mailbox;
    ProviderStore m_providers;
    PlayerProfileStore m_profiles;
    TournamentWorld m_tournaments;
    AuthStats m_authStats;
    RatingWorld m_ratings;
    LeagueBook m_leagues;
    ResultRecorder m_results;
    QHash<QString, QByteArray> m_avatarPhotos;
    LegalBook m_legal;
    IdentityBook m_identities;
    FamilyStore m_familyStore;
    SupportDesk m_support;
    NotificationStore m_notifications;
    NotificationFeed m_feed;

    RealtimeAccess m_realtimeAccess;
    RealtimeServer m_realtime;
    GameEngine m_games;
    DemoGameLoop m_gameLoop;
    ClientGate m_gate;
    PracticeBook m_practice;
    std::unique_ptr<RouteFamilies> m_families;
};

} // namespace devservice
