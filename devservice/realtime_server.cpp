#include "realtime_server.h"

#include <QHttpServer>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebSocket>

namespace devservice {

struct RealtimeServer::Connection {
    std::unique_ptr<QWebSocket> socket;
    QString accountId; // empty until connection.auth succeeded
    QStringList streams;
};

namespace {
std::optional<qint64> wholeNumber(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != double(qint64(number)))
        return std::nullopt;
    return qint64(number);
}
} // namespace

RealtimeServer::RealtimeServer(QHttpServer& server, std::function<QDateTime()> now,
                               Authenticator authenticator, QObject* parent)
    : QObject(parent), m_now(std::move(now)), m_authenticator(std::move(authenticator)) {
    // The server hands over an upgrade only when a route matches its path; the route itself writes nothing.
    server.route(QString::fromLatin1(kPath),
                 [](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                     if (!request.value("upgrade").isEmpty())
                         return;
                     responder.writeStatusLine(QHttpServerResponder::StatusCode::UpgradeRequired);
                     responder.writeHeader("content-length", "0");
                     responder.writeBody(QByteArray());
                 });
    connect(&server, &QHttpServer::newWebSocketConnection, this, [this, &server] {
        while (server.hasPendingWebSocketConnections())
            accept(server.nextPendingWebSocketConnection());
    });
}

RealtimeServer::~RealtimeServer() {
    // A socket being destroyed still signals its end, which must not reach a half-destroyed list.
    for (const auto& connection : m_connections)
        connection->socket->disconnect(this);
}

void RealtimeServer::accept(std::unique_ptr<QWebSocket> socket) {
    auto connection = std::make_unique<Connection>();
    Connection* raw = connection.get();
    connection->socket = std::move(socket);
    connect(raw->socket.get(), &QWebSocket::textMessageReceived, this,
            [this, raw](const QString& text) { onMessage(raw, text); });
    connect(raw->socket.get(), &QWebSocket::disconnected, this, [this, raw] { forget(raw); });
    m_connections.push_back(std::move(connection));
}

void RealtimeServer::forget(Connection* connection) {
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        if (it->get() != connection)
            continue;
        // The socket may be inside its own signal: delete it later.
        QWebSocket* socket = (*it)->socket.release();
        socket->disconnect(this);
        socket->deleteLater();
        m_connections.erase(it);
        return;
    }
}

int RealtimeServer::dropAll() {
    int dropped = 0;
    while (!m_connections.empty()) {
        Connection* connection = m_connections.back().get();
        QWebSocket* socket = connection->socket.get();
        forget(connection);
        socket->abort();
        ++dropped;
    }
    return dropped;
}

int RealtimeServer::authenticatedCount() const {
    int count = 0;
    for (const auto& connection : m_connections)
        count += connection->accountId.isEmpty() ? 0 : 1;
    return count;
}

