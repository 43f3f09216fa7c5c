/*
 * Wires the stores, the game engine, the realtime server and the HTTP routes into one service. The
 * constructor builds the route families on the router, seeds the stores, and then joins the parts
 * by callbacks: a finished game goes to the result recorder, and a filed result goes on to the
 * notification feed. HTTP requests arrive in handle(), which records them and answers from a
 * pending override or from the router. The remaining methods open and close the listening port or
 * pass controls on to the part that carries them out.
 */
#include "dev_service.h"

#include "account_controls.h"
#include "account_security_routes.h"
#include "achievement_routes.h"
#include "active_game_routes.h"
#include "demo_accounts.h"
#include "demo_seed.h"
#include "family_controls.h"
#include "family_routes.h"
#include "game_runtime_routes.h"
#include "guest_routes.h"
#include "league_routes.h"
#include "legal_controls.h"
#include "legal_routes.h"
#include "news_routes.h"
#include "notification_controls.h"
#include "notification_routes.h"
#include "notification_seed.h"
#include "practice_routes.h"
#include "product_routes.h"
#include "profile_controls.h"
#include "provider_routes.h"
#include "rating_controls.h"
#include "rating_routes.h"
#include "rating_seed.h"
#include "realtime_controls.h"
#include "service_controls.h"
#include "support_controls.h"
#include "support_routes.h"
#include "tournament_controls.h"
#include "tournament_routes.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>

