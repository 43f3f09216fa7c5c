#pragma once

#include "realtime_faults.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QHttpServer;
class QWebSocket;

namespace devservice {

// One event in a stream's log.
struct StreamEvent {
    qint64 sequence = 0;
    QString type;
    QJsonObject payload;
};

// An acknowledgement a client sent.
struct StreamAck {
    QString accountId;
    QString streamId;
    qint64 sequence = 0;
};

// The realtime channel of the service on /v1/realtime: authenticates each socket with an access token,
// subscribes it to sequenced streams (replaying the log after the client's cursor, or a snapshot when the
// log no longer reaches back), pushes every published event to the subscribers, records acknowledgements,
// and hands the players' answers on. Every message it sends carries serverTime.
class RealtimeServer : public QObject {
    Q_OBJECT

public:
    static constexpr auto kPath = "/v1/realtime";
    // Events a stream keeps for replay; older ones are only reachable through a snapshot.
    static constexpr qsizetype kDefaultLogLimit = 500;

    // The account behind an access token, or the refusal code.
    struct Authentication {
        QString accountId;
        QString refusal;
    };
    using Authenticator = std::function<Authentication(const QString& accessToken)>;
    // Whether the account may read the stream.
    using StreamAccess = std::function<bool(const QString& accountId, const QString& streamId)>;
    // The stream's whole current state, for a snapshot.
    using SnapshotSource = std::function<QJsonObject(const QString& streamId)>;
    // A player's answer: the account, the message's requestId and its payload. Gives a refusal code to send
    // back as an error, empty when the answer was taken (its outcome travels on the game's stream).
    using AnswerHandler = std::function<QString(const QString& accountId, const QString& requestId,
                                                const QJsonObject& payload)>;

    RealtimeServer(QHttpServer& server, std::function<QDateTime()> now, Authenticator authenticator,
                   QObject* parent = nullptr);
    ~RealtimeServer() override;

    void setStreamAccess(StreamAccess access) { m_access = std::move(access); }
    void setSnapshotSource(SnapshotSource source) { m_snapshots = std::move(source); }
    void setAnswerHandler(AnswerHandler handler) { m_answers = std::move(handler); }
    void setLogLimit(qsizetype limit) { m_logLimit = limit; }

    // Appends an event to the stream and sends it to its subscribers; returns its sequence.
    qint64 publish(const QString& streamId, const QString& type, const QJsonObject& payload);
    // The stream's newest sequence (0: nothing published).
    [[nodiscard]] qint64 lastSequence(const QString& streamId) const;
    // The events the stream still keeps, oldest first.
    [[nodiscard]] QList<StreamEvent> log(const QString& streamId) const;
    [[nodiscard]] const QList<StreamAck>& acknowledgements() const { return m_acks; }
    // The highest sequence of the stream that the account acknowledged (0: none).
    [[nodiscard]] qint64 acknowledged(const QString& accountId, const QString& streamId) const;
    // Sockets open now, and how many of them are authenticated.
    [[nodiscard]] int connectionCount() const { return int(m_connections.size()); }
    [[nodiscard]] int authenticatedCount() const;
    // Every client message received, in order.
    [[nodiscard]] const QList<QJsonObject>& received() const { return m_received; }

    // Breaks every socket at once, as a lost network would; returns how many there were.
    int dropAll();

    // Injected faults (see RealtimeFaults); event frames, live or replayed, pass through them.
    [[nodiscard]] const RealtimeFaults& faults() const { return m_faults; }
    void setDropEvery(int events) { m_faults.dropEvery = std::max(0, events); }
    void skipNext(int count = 1) { m_faults.skip += std::max(0, count); }
    void duplicateNext(int count = 1) { m_faults.duplicate += std::max(0, count); }
    void swapNext(int count = 1) { m_faults.swap += std::max(0, count); }
    void setEventDelay(int milliseconds) { m_faults.delayMs = std::max(0, milliseconds); }
    void setServerTimeSkew(qint64 milliseconds) { m_faults.serverTimeSkewMs = milliseconds; }
    // Off: every open socket, and every new one until this is turned on again, stops reading. Gives how
    // many open sockets were stopped.
    int setAnsweringPings(bool answer);
    // One text frame that is not JSON to every open socket; gives how many got it.
    int sendNonJson();
    // Back to a faultless channel. Sockets that stopped reading stay stopped.
    void clearFaults() { m_faults = {}; }
    // Answers handed on to the game, by requestId, in arrival order.
    [[nodiscard]] const QStringList& answersTaken() const { return m_answersTaken; }

private:
    struct Connection;

    void accept(std::unique_ptr<QWebSocket> socket);
    void onMessage(Connection* connection, const QString& text);
    void authenticate(Connection* connection, const QString& requestId, const QJsonObject& payload);
    void subscribe(Connection* connection, const QString& requestId, const QJsonObject& payload);
    void acknowledge(Connection* connection, const QJsonObject& payload);
    void send(Connection* connection, QJsonObject message);
    // An event frame through the faults: skip, duplicate, swap, then delay and the drop count.
    void sendEvent(Connection* connection, const QJsonObject& message);
    void deliverEvent(Connection* connection, const QJsonObject& message);
    void transmitEvent(Connection* connection, const QJsonObject& message);
    void releaseHeld(Connection* connection);
    [[nodiscard]] Connection* connectionOf(const QWebSocket* socket) const;
    [[nodiscard]] QString stamp() const;
    void refuse(Connection* connection, const QString& requestId, const QString& code);
    void forget(Connection* connection);
    [[nodiscard]] QJsonObject eventMessage(const QString& streamId, const StreamEvent& event) const;

    struct Stream {
        QList<StreamEvent> events;
        qint64 last = 0;
    };

    QHttpServer* m_httpServer;
    std::function<QDateTime()> m_now;
    Authenticator m_authenticator;
    StreamAccess m_access;
    SnapshotSource m_snapshots;
    AnswerHandler m_answers;
    qsizetype m_logLimit = kDefaultLogLimit;
    QHash<QString, Stream> m_streams;
    std::vector<std::unique_ptr<Connection>> m_connections;
    QList<StreamAck> m_acks;
    QList<QJsonObject> m_received;
    QStringList m_answersTaken;
    RealtimeFaults m_faults;
};

} // namespace devservice
