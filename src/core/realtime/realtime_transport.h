#pragma once

#include "network/unexpected_errors.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace velmarisa {

// The realtime socket could not be opened.
class RealtimeTransportError : public UnexpectedError {
public:
    using UnexpectedError::UnexpectedError;
};

// One realtime socket. Incoming objects and the failures of an open socket arrive as signals: a socket
// drops frames that nobody listens to, so they are never awaited one by one.
class RealtimeTransport : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Opens the socket; fails with RealtimeTransportError when it cannot be opened or is closed meanwhile.
    // (Named after the protocol's operation; inside transports QObject's static connect needs qualifying.)
    [[nodiscard]] virtual QCoro::Task<> connect(QUrl url) = 0;
    // Sends one message, compact JSON in UTF-8 (realtime::encode), as one text frame; does nothing unless
    // the socket is open.
    virtual void send(const QByteArray& message) = 0;
    // Closes the socket as "going away"; does nothing without one. Never fails.
    virtual void close() = 0;

Q_SIGNALS:
    // One incoming JSON object.
    void messages(const QJsonObject& message);
    // The open socket failed or ended ("realtime closed"); reported once.
    void failed(const QString& error);
};

using RealtimeTransportFactory = std::function<std::unique_ptr<RealtimeTransport>()>;

} // namespace velmarisa
