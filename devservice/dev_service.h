#pragma once

#include "dev_router.h"

#include <QHttpServer>
#include <QObject>

#include <memory>

namespace devservice {

// A request as the service received it, for tests that check what the client sent.
struct RecordedRequest {
    QByteArray method;
    QString path;
    QString query;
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

private:
    void handle(const QHttpServerRequest& request, QHttpServerResponder&& responder);
    void addCompatibilityRoutes();
    void addControlRoutes();

    QHttpServer m_server;
    Router m_router;
    quint16 m_port = 0;
    bool m_logRequests = false;
    CompatibilityMode m_compatibilityMode = CompatibilityMode::normal;
    QList<RecordedRequest> m_requests;
};

} // namespace devservice
