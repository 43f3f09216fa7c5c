#include "dev_service.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QHttpServerResponder>
#include <QTcpSocket>

#include <cstdio>

namespace devservice {

namespace {
// Requests kept for inspection; older ones are dropped so a long demo does not grow without bound.
constexpr qsizetype kRecordedRequestLimit = 2000;
} // namespace

std::optional<QByteArray> RecordedRequest::header(QByteArrayView name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

DevService::DevService(QObject* parent) : QObject(parent) {
    addCompatibilityRoutes();
    addControlRoutes();
    addAuthRoutes();
    addAuthControlRoutes();
    addProviderRoutes();
    seedDemoWorld();
    m_server.setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        handle(request, std::move(responder));
    });
}

DevService::~DevService() = default;

quint16 DevService::listen(quint16 port) {
    m_port = m_server.listen(QHostAddress::LocalHost, port);
    return m_port;
}

QString DevService::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

void DevService::handle(const QHttpServerRequest& request, QHttpServerResponder&& responder) {
    QElapsedTimer stopwatch;
    stopwatch.start();
    RecordedRequest record{methodName(request), request.url().path(), request.url().query(), {}, request.body()};
    for (const auto& header : request.headers())
        record.headers.append({header.first, header.second});
    m_requests.append(record);
    if (m_requests.size() > kRecordedRequestLimit)
        m_requests.removeFirst();

    const Reply reply = m_router.dispatch(request);

    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    for (const auto& [name, value] : reply.headers)
        responder.writeHeader(name, value);
    responder.writeHeader("content-length", QByteArray::number(reply.body.size()));
    responder.writeBody(reply.body);

    if (m_logRequests) {
        std::printf("%s %s -> %d (%lld ms)\n", record.method.constData(), qPrintable(record.path), reply.status,
                    static_cast<long long>(stopwatch.elapsed()));
        std::fflush(stdout);
    }
}

} // namespace devservice