namespace devservice {

// Every endpoint family, each registered on the router as it is made.
struct RouteFamilies {
    // The constructor fills these members by designated initialisers, which C++ accepts only in
    // declaration order, so a new family needs the same position in both lists. It is also the
    // order in which the families register their routes.
    CompatibilityRoutes compatibility;
    ServiceControls serviceControls;
    AuthRoutes auth;
    AccountSecurityRoutes accountSecurity;
    AccountControls accountControls;
    ProviderRoutes providers;
    ProductRoutes product;
    NewsRoutes news;
    ProfileControls profileControls;
    TournamentRoutes tournaments;
    ActiveGameRoutes activeGame;
    GameRuntimeRoutes gameRuntime;
    GuestRoutes guests;
    TournamentControls tournamentControls;
    RealtimeControls realtimeControls;
    RatingRoutes ratings;
    LeagueRoutes leagues;
    AchievementRoutes achievements;
    RatingControls ratingControls;
    LegalRoutes legal;
    LegalControls legalControls;
    FamilyRoutes family;
    FamilyControls familyControls;
    SupportRoutes support;
    SupportControls supportControls;
    NotificationRoutes notifications;
    NotificationControls notificationControls;
    PracticeRoutes practice;
    PracticeControls practiceControls;
};

namespace {
// The status line and the headers have to go out before the body. The content length is counted
// here in bytes from the finished body, so handlers need not set it; an empty body gives 0.
void writeReply(QHttpServerResponder& responder, const Reply& reply) {
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    for (const auto& [name, value] : reply.headers)
        responder.writeHeader(name, value);
    responder.writeHeader("content-length", QByteArray::number(reply.body.size()));
    responder.writeBody(reply.body);
}
} // namespace

// Members are constructed in the order the header declares them, whatever the order of this list.
// m_clock therefore has to stay declared before m_ratings and m_legal, which take the time from it
// right here, and the stores before the parts that are handed them. demoWorld() stops the process
// when a data file is broken, so construction does not go on without the demo questions.
DevService::DevService(QObject* parent)
    : QObject(parent), m_ratings(m_clock.now().date()), m_results(m_ratings, m_tournaments, m_profiles),
      m_legal(m_clock.now()), m_feed(m_notifications, m_tournaments, m_ratings, m_clock),
      m_realtimeAccess(m_accounts, m_sessions, m_guests, m_tournaments, m_clock),
      m_realtime(
          m_server, [this] { return m_clock.now(); },
          [this](const QString& token) { return m_realtimeAccess.authenticate(token); }),
      m_games(m_realtime, m_tournaments, demoWorld().questions, [this] { return m_clock.now(); }),
      m_gameLoop(m_tournaments, m_games), m_gate(m_accounts, m_sessions, m_guests, m_clock),
      m_practice(demoWorld().questions) {
    // Built in the body, when every store handed over already exists. A handler made by
    // handlerOf() holds a plain pointer to its family, so each family is constructed in place
    // inside this heap object and keeps its address as long as the service lives.
    m_families.reset(new RouteFamilies{
        .compatibility{m_router, m_compatibilityMode},
        .serviceControls{m_router, m_compatibilityMode, m_overrides},
        .auth{m_router, m_gate, m_accounts, m_sessions, m_codes, m_mailbox, m_clock, m_authStats},
        .accountSecurity{m_router, m_gate, m_accounts, m_sessions, m_codes, m_mailbox, m_clock},
        .accountControls{m_router, m_accounts, m_sessions, m_mailbox, m_providers, m_clock, m_authStats},
        .providers{m_router, m_gate, m_providers, m_accounts, m_sessions, m_clock},
        .product{m_router, m_gate, m_profiles, m_leagues, m_ratings, m_clock, m_avatarPhotos},
        .news{m_router, m_gate, m_clock},
        .profileControls{m_router, m_profiles, m_accounts, m_clock},
        .tournaments{m_router, m_gate, m_tournaments, m_accounts, m_profiles, m_clock},
        .activeGame{m_router, m_gate, m_tournaments, m_games, m_clock},
        .gameRuntime{m_router, m_gate, m_games, m_tournaments},
        .guests{m_router, m_gate, m_guests, m_accounts, m_tournaments, m_games, m_clock},
        .tournamentControls{m_router, m_tournaments, m_games, m_clock},
        .realtimeControls{m_router, m_realtime},
        .ratings{m_router, m_gate, m_ratings, m_leagues, m_profiles},
        .leagues{m_router, m_gate, m_ratings, m_leagues, m_profiles, m_clock},
        .achievements{m_router, m_gate, m_ratings},
        .ratingControls{m_router, m_leagues, m_accounts, m_clock},
        .legal{m_router,
               m_gate,
               {m_legal, m_identities, m_familyStore, m_accounts, m_profiles, m_ratings},
               m_clock},
        .legalControls{m_router, m_legal, m_identities, m_accounts, m_clock},
        .family{m_router,
                m_gate,
                {m_accounts, m_profiles, m_familyStore, m_codes, m_mailbox, m_ratings},
                m_clock},
        .familyControls{m_router, m_familyStore, m_accounts},
        .support{m_router, m_gate, m_support, m_clock},
        .supportControls{m_router, m_support, m_accounts},
        .notifications{m_router, m_gate, m_notifications, m_feed, m_clock},
        .notificationControls{m_router, m_notifications, m_feed, m_accounts, m_clock},
        .practice{m_router, m_practice, m_clock},
        .practiceControls{m_router, m_practice},
    });
    // Runs ahead of the two other seeds, which are handed stores filled here. The handlers below
    // are not set yet, so a session opened by the seeding does not reach the feed as a sign-in.
    seedDemoWorld(demoWorld(), m_clock.now(),
                  {m_accounts, m_sessions, m_profiles, m_providers, m_tournaments, m_familyStore});
    seedRatings(demoWorld(), m_clock.now(), {m_ratings, m_leagues, m_accounts, m_profiles});
    seedNotifications(demoWorld(), m_clock.now(),
                      {m_notifications, m_accounts, m_sessions, m_ratings, m_tournaments});
    // The engine only reports how a game ended; filing results and moving ratings happens here.
    m_games.setFinishHandler([this](const FinishedGame& game) {
        // The result is recorded before the loop may add a rematch to the same tournament world.
        m_results.record(game);
        m_gameLoop.gameFinished(game);
    });
    m_results.setFiledHandler([this](const ResultRevision& revision, const QStringList& newAwards) {
        m_feed.resultFiled(revision, newAwards);
    });
    m_sessions.setOpenedHandler([this](const Session& session) { m_feed.signedIn(session); });

    // An id without an account gives an empty name instead of failing.
    m_games.setNameSource([this](const QString& accountId) {
        const Account* account = m_accounts.byId(accountId);
        return account ? account->displayName : QString();
    });
    m_realtime.setSnapshotSource([this](const QString& streamId) { return m_games.snapshot(streamId); });
    // The returned string is the error code for the client: empty when submit() took the answer,
    // GAME_SESSION_NOT_FOUND when it returned false.
    m_realtime.setAnswerHandler(
        [this](const QString& accountId, const QString& requestId, const QJsonObject& payload) {
            return m_games.submit(accountId, requestId, payload) ? QString()
                                                                 : QStringLiteral("GAME_SESSION_NOT_FOUND");
        });
    m_realtime.setStreamAccess([this](const QString& accountId, const QString& streamId) {
        return m_realtimeAccess.mayRead(accountId, streamId);
    });
    // No route is added to m_server here; requests fall through to this handler and the service's
    // own router decides. That way recording and overrides also cover paths the router does not
    // know.
    m_server.setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        handle(request, std::move(responder));
    });
}

