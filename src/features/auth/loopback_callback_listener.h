#pragma once

#include "network/api_failures.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>

#include <chrono>
#include <optional>
#include <variant>

class QTcpSocket;
class QTimer;

namespace velmarisa {

// The first of authorisation code, cancellation, time-out or listener error; later ones are ignored.
class CallbackOutcome : public QObject {
    Q_OBJECT

public:
    [[nodiscard]] bool isDelivered() const { return !std::holds_alternative<std::monostate>(m_result); }
    void deliverCode(const QString& code);
    void deliverFailure(const QString& code);

    // The code, or the failure thrown; only after delivery.
    [[nodiscard]] QString takeCode() const;

Q_SIGNALS:
    void delivered();

private:
    std::variant<std::monostate, QString, AuthFailure> m_result;
};

// The answer to one request reaching the loopback listener.
enum class CallbackVerdict { code, cancellation, refused };

// A request head as read from the socket: request line and header fields.
struct CallbackRequest {
    QByteArray method;
    QByteArray target;
    QList<std::pair<QByteArray, QByteArray>> headers;
};

// Where the bytes a connection has sent so far stand: a complete head (everything before the first blank
// line), more to wait for, or more than a callback may send before it is answered.
struct CallbackHeadScan {
    enum class State { head, incomplete, oversized };
    State state = State::incomplete;
    QByteArray head;
};
[[nodiscard]] CallbackHeadScan scanCallbackBuffer(const QByteArray& buffer);

// Parses a request head (everything before the blank line). Any other process on the machine can connect,
// so anything that is not a plain, well-formed HTTP/1.x head gives none.
[[nodiscard]] std::optional<CallbackRequest> parseCallbackHead(const QByteArray& head);

// Decides what a parsed request is, and yields the code or "error" value it carries.
struct CallbackDecision {
    CallbackVerdict verdict = CallbackVerdict::refused;
    QString code;
};
[[nodiscard]] CallbackDecision decideCallback(const CallbackRequest& request, const QString& expectedState,
                                              quint16 port, bool alreadyDelivered);

// The one-shot HTTP listener on 127.0.0.1 that receives Google's redirect. It answers every request with a
// short plain-text page and delivers a genuine code or cancellation to the outcome; stray and forged
// requests get 400 and leave the attempt waiting.
class LoopbackCallbackListener : public QObject {
    Q_OBJECT

public:
    // Bounds on what a connection may send before it is answered with 400.
    static constexpr qsizetype maximumRequestLine = 8192;
    static constexpr qsizetype maximumHead = 16384;
    static constexpr qsizetype maximumHeaderCount = 64;
    static constexpr int maximumConnections = 16;

    static constexpr char callbackPath[] = "/oauth2/callback";

    LoopbackCallbackListener(QString state, CallbackOutcome* outcome, std::chrono::milliseconds idleTimeout,
                             QObject* parent = nullptr);
    ~LoopbackCallbackListener() override;

    // Binds 127.0.0.1 on a port that the system chooses; false when that fails.
    [[nodiscard]] bool listen();
    [[nodiscard]] quint16 port() const { return m_server.serverPort(); }
    // "http://127.0.0.1:<port>/oauth2/callback"
    [[nodiscard]] QString redirectUri() const;
    // Stops listening and drops every open connection.
    void close();

private:
    struct Connection {
        QByteArray buffer;
        QTimer* idleTimer = nullptr;
        bool answered = false;
    };

    void accept();
    void receive(QTcpSocket* socket);
    void handle(QTcpSocket* socket, const QByteArray& head);
    void answer(QTcpSocket* socket, int status, const QString& text);
    void drop(QTcpSocket* socket);

    QString m_state;
    QPointer<CallbackOutcome> m_outcome;
    std::chrono::milliseconds m_idleTimeout;
    QTcpServer m_server;
    QHash<QTcpSocket*, Connection> m_connections;
};

} // namespace velmarisa
