/*
 * Carries text frames over one QWebSocket and emits those that decode to a JSON object. While the
 * socket opens, the first of its connected, error and disconnected signals settles the outcome
 * through settleOpen, and connect then returns or throws. Once it is open, a loss goes through
 * end, which emits failed a single time, while close marks the transport as ended so that its own
 * shutdown reports nothing. One timer sends pings and a second one waits for the pong.
 */
#include "io_realtime_transport.h"

#include "diagnostics/qa_error_handlers.h"
#include "realtime_protocol.h"

#include <QJsonDocument>
#include <QWebSocket>

#include <QCoro/QCoroSignal>

namespace velmarisa {

IoRealtimeTransport::IoRealtimeTransport(std::chrono::milliseconds pingInterval,
                                         std::chrono::milliseconds pingTimeout, QObject* parent)
    : RealtimeTransport(parent), m_pingInterval(pingInterval), m_pingTimeout(pingTimeout) {
    m_pingTimer.setInterval(m_pingInterval);
    m_pongTimer.setSingleShot(true);
    m_pongTimer.setInterval(m_pingTimeout);
    QObject::connect(&m_pingTimer, &QTimer::timeout, this, [this] {
        if (!m_socket || !m_open)
            return;
        m_socket->ping();
        // The time-out runs from the oldest unanswered ping.
        if (!m_pongTimer.isActive())
            m_pongTimer.start();
    });
    QObject::connect(&m_pongTimer, &QTimer::timeout, this, &IoRealtimeTransport::onPingTimeout);
}

IoRealtimeTransport::~IoRealtimeTransport() {
    if (m_socket) {
        // The socket is our child; nothing it says while going down may reach a half-destroyed transport.
        QObject::disconnect(m_socket, nullptr, this, nullptr);
        m_socket->abort();
    }
}

RealtimeTransportFactory IoRealtimeTransport::factory(std::chrono::milliseconds pingInterval,
                                                      std::chrono::milliseconds pingTimeout) {
    return [pingInterval, pingTimeout]() -> std::unique_ptr<RealtimeTransport> {
        return std::make_unique<IoRealtimeTransport>(pingInterval, pingTimeout);
    };
}

QCoro::Task<> IoRealtimeTransport::connect(QUrl url) {
    // A failed attempt keeps its socket too, so a retry needs a new transport.
    if (m_socket)
        throw RealtimeTransportError("a realtime transport opens one socket only");
    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    m_socket = socket;
    // Set before the socket can signal anything: settleOpen ignores calls while this is false.
    m_opening = true;
    QObject::connect(socket, &QWebSocket::connected, this, [this] { settleOpen(true, QString()); });
    // Frames are read from the signal from the start: a QWebSocket drops those nobody listens to.
    QObject::connect(socket, &QWebSocket::textMessageReceived, this, &IoRealtimeTransport::onText);
    QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                     &IoRealtimeTransport::onSocketError);
    QObject::connect(socket, &QWebSocket::disconnected, this, &IoRealtimeTransport::onDisconnected);
    QObject::connect(socket, &QWebSocket::pong, this, [this] { m_pongTimer.stop(); });
    socket->open(url);

    // The outcome may already be settled inside open; openSettled would then be past, and waiting
    // for it would never end.
    if (m_opening)
        co_await qCoro(this, &IoRealtimeTransport::openSettled);
    if (!m_open)
        throw RealtimeTransportError(m_openError.toStdString());
}

void IoRealtimeTransport::send(const QByteArray& message) {
    // A message sent before the opening or after the end is dropped, not queued.
    if (!m_socket || !m_open)
        return;
    m_socket->sendTextMessage(QString::fromUtf8(message));
}

void IoRealtimeTransport::close() {
    m_pingTimer.stop();
    m_pongTimer.stop();
    if (!m_socket)
        return;
    // Wakes a connect that is still waiting, which then throws; after the opening it does nothing.
    settleOpen(false, QString::fromLatin1(realtime::closedError));
    // Our own close is no failure to report.
    m_open = false;
    m_ended = true;
    m_socket->close(QWebSocketProtocol::CloseCodeGoingAway);
}

void IoRealtimeTransport::onText(const QString& text) {
    std::optional<QJsonObject> object;
    try {
        object = realtime::decodeFrame(text.toUtf8());
    } catch (...) {
        // Dropped: one malformed frame does not end the connection, but it is a fault worth seeing.
        reportUnhandledAsyncError(std::current_exception());
        return;
    }
    // An empty result is not an error: such a frame is passed over silently.
    if (object)
        Q_EMIT messages(*object);
}

void IoRealtimeTransport::onSocketError() {
    const QString error = m_socket ? m_socket->errorString() : QString::fromLatin1(realtime::closedError);
    // Before the opening the text becomes the exception of connect, afterwards the argument of
    // failed.
    if (m_opening)
        settleOpen(false, error);
    else
        end(error);
}

// Often follows an error signal that has already been handled; the guards in settleOpen and end
// make the second report harmless.
void IoRealtimeTransport::onDisconnected() {
    if (m_opening)
        settleOpen(false, QString::fromLatin1(realtime::closedError));
    else
        end(QString::fromLatin1(realtime::closedError));
}

void IoRealtimeTransport::onPingTimeout() {
    if (!m_socket || !m_open)
        return;
    // The peer is gone or stuck; a closing handshake would wait on it in vain.
    m_socket->abort();
    // If abort has already emitted disconnected, onDisconnected has ended the transport and this
    // call does nothing.
    end(QString::fromLatin1(realtime::closedError));
}

void IoRealtimeTransport::settleOpen(bool opened, const QString& error) {
    if (!m_opening)
        return;
    m_opening = false;
    m_open = opened;
    m_openError = error;
    if (opened)
        m_pingTimer.start();
    // Comes last, because the waiting connect resumes on it and reads m_open and m_openError.
    Q_EMIT openSettled();
}

void IoRealtimeTransport::end(const QString& error) {
    // An opening that failed and a close of our own both leave m_open false, so neither reaches
    // failed.
    if (m_ended || !m_open)
        return;
    m_ended = true;
    m_open = false;
    m_pingTimer.stop();
    m_pongTimer.stop();
    Q_EMIT failed(error);
}

} // namespace velmarisa
