#pragma once

#include "realtime_transport.h"

#include <QPointer>
#include <QTimer>

#include <chrono>

class QWebSocket;

namespace velmarisa {

// The realtime socket over QWebSocket: a keep-alive ping at every interval, and the socket closed as lost
// when a ping stays unanswered for the time-out.
class IoRealtimeTransport final : public RealtimeTransport {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultPingInterval{8000};
    static constexpr std::chrono::milliseconds defaultPingTimeout{8000};

    explicit IoRealtimeTransport(std::chrono::milliseconds pingInterval = defaultPingInterval,
                                 std::chrono::milliseconds pingTimeout = defaultPingTimeout,
                                 QObject* parent = nullptr);
    ~IoRealtimeTransport() override;

    [[nodiscard]] QCoro::Task<> connect(QUrl url) override;
    void send(const QByteArray& message) override;
    void close() override;

    // A factory for the realtime manager, with the given ping timing.
    [[nodiscard]] static RealtimeTransportFactory
    factory(std::chrono::milliseconds pingInterval = defaultPingInterval,
            std::chrono::milliseconds pingTimeout = defaultPingTimeout);

Q_SIGNALS:
    void openSettled();

private:
    void onText(const QString& text);
    void onSocketError();
    void onDisconnected();
    void onPingTimeout();
    void settleOpen(bool opened, const QString& error);
    void end(const QString& error);

    std::chrono::milliseconds m_pingInterval;
    std::chrono::milliseconds m_pingTimeout;
    QPointer<QWebSocket> m_socket;
    QTimer m_pingTimer;
    QTimer m_pongTimer;
    bool m_opening = false;
    bool m_open = false;
    bool m_ended = false;
    QString m_openError;
};

} // namespace velmarisa
