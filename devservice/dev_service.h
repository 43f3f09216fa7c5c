#pragma once

#include "account_store.h"
#include "code_challenges.h"
#include "dev_clock.h"
#include "dev_router.h"
#include "game_engine.h"
#include "mailbox.h"
#include "player_profiles.h"
#include "provider_store.h"
#include "realtime_server.h"
#include "session_store.h"
#include "tournament_wire.h"
#include "tournament_world.h"

#include <QHttpServer>
#include <QObject>

#include <memory>

namespace devservice {

// A request as the service received it, for tests that check what the client sent.
struct RecordedRequest {
    QByteArray method;
    QString path;  // percent-encoded as sent
    QString query; // percent-encoded as sent
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    [[nodiscard]] std::optional<QByteArray> header(QByteArrayView name) const;
};

enum class CompatibilityMode { normal, upgradeRequired, failing };

// The signed-in player behind a bearer token.
struct Caller {
    Account* account = nullptr;
    Session* session = nullptr;
};

// The local stand-in of the player service. Binds the loopback address only.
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

    // One line per request on standard output.
    void setRequestLogging(bool enabled) { m_logRequests = enabled; }

    // Controls, also reachable under /__dev/.
    void setCompatibilityMode(CompatibilityMode mode) { m_compatibilityMode = mode; }
    [[nodiscard]] const QList<RecordedRequest>& requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    // The next `times` requests to METHOD PATH (percent-encoded) get this reply instead of the route's own.
    void respondNext(const QByteArray& method, const QString& path, Reply reply, int times = 1);
    // The next request to METHOD PATH is answered only after this delay.
    void delayNext(const QByteArray& method, const QString& path, int milliseconds);

    // State of accounts and sign-in, for tests that arrange or inspect it directly.
    [[nodiscard]] DevClock& clock() { return m_clock; }
    [[nodiscard]] AccountStore& accounts() { return m_accounts; }
    [[nodiscard]] SessionStore& sessions() { return m_sessions; }
    [[nodiscard]] Mailbox& mailbox() { return m_mailbox; }
    [[nodiscard]] ProviderStore& providers() { return m_providers; }

    // Token refresh requests received, refused ones included.
    [[nodiscard]] int refreshRequestCount() const { return m_refreshRequests; }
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
    [[nodiscard]] RealtimeServer& realtime() { return *m_realtime; }
    // The games of the tournaments, moved on by the service's clock.
    [[nodiscard]] GameEngine& games() { return *m_games; }
    // Catalogue pages repeat the cursor they were asked with, so a client that pages on loops.
    void setCatalogCursorLoop(bool enabled) { m_tournaments.setCursorLoop(enabled); }
    // The tournament's game starts now. False for an unknown or cancelled tournament.
    bool openTournamentGame(const QString& tournamentId);
    // The next `times` requests to METHOD PATH are refused with this status and code, in the error shape
    // of the player endpoints ("code", "message", "title", "x-correlation-id").
    void failNext(const QByteArray& method, const QString& path, int status, const QString& code,
                  int times = 1);
    // What the active-game query answers the account now.
    [[nodiscard]] QJsonObject activeGame(const QString& accountId);

private:
    struct Override {
        QByteArray method;
        QString path;
        std::optional<Reply> reply;
        int delayMs = 0;
        int remaining = 1;
    };

    void handle(const QHttpServerRequest& request, QHttpServerResponder&& responder);
    // The reply of a pending override for this request, consuming one use of it.
    std::optional<Override> takeOverride(const QByteArray& method, const QString& path);
    void addCompatibilityRoutes();
    void addControlRoutes();
    void addAuthRoutes();
    void addAuthControlRoutes();
    void addProviderRoutes();
    void addProductRoutes();
    void addTournamentRoutes();
    void addActiveGameRoutes();
    void addGameRuntimeRoutes();
    void addTournamentControlRoutes();
    void addRealtimeControlRoutes();
    void seedDemoWorld();
    void startRealtime();
    // Whether the account may read the stream: its own game's stream, a tournament it is seated in, or the
    // tournament and spectator streams of a tournament open to spectators.
    [[nodiscard]] bool mayRead(const QString& accountId, const QString& streamId);

    // The caller of an authenticated request (its client headers checked first), or the refusal to send
    // instead. An expired access token is accepted only where ending a session must still work.
    std::optional<Caller> authenticate(const Call& call, Reply& refusal, bool acceptExpired = false);
    // Checks the headers every client request carries; `bearer` tells whether the endpoint is authenticated.
    [[nodiscard]] std::optional<Reply> checkClientHeaders(const Call& call, bool bearer) const;
    // The refusal of a sign-in for an account that is not active.
    [[nodiscard]] static std::optional<Reply> signInRefusal(const Account& account);
    // Opens a session and answers with the token pair, unless the account may not sign in.
    Reply signIn(const Account& account, const Device& device);
    // The signed-in player of a tournament request, or the refusal in the tournament error shape.
    std::optional<Viewer> tournamentViewer(const Call& call, Reply& refusal);
    [[nodiscard]] QJsonObject spectatorAccess(const Tournament& tournament) const;

    QHttpServer m_server;
    Router m_router;
    quint16 m_port = 0;
    bool m_logRequests = false;
    CompatibilityMode m_compatibilityMode = CompatibilityMode::normal;
    QList<RecordedRequest> m_requests;
    QList<Override> m_overrides;

    DevClock m_clock;
    AccountStore m_accounts;
    SessionStore m_sessions;
    CodeChallengeStore m_codes;
    Mailbox m_mailbox;
    ProviderStore m_providers;
    PlayerProfileStore m_profiles;
    TournamentWorld m_tournaments;
    int m_refreshRequests = 0;
    QHash<QString, QByteArray> m_avatarPhotos;
    std::unique_ptr<RealtimeServer> m_realtime;
    std::unique_ptr<GameEngine> m_games;
};

} // namespace devservice
