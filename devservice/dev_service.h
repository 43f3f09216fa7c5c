#pragma once

#include "dev_router.h"

#include <QHttpServer>
#include <QObject>

#include <memory>

namespace devservice {

// A request as the service received it, for tests that check what the client sent.
struct RecordedRequest {
    QByteArray method;
    QString path;  // percent-encoded as sent
    QString query; // percent-encoded as sent
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    [[nodiscard]] std::optional<QByteArray> header(QByteArrayView name) const;
};

enum class CompatibilityMode { normal, upgradeRequired, failing };

// The local stand-in of the player service. Binds the loopback address only.
class DevService : public QObject {
    Q_OBJECT

public:
    explicit DevService(QObject* parent = nullptr);
    ~DevService() override;

    // Starts listening on 127.0.0.1; 0 lets the system choose. Returns the port, or 0 on failure.
    quint16 listen(quint16 port = 0);
    [[nodiscard]] quint16 port() const { return m_port; }
    [[nodiscard]] QString baseUrl() const;

    // One line per request on standard output.
    void setRequestLogging(bool enabled) { m_logRequests = enabled; }

    // Controls, also reachable under /__dev/.
    void setCompatibilityMode(CompatibilityMode mode) { m_compatibilityMode = mode; }
    [[nodiscard]] const QList<RecordedRequest>& requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    // The next `times` requests to METHOD PATH (percent-encoded) get this reply instead of the route's own.
    void respondNext(const QByteArray& method, const QString& path, Reply reply, int times = 1);
    // The next request to METHOD PATH is answered only after this delay.
    void delayNext(const QByteArray& method, const QString& path, int milliseconds);

private:
    struct Override {
        QByteArray method;
        QString path;
        std::optional<Reply> reply;
        int delayMs = 0;
        int remaining = 1;
    };

    void handle(const QHttpServerRequest& request, QHttpServerResponder&& responder);
    // The reply of a pending override for this request, consuming one use of it.
    std::optional<Override> takeOverride(const QByteArray& method, const QString& path);
    void addCompatibilityRoutes();
    void addControlRoutes();

    QHttpServer m_server;
    Router m_router;
    quint16 m_port = 0;
    bool m_logRequests = false;
    CompatibilityMode m_compatibilityMode = CompatibilityMode::normal;
    QList<RecordedRequest> m_requests;
    QList<Override> m_overrides;
};

} // namespace devservice
