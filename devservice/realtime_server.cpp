/*
 * Runs the realtime channel over web sockets: it signs sockets in, subscribes them to numbered
 * event streams and pushes published events. Incoming text goes through one dispatcher that
 * demands authentication before anything else. Events, live or replayed, pass through the stages
 * that skip, double, swap, delay and break, while replies and snapshots go straight to the plain
 * send. Connections live in one list. Delayed work holds the socket pointer and looks the
 * connection up again, since it may have left the list meanwhile.
 */
#include "realtime_server.h"

#include <QHttpServer>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>

namespace devservice {

struct RealtimeServer::Connection {
    std::unique_ptr<QWebSocket> socket;
    QString accountId; // empty until connection.auth succeeded
    QStringList streams;
    // Grows only while dropEvery is on, and a frame sent twice counts twice.
    int eventsCarried = 0;
    std::optional<QJsonObject> held; // a swapped event frame waiting for the one after it
    // Changes at every hold and every release, so a timer can tell whether the frame it was
    // started for is still the one held.
    int heldSerial = 0;
    bool doomed = false; // breaks on the next turn of the event loop; sends nothing more
    bool deaf = false;   // reads nothing more, pings included
};

namespace {
// How long a swapped frame waits for a successor before it goes out alone.
constexpr int kHeldFrameMs = 100;

// Stops the socket reading, so that the peer's pings go unanswered. QWebSocket answers pings by itself
// and offers no switch; its TCP socket, which the HTTP server still owns, stops feeding it instead.
bool stopReading(const QHttpServer& server, QWebSocket* socket) {
    // The web socket does not expose its TCP socket, so the pair is matched by local and peer
    // port. When none matches, the result is false and the caller leaves the connection unmarked.
    for (QTcpSocket* tcp : server.findChildren<QTcpSocket*>()) {
        if (tcp->localPort() != socket->localPort() || tcp->peerPort() != socket->peerPort())
            continue;
        // Only the reading signal is cut; frames can still be sent to the peer.
        QObject::disconnect(tcp, &QIODevice::readyRead, nullptr, nullptr);
        return true;
    }
    return false;
}

// JSON numbers arrive as doubles: 3.0 passes as 3, while 3.5 or the string "3" gives none.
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
    : QObject(parent), m_httpServer(&server), m_now(std::move(now)),
      m_authenticator(std::move(authenticator)) {
    // The server hands over an upgrade only when a route matches its path; the route itself writes nothing.
    server.route(QString::fromLatin1(kPath),
                 [](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                     if (!request.value("upgrade").isEmpty())
                         return;
                     // A plain request without an upgrade header is told to upgrade, with an empty
                     // body.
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
    // Stays valid while the list grows, because the list owns the Connection through a pointer and
    // moves only that pointer.
    Connection* raw = connection.get();
    connection->socket = std::move(socket);
    connect(raw->socket.get(), &QWebSocket::textMessageReceived, this,
            [this, raw](const QString& text) { onMessage(raw, text); });
    connect(raw->socket.get(), &QWebSocket::disconnected, this, [this, raw] { forget(raw); });
    m_connections.push_back(std::move(connection));
    // The setting covers sockets that arrive after it was made, too.
    if (!m_faults.answerPings)
        raw->deaf = stopReading(*m_httpServer, raw->socket.get());
}

// The pointer is only compared, so a socket that has left the list simply gives null.
RealtimeServer::Connection* RealtimeServer::connectionOf(const QWebSocket* socket) const {
    for (const auto& connection : m_connections) {
        if (connection->socket.get() == socket)
            return connection.get();
    }
    return nullptr;
}

// Returns how many sockets this call stopped, so repeating it with false counts only those not
// stopped before. Turning answers back on does not revive a deaf socket.
int RealtimeServer::setAnsweringPings(bool answer) {
    m_faults.answerPings = answer;
    if (answer)
        return 0;
    int stopped = 0;
    for (const auto& connection : m_connections) {
        if (!connection->deaf && stopReading(*m_httpServer, connection->socket.get())) {
            connection->deaf = true;
            ++stopped;
        }
    }
    return stopped;
}

int RealtimeServer::sendNonJson() {
    int sent = 0;
    for (const auto& connection : m_connections) {
        if (connection->doomed)
            continue;
        // Bypasses the usual send, which would add serverTime and make it JSON. Sockets that have
        // not signed in get it as well.
        connection->socket->sendTextMessage(QStringLiteral("<<not json>>"));
        ++sent;
    }
    return sent;
}

// Frees the Connection but leaves the socket alive until the event loop deletes it. A caller that
// still needs the socket must take its pointer beforehand. A connection not in the list is
// ignored.
void RealtimeServer::forget(Connection* connection) {
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        if (it->get() != connection)
            continue;
        // The socket may be inside its own signal: delete it later.
        QWebSocket* socket = (*it)->socket.release();
        // Without this, a later disconnected signal would call back with the freed Connection.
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
        // Forgotten before the abort, so that the signal abort raises finds no handler here and
        // cannot change the list a second time.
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

QString RealtimeServer::stamp() const {
    return m_now().addMSecs(m_faults.serverTimeSkewMs).toUTC().toString(Qt::ISODateWithMs);
}

// The message is a copy of its own, stamped as it is sent: a held or delayed event carries the
// time it left, not the time it was published.
void RealtimeServer::send(Connection* connection, QJsonObject message) {
    if (connection->doomed)
        return;
    message.insert(QLatin1String("serverTime"), stamp());
    connection->socket->sendTextMessage(
        QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

// The counts are shared by all sockets and used up per frame sent to one of them: with two
// subscribers and skip at 1, only the first in the list misses the event.
void RealtimeServer::sendEvent(Connection* connection, const QJsonObject& message) {
    if (m_faults.skip > 0) {
        --m_faults.skip;
        return;
    }
    const int copies = m_faults.duplicate > 0 ? 2 : 1;
    if (copies == 2)
        --m_faults.duplicate;
    // One frame is held at a time. With swap at 2, events 5, 6, 7, 8 go out as 6, 5, 8, 7: event 6
    // passes because 5 is still held, and only then can 7 be held.
    if (m_faults.swap > 0 && !connection->held) {
        --m_faults.swap;
        connection->held = message;
        const int serial = ++connection->heldSerial;
        // Without a successor the held frame still goes out, late.
        QTimer::singleShot(kHeldFrameMs, connection->socket.get(),
                           [this, socket = connection->socket.get(), serial] {
                               Connection* holder = connectionOf(socket);
                               // A differing serial means the frame already went out behind its
                               // successor, and perhaps another is held now, which must wait for
                               // its own timer.
                               if (holder && holder->heldSerial == serial)
                                   releaseHeld(holder);
                           });
        return;
    }
    for (int i = 0; i < copies; ++i)
        deliverEvent(connection, message);
    // After the successor, which is what makes the swap.
    releaseHeld(connection);
}

void RealtimeServer::releaseHeld(Connection* connection) {
    // Emptied before delivery, so the frame goes out once whether the successor or the timer gets
    // here first.
    const std::optional<QJsonObject> held = std::exchange(connection->held, std::nullopt);
    if (!held)
        return;
    ++connection->heldSerial;
    deliverEvent(connection, *held);
}

void RealtimeServer::deliverEvent(Connection* connection, const QJsonObject& message) {
    if (m_faults.delayMs <= 0) {
        transmitEvent(connection, message);
        return;
    }
    // The same delay for every frame keeps them in order.
    QTimer::singleShot(m_faults.delayMs, connection->socket.get(),
                       [this, socket = connection->socket.get(), message] {
                           // The socket is the timer's context, so nothing fires after it is
                           // deleted; the lookup covers the time between leaving the list and
                           // deletion.
                           if (Connection* target = connectionOf(socket))
                               transmitEvent(target, message);
                       });
}

void RealtimeServer::transmitEvent(Connection* connection, const QJsonObject& message) {
    if (connection->doomed)
        return;
    send(connection, message);
    // With dropEvery at 3, the third event is still sent and then dooms the connection. Zero ends
    // the test before the counter moves.
    if (m_faults.dropEvery <= 0 || ++connection->eventsCarried % m_faults.dropEvery != 0)
        return;
    // Broken on the next turn: the caller may still be walking the list of connections.
    connection->doomed = true;
    QTimer::singleShot(0, connection->socket.get(), [this, socket = connection->socket.get()] {
        if (Connection* target = connectionOf(socket)) {
            // Leaves the list first, so the signals raised by flushing and aborting do not come
            // back here. The socket outlives this call because its deletion is deferred.
            forget(target);
            socket->flush(); // what it carried goes out before it breaks
            socket->abort();
        }
    });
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
    // Text that does not parse has no request id to quote, so the refusal goes without one.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        refuse(connection, {}, QStringLiteral("INVALID_MESSAGE"));
        return;
    }
    const QJsonObject message = document.object();
    // Kept before the checks below, so messages that are then refused are recorded too.
    m_received.append(message);
    const QString type = message.value(QLatin1String("type")).toString();
    const QString requestId = message.value(QLatin1String("requestId")).toString();
    const QJsonValue payload = message.value(QLatin1String("payload"));
    // A missing or fractional version gives an empty optional, which also differs from 1 and is
    // refused.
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
    // Without an answer handler, a submitted answer falls through to UNKNOWN_TYPE.
    if (type == QLatin1String("stream.subscribe"))
        subscribe(connection, requestId, payload.toObject());
    else if (type == QLatin1String("stream.ack"))
        acknowledge(connection, payload.toObject());
    else if (type == QLatin1String("game.answer.submit") && m_answers) {
        // Noted before the handler runs, so refused answers are listed as well.
        m_answersTaken.append(requestId);
        // An empty string means the answer was taken; nothing is sent back from here in that case.
        const QString refusal = m_answers(connection->accountId, requestId, payload.toObject());
        if (!refusal.isEmpty())
            refuse(connection, requestId, refusal);
    } else
        refuse(connection, requestId, QStringLiteral("UNKNOWN_TYPE"));
}

void RealtimeServer::authenticate(Connection* connection, const QString& requestId,
                                  const QJsonObject& payload) {
    const QString token = payload.value(QLatin1String("accessToken")).toString();
    // appVersion has to be a string, but its content is not looked at.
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
    // A socket may sign in again, even as another account. Its streams were granted to the
    // previous one, so it must subscribe anew.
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
    // All items are checked before any is acted on, so one bad or forbidden stream refuses the
    // whole request and leaves the subscriptions as they were.
    QList<Wanted> wanted;
    for (const QJsonValue item : streams.toArray()) {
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
        // A copy, and reading it does not create an entry for a stream nobody has published to.
        const Stream stream = m_streams.value(item.streamId);
        // With events 5 to 9 kept, a cursor of 4 replays all five, 9 replays nothing, and 3 gets a
        // snapshot because event 4 is gone. An empty log counts as starting at the next event, so
        // a cursor at the end needs no snapshot.
        const qint64 oldestKept = stream.events.isEmpty() ? stream.last + 1 : stream.events.first().sequence;
        // A cursor beyond the stream's end comes from an earlier life of the service: start over.
        if (item.after + 1 < oldestKept || item.after > stream.last) {
            QJsonObject state = m_snapshots ? m_snapshots(item.streamId) : QJsonObject{};
            state.insert(QLatin1String("serverTime"), stamp());
            // The base sequence tells the client which event its state already includes, so it can
            // go on from there.
            send(connection, {{"type", "stream.snapshot"},
                              {"streamId", item.streamId},
                              {"baseSequence", stream.last},
                              {"payload", state}});
        } else {
            // Replayed events go through the same faults as live ones.
            for (const StreamEvent& event : stream.events) {
                if (event.sequence > item.after)
                    sendEvent(connection, eventMessage(item.streamId, event));
            }
        }
        confirmed.append(QJsonObject{{"streamId", item.streamId}, {"lastSequence", stream.last}});
    }
    // Queued after the snapshots and replays, though events held or delayed by a fault may still
    // arrive later.
    send(connection, {{"type", "stream.subscribed"}, {"requestId", requestId}, {"streams", confirmed}});
}

void RealtimeServer::acknowledge(Connection* connection, const QJsonObject& payload) {
    const QString streamId = payload.value(QLatin1String("streamId")).toString();
    const auto sequence = wholeNumber(payload.value(QLatin1String("sequence")));
    // Only an event that has been published can be acknowledged, from 1 to the last sequence of
    // the stream.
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
    // Dropping from the front keeps the log a gapless run up to the last sequence, which the
    // cursor check in subscribe relies on.
    while (stream.events.size() > m_logLimit)
        stream.events.removeFirst();
    const QJsonObject message = eventMessage(streamId, event);
    // Sending an event does not remove a connection during this walk; a socket that must break
    // does so on a later turn.
    for (const auto& connection : m_connections) {
        if (!connection->accountId.isEmpty() && connection->streams.contains(streamId))
            sendEvent(connection.get(), message);
    }
    return event.sequence;
}

qint64 RealtimeServer::lastSequence(const QString& streamId) const {
    return m_streams.value(streamId).last;
}

QList<StreamEvent> RealtimeServer::log(const QString& streamId) const {
    return m_streams.value(streamId).events;
}

// The highest and not the latest: acknowledgements of 3, 7 and 5 give 7, and none at all gives 0.
qint64 RealtimeServer::acknowledged(const QString& accountId, const QString& streamId) const {
    qint64 highest = 0;
    for (const StreamAck& ack : m_acks) {
        if (ack.accountId == accountId && ack.streamId == streamId)
            highest = std::max(highest, ack.sequence);
    }
    return highest;
}

} // namespace devservice
