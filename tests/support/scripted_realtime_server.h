#pragma once

#include "async/settlement.h"
#include "realtime/realtime_protocol.h"
#include "realtime/realtime_transport.h"

#include <QCoro/QCoroSignal>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPointer>

#include <memory>

class ScriptedRealtimeServer;

// What the server knows of one connection; outlives the transport, which the client deletes.
struct ScriptedConnection {
    QUrl url;
    bool open = false;
    bool closed = false;
    // What the client sent on this connection while it was open.
    QList<QJsonObject> received;
};

// One client connection as the scripted server sees it.
class ScriptedRealtimeTransport final : public velmarisa::RealtimeTransport {
public:
    enum class Opening { accept, refuse, hold };

    ScriptedRealtimeTransport(ScriptedRealtimeServer* server, std::shared_ptr<ScriptedConnection> state,
                              Opening opening)
        : m_server(server), m_state(std::move(state)), m_opening(opening) {}

    QCoro::Task<> connect(QUrl url) override {
        m_state->url = url;
        if (m_opening == Opening::refuse)
            throw velmarisa::RealtimeTransportError("connection refused");
        if (m_opening == Opening::hold) {
            m_holding = true;
            co_await qCoro(&m_gate, &velmarisa::detail::Settlement::settled);
        }
        if (m_state->closed)
            throw velmarisa::RealtimeTransportError(velmarisa::realtime::closedError);
        m_state->open = true;
    }
    void send(const QByteArray& message) override;
    void close() override {
        m_state->closed = true;
        m_state->open = false;
        releaseOpen();
    }

    // A held open completes (unless the client closed the transport meanwhile).
    void releaseOpen() {
        if (std::exchange(m_holding, false))
            Q_EMIT m_gate.settled();
    }
    // The server sends one message; nothing reaches a socket that is not open.
    void push(const QJsonObject& message) {
        if (m_state->open)
            Q_EMIT messages(message);
    }
    // The connection breaks under the client.
    void drop() {
        if (std::exchange(m_state->open, false))
            Q_EMIT failed(QString::fromLatin1(velmarisa::realtime::closedError));
    }

private:
    ScriptedRealtimeServer* m_server;
    std::shared_ptr<ScriptedConnection> m_state;
    Opening m_opening;
    velmarisa::detail::Settlement m_gate;
    bool m_holding = false;
};

// Plays the realtime service for a manager: accepts, refuses or holds connections, pushes messages to
// the current one, breaks it, and records what the client sent.
class ScriptedRealtimeServer {
public:
    static inline const QString defaultServerTime = QStringLiteral("2025-03-05T12:00:00.000Z");

    [[nodiscard]] velmarisa::RealtimeTransportFactory factory() {
        return [this]() -> std::unique_ptr<velmarisa::RealtimeTransport> {
            auto state = std::make_shared<ScriptedConnection>();
            auto transport = std::make_unique<ScriptedRealtimeTransport>(this, state, nextOpening());
            m_states.append(state);
            m_connections.append(transport.get());
            return transport;
        };
    }

    // Connections refuse to open until told otherwise.
    void setRefusing(bool refusing) { m_refusing = refusing; }
    // The next connection waits to open until its releaseOpen.
    void holdNext() { m_holdNext = true; }

    [[nodiscard]] int connectionCount() const { return int(m_states.size()); }
    // The connection's record, also after the client has deleted its transport.
    [[nodiscard]] const ScriptedConnection& connection(int index) const { return *m_states.at(index); }
    // The transport of a connection while the client still has it.
    [[nodiscard]] ScriptedRealtimeTransport* transport(int index) const { return m_connections.value(index); }
    [[nodiscard]] ScriptedRealtimeTransport* current() const {
        return m_connections.isEmpty() ? nullptr : m_connections.last().data();
    }
    void push(const QJsonObject& message) {
        if (auto* transport = current())
            transport->push(message);
    }
    void drop() {
        if (auto* transport = current())
            transport->drop();
    }

    // Everything the client sent on open connections, optionally only messages of one type.
    [[nodiscard]] QList<QJsonObject> received(const QString& type = {}) const {
        QList<QJsonObject> found;
        for (const QJsonObject& message : m_received) {
            if (type.isEmpty() || message.value(QLatin1String("type")).toString() == type)
                found.append(message);
        }
        return found;
    }
    void clearReceived() { m_received.clear(); }
    // Messages sent on open connections, also those not kept.
    [[nodiscard]] qint64 receivedCount() const { return m_receivedCount; }
    // Off: messages are only counted, neither decoded nor kept (for measuring the client alone).
    void setKeepingReceived(bool keeping) { m_keepingReceived = keeping; }
    [[nodiscard]] bool keepingReceived() const { return m_keepingReceived; }
    void record(const QJsonObject& message) { m_received.append(message); }
    void count() { ++m_receivedCount; }

    // Messages of the service.
    static QJsonObject authenticated(const QString& serverTime = defaultServerTime) {
        return {{"type", "connection.authenticated"}, {"serverTime", serverTime}};
    }
    static QJsonObject subscribed(const QString& serverTime = defaultServerTime) {
        return {{"type", "stream.subscribed"}, {"serverTime", serverTime}};
    }
    static QJsonObject event(const QString& streamId, qint64 sequence, const QString& type = "game.state",
                             const QJsonObject& payload = {}) {
        return {{"type", type},
                {"streamId", streamId},
                {"sequence", sequence},
                {"payload", payload.isEmpty() ? QJsonObject{{"n", sequence}} : payload},
                {"serverTime", defaultServerTime}};
    }
    static QJsonObject snapshot(const QString& streamId, qint64 baseSequence, const QJsonValue& payload) {
        return {{"type", "stream.snapshot"},
                {"streamId", streamId},
                {"baseSequence", baseSequence},
                {"payload", payload},
                {"serverTime", defaultServerTime}};
    }

private:
    ScriptedRealtimeTransport::Opening nextOpening() {
        if (m_refusing)
            return ScriptedRealtimeTransport::Opening::refuse;
        if (std::exchange(m_holdNext, false))
            return ScriptedRealtimeTransport::Opening::hold;
        return ScriptedRealtimeTransport::Opening::accept;
    }

    QList<std::shared_ptr<ScriptedConnection>> m_states;
    QList<QPointer<ScriptedRealtimeTransport>> m_connections;
    QList<QJsonObject> m_received;
    qint64 m_receivedCount = 0;
    bool m_keepingReceived = true;
    bool m_refusing = false;
    bool m_holdNext = false;
};

inline void ScriptedRealtimeTransport::send(const QByteArray& message) {
    if (!m_state->open)
        return;
    m_server->count();
    if (!m_server->keepingReceived())
        return;
    // The client sends compact JSON objects only; anything else is kept as an empty object, which no
    // test expects.
    const QJsonObject object = QJsonDocument::fromJson(message).object();
    m_state->received.append(object);
    m_server->record(object);
}