// Defined here because the unique_ptr needs the complete RouteFamilies to delete it, and the
// header only declares that type.
DevService::~DevService() = default;

// A repeated call, such as one after close(), walks over the earlier servers too. The unique
// connection keeps each of them linked once; otherwise one accepted connection would be counted
// twice. m_port becomes 0 when listening fails.
quint16 DevService::listen(quint16 port) {
    m_port = m_server.listen(QHostAddress::LocalHost, port);
    // Each listen() adds a server; the signal only tells, the HTTP server still takes the connection.
    for (QTcpServer* server : m_server.servers())
        connect(server, &QTcpServer::newConnection, this, &DevService::countConnection, Qt::UniqueConnection);
    return m_port;
}

// m_port keeps its value, so baseUrl() does not change and listen(port()) asks for the same port
// again. Aborting discards unsent data, so a client in the middle of a reply sees the connection
// break.
void DevService::close() {
    for (QTcpServer* server : m_server.servers())
        server->close();
    // Kept-alive connections would otherwise still carry the client's next request.
    for (QTcpSocket* socket : m_server.findChildren<QTcpSocket*>())
        socket->abort();
}

QString DevService::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

// Goes through the endpoint family, as do the other controls below that use m_families, so the
// direct call and the family share one implementation.
int DevService::expireAccessTokens(const QString& email) {
    return m_families->accountControls.expireAccessTokens(email);
}

bool DevService::setAccountStatus(const QString& email, AccountStatus status) {
    return m_families->accountControls.setAccountStatus(email, status);
}

bool DevService::openTournamentGame(const QString& tournamentId) {
    return m_families->tournamentControls.openTournamentGame(tournamentId);
}

QJsonObject DevService::activeGame(const QString& accountId) {
    return m_families->activeGame.activeGame(accountId);
}

// Switching off and a missing demo account both give an empty id, which disables the loop.
// Enabling starts no game by itself: the first rematch follows the next finished game in which the
// player had a seat.
void DevService::setGameLoop(bool enabled) {
    const Account* player = m_accounts.byEmail(QString::fromLatin1(demo::kPlayerEmail));
    m_gameLoop.setPlayer(enabled && player ? player->id : QString());
}

// Any outcome other than done becomes false, so the caller cannot tell an unknown application from
// one already decided.
bool DevService::decideLeagueApplication(const QString& id, bool approve) {
    return m_families->ratingControls.decideApplication(id, approve) == RatingControls::Decision::done;
}

bool DevService::setAgeLeagueLocked(const QString& accountId, bool locked) {
    return m_families->ratingControls.setAgeLeagueLocked(accountId, locked);
}

void DevService::handle(const QHttpServerRequest& request, QHttpServerResponder&& responder) {
    QElapsedTimer stopwatch;
    stopwatch.start();
    // Recorded before anything can answer, so overridden requests appear in the log too. The
    // record also supplies the method and path by which the override is looked up.
    const RecordedRequest record = m_requestLog.record(request);
    // A pending reply replaces the route entirely: its handler does not run and changes nothing in
    // the stores. A pending delay alone still lets the handler run at once and holds back only the
    // writing, so with a delay of 500 ms the stores change on arrival and the client hears of it
    // half a second later.
    const ReplyOverrides::Pending pending = m_overrides.take(record.method, record.path);
    const Reply reply = pending.reply ? *pending.reply : m_router.dispatch(request);

    if (m_logRequests) {
        // The time is read before any hold, so a requested delay is not part of the printed
        // milliseconds.
        std::printf("%s %s -> %d (%lld ms)\n", record.method.constData(), qPrintable(record.path),
                    reply.status, static_cast<long long>(stopwatch.elapsed()));
        std::fflush(stdout);
    }
    if (pending.delayMs > 0) {
        // A responder can be moved but not copied; the shared pointer lets the timer's callback
        // own it until it fires.
        auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
        // The client may go away meanwhile, and its socket with it: then the reply is dropped.
        const QPointer<QTcpSocket> socket = held->socket();
        // With the service as context object, the callback is dropped if the service is destroyed
        // first. The reply is captured by value because the local one is gone by then.
        QTimer::singleShot(pending.delayMs, this, [held, socket, reply] {
            if (socket)
                writeReply(*held, reply);
        });
        // The responder has been moved from, so the direct write below must not be reached.
        return;
    }
    writeReply(responder, reply);
}

} // namespace devservice