void RealtimeServer::send(Connection* connection, QJsonObject message) {
    message.insert(QLatin1String("serverTime"), m_now().toUTC().toString(Qt::ISODateWithMs));
    connection->socket->sendTextMessage(
        QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void RealtimeServer::refuse(Connection* connection, const QString& requestId, const QString& code) {
    QJsonObject message{{"type", "error"}, {"code", code}};
    if (!requestId.isEmpty())
        message.insert(QLatin1String("requestId"), requestId);
    send(connection, message);
}

void RealtimeServer::onMessage(Connection* connection, const QString& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        refuse(connection, {}, QStringLiteral("INVALID_MESSAGE"));
        return;
    }
    const QJsonObject message = document.object();
    m_received.append(message);
    const QString type = message.value(QLatin1String("type")).toString();
    const QString requestId = message.value(QLatin1String("requestId")).toString();
    const QJsonValue payload = message.value(QLatin1String("payload"));
    if (wholeNumber(message.value(QLatin1String("protocolVersion"))) != 1 || requestId.isEmpty() ||
        !payload.isObject()) {
        refuse(connection, requestId, QStringLiteral("INVALID_MESSAGE"));
        return;
    }
    if (type == QLatin1String("connection.auth")) {
        authenticate(connection, requestId, payload.toObject());
        return;
    }
    if (connection->accountId.isEmpty()) {
        refuse(connection, requestId, QStringLiteral("NOT_AUTHENTICATED"));
        return;
    }
    if (type == QLatin1String("stream.subscribe"))
        subscribe(connection, requestId, payload.toObject());
    else if (type == QLatin1String("stream.ack"))
        acknowledge(connection, payload.toObject());
    else if (type == QLatin1String("game.answer.submit") && m_answers) {
        const QString refusal = m_answers(connection->accountId, requestId, payload.toObject());
        if (!refusal.isEmpty())
            refuse(connection, requestId, refusal);
    } else
        refuse(connection, requestId, QStringLiteral("UNKNOWN_TYPE"));
}

void RealtimeServer::authenticate(Connection* connection, const QString& requestId,
                                  const QJsonObject& payload) {
    const QString token = payload.value(QLatin1String("accessToken")).toString();
    if (token.isEmpty() || !payload.value(QLatin1String("appVersion")).isString()) {
        refuse(connection, requestId, QStringLiteral("INVALID_MESSAGE"));
        return;
    }
    const Authentication result = m_authenticator(token);
    if (result.accountId.isEmpty()) {
        // The client treats the closed socket as lost and comes back with a fresh token.
        refuse(connection, requestId,
               result.refusal.isEmpty() ? QStringLiteral("INVALID_SESSION") : result.refusal);
        connection->socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
        return;
    }
    connection->accountId = result.accountId;
    connection->streams.clear();
    send(connection, {{"type", "connection.authenticated"}, {"requestId", requestId}});
}

void RealtimeServer::subscribe(Connection* connection, const QString& requestId, const QJsonObject& payload) {
    const QJsonValue streams = payload.value(QLatin1String("streams"));
    if (!streams.isArray()) {
        refuse(connection, requestId, QStringLiteral("INVALID_MESSAGE"));
        return;
    }
    struct Wanted {
        QString streamId;
        qint64 after = 0;
    };
    QList<Wanted> wanted;
    for (const QJsonValue& item : streams.toArray()) {
        const QString streamId = item.toObject().value(QLatin1String("streamId")).toString();
        const auto after = wholeNumber(item.toObject().value(QLatin1String("afterSequence")));
        if (streamId.isEmpty() || !after || *after < 0) {
            refuse(connection, requestId, QStringLiteral("INVALID_MESSAGE"));
            return;
        }
        if (m_access && !m_access(connection->accountId, streamId)) {
            refuse(connection, requestId, QStringLiteral("STREAM_FORBIDDEN"));
            return;
        }
        wanted.append({streamId, *after});
    }
    QJsonArray confirmed;
    for (const Wanted& item : wanted) {
        if (!connection->streams.contains(item.streamId))
            connection->streams.append(item.streamId);
        const Stream stream = m_streams.value(item.streamId);
        const qint64 oldestKept = stream.events.isEmpty() ? stream.last + 1 : stream.events.first().sequence;
        // A cursor beyond the stream's end comes from an earlier life of the service: start over.
        if (item.after + 1 < oldestKept || item.after > stream.last) {
            QJsonObject state = m_snapshots ? m_snapshots(item.streamId) : QJsonObject{};
            state.insert(QLatin1String("serverTime"), m_now().toUTC().toString(Qt::ISODateWithMs));
            send(connection, {{"type", "stream.snapshot"},
                              {"streamId", item.streamId},
                              {"baseSequence", stream.last},
                              {"payload", state}});
        } else {
            for (const StreamEvent& event : stream.events) {
                if (event.sequence > item.after)
                    send(connection, eventMessage(item.streamId, event));
            }
        }
        confirmed.append(QJsonObject{{"streamId", item.streamId}, {"lastSequence", stream.last}});
    }
    send(connection, {{"type", "stream.subscribed"}, {"requestId", requestId}, {"streams", confirmed}});
}

void RealtimeServer::acknowledge(Connection* connection, const QJsonObject& payload) {
    const QString streamId = payload.value(QLatin1String("streamId")).toString();
    const auto sequence = wholeNumber(payload.value(QLatin1String("sequence")));
    if (streamId.isEmpty() || !sequence || *sequence < 1 || *sequence > lastSequence(streamId)) {
        refuse(connection, {}, QStringLiteral("INVALID_ACK"));
        return;
    }
    m_acks.append({connection->accountId, streamId, *sequence});
}

QJsonObject RealtimeServer::eventMessage(const QString& streamId, const StreamEvent& event) const {
    return {{"type", event.type},
            {"streamId", streamId},
            {"sequence", event.sequence},
            {"payload", event.payload}};
}

qint64 RealtimeServer::publish(const QString& streamId, const QString& type, const QJsonObject& payload) {
    Stream& stream = m_streams[streamId];
    const StreamEvent event{++stream.last, type, payload};
    stream.events.append(event);
    while (stream.events.size() > m_logLimit)
        stream.events.removeFirst();
    const QJsonObject message = eventMessage(streamId, event);
    for (const auto& connection : m_connections) {
        if (!connection->accountId.isEmpty() && connection->streams.contains(streamId))
            send(connection.get(), message);
    }
    return event.sequence;
}

qint64 RealtimeServer::lastSequence(const QString& streamId) const {
    return m_streams.value(streamId).last;
}

QList<StreamEvent> RealtimeServer::log(const QString& streamId) const {
    return m_streams.value(streamId).events;
}

qint64 RealtimeServer::acknowledged(const QString& accountId, const QString& streamId) const {
    qint64 highest = 0;
    for (const StreamAck& ack : m_acks) {
        if (ack.accountId == accountId && ack.streamId == streamId)
            highest = std::max(highest, ack.sequence);
    }
    return highest;
}

} // namespace devservice
