#include "dev_service.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QHttpServerResponder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>

namespace devservice {

namespace {
void writeReply(QHttpServerResponder& responder, const Reply& reply) {
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    for (const auto& [name, value] : reply.headers)
        responder.writeHeader(name, value);
    responder.writeHeader("content-length", QByteArray::number(reply.body.size()));
    responder.writeBody(reply.body);
}

// Requests kept for inspection; older ones are dropped so a long demo does not grow without bound.
constexpr qsizetype kRecordedRequestLimit = 2000;
} // namespace

std::optional<QByteArray> RecordedRequest::header(QByteArrayView name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

DevService::DevService(QObject* parent) : QObject(parent) {
    addCompatibilityRoutes();
    addControlRoutes();
    addAuthRoutes();
    addAuthControlRoutes();
    addProviderRoutes();
    addProductRoutes();
    addTournamentRoutes();
    addActiveGameRoutes();
    addGameRuntimeRoutes();
    addTournamentControlRoutes();
    addRealtimeControlRoutes();
    seedDemoWorld();
    m_profiles.seedDemo(m_accounts);
    m_tournaments.seedDemo(m_clock.now(), m_accounts);
    startRealtime();
    m_server.setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        handle(request, std::move(responder));
    });
}

DevService::~DevService() = default;

quint16 DevService::listen(quint16 port) {
    m_port = m_server.listen(QHostAddress::LocalHost, port);
    return m_port;
}

void DevService::close() {
    for (QTcpServer* server : m_server.servers())
        server->close();
    // Kept-alive connections would otherwise still carry the client's next request.
    for (QTcpSocket* socket : m_server.findChildren<QTcpSocket*>())
        socket->abort();
}

void DevService::startRealtime() {
    m_realtime = std::make_unique<RealtimeServer>(
        m_server, [this] { return m_clock.now(); },
        [this](const QString& token) -> RealtimeServer::Authentication {
            const SessionStore::Bearer bearer = m_sessions.authenticate(token, m_clock.now());
            if (!bearer.session || bearer.accessExpired || bearer.sessionExpired)
                return {{}, QStringLiteral("SESSION_EXPIRED")};
            const Account* account = m_accounts.byId(bearer.session->accountId);
            if (!account || signInRefusal(*account))
                return {{}, QStringLiteral("INVALID_SESSION")};
            return {account->id, {}};
        });
    m_games = std::make_unique<GameEngine>(*m_realtime, m_tournaments, [this] { return m_clock.now(); });
    m_games->setNameSource([this](const QString& accountId) {
        const Account* account = m_accounts.byId(accountId);
        return account ? account->displayName : QString();
    });
    m_realtime->setSnapshotSource([this](const QString& streamId) { return m_games->snapshot(streamId); });
    m_realtime->setAnswerHandler(
        [this](const QString& accountId, const QString& requestId, const QJsonObject& payload) {
            return m_games->submit(accountId, requestId, payload) ? QString()
                                                                  : QStringLiteral("GAME_SESSION_NOT_FOUND");
        });
    m_realtime->setStreamAccess(
        [this](const QString& accountId, const QString& streamId) { return mayRead(accountId, streamId); });
}

bool DevService::mayRead(const QString& accountId, const QString& streamId) {
    if (streamId.startsWith(QLatin1String("tournament:"))) {
        const Tournament* tournament = m_tournaments.byId(streamId.mid(11));
        return tournament && (tournament->playerIds.contains(accountId) || tournament->spectatorsAllowed);
    }
    if (streamId.startsWith(QLatin1String("spectator:"))) {
        const Tournament* tournament = m_tournaments.byId(streamId.mid(10));
        return tournament && tournament->spectatorsAllowed;
    }
    if (streamId.startsWith(QLatin1String("game:"))) {
        for (Tournament* tournament : m_tournaments.ordered(m_clock.now())) {
            if (tournament->gameSessions.value(accountId) == streamId.mid(5))
                return true;
        }
    }
    return false;
}

QString DevService::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void DevService::handle(const QHttpServerRequest& request, QHttpServerResponder&& responder) {
    QElapsedTimer stopwatch;
    stopwatch.start();
    RecordedRequest record{methodName(request),
                           request.url().path(QUrl::FullyEncoded),
                           request.url().query(QUrl::FullyEncoded),
                           {},
                           request.body()};
    for (const auto& header : request.headers())
        record.headers.append({header.first, header.second});
    m_requests.append(record);
    if (m_requests.size() > kRecordedRequestLimit)
        m_requests.removeFirst();

    const std::optional<Override> override = takeOverride(record.method, record.path);
    const Reply reply = override && override->reply ? *override->reply : m_router.dispatch(request);

    if (m_logRequests) {
        std::printf("%s %s -> %d (%lld ms)\n", record.method.constData(), qPrintable(record.path),
                    reply.status, static_cast<long long>(stopwatch.elapsed()));
        std::fflush(stdout);
    }
    if (override && override->delayMs > 0) {
        auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
        QTimer::singleShot(override->delayMs, this, [held, reply] { writeReply(*held, reply); });
        return;
    }
    writeReply(responder, reply);
}

void DevService::respondNext(const QByteArray& method, const QString& path, Reply reply, int times) {
    m_overrides.append({method, path, std::move(reply), 0, times});
}

void DevService::delayNext(const QByteArray& method, const QString& path, int milliseconds) {
    m_overrides.append({method, path, std::nullopt, milliseconds, 1});
}

std::optional<DevService::Override> DevService::takeOverride(const QByteArray& method, const QString& path) {
    // A reply override and a delay may both wait for the same request; one use of each is taken.
    std::optional<Override> taken;
    for (const bool wantsReply : {true, false}) {
        for (qsizetype i = 0; i < m_overrides.size(); ++i) {
            Override& candidate = m_overrides[i];
            if (candidate.method != method || candidate.path != path ||
                candidate.reply.has_value() != wantsReply)
                continue;
            if (!taken)
                taken = Override{method, path, std::nullopt, 0, 1};
            if (wantsReply)
                taken->reply = candidate.reply;
            else
                taken->delayMs = candidate.delayMs;
            if (--candidate.remaining <= 0)
                m_overrides.removeAt(i);
            break;
        }
    }
    return taken;
}

} // namespace devservice
