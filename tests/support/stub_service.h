#pragma once

#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>

// A scripted HTTP service on 127.0.0.1 for client tests: each path answers with what the test sets, and
// every request is recorded as it arrived.
class StubService {
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";

        static Reply json(int status, const QJsonObject& object) {
            return {status, QJsonDocument(object).toJson(QJsonDocument::Compact)};
        }
    };
    struct Request {
        QByteArray method;
        QString path;
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // The path and query as they came over the wire, percent-encoding kept.
        QByteArray target;

        [[nodiscard]] QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
        [[nodiscard]] QByteArray header(QByteArrayView name) const {
            for (const auto& [key, value] : headers) {
                if (key.compare(name, Qt::CaseInsensitive) == 0)
                    return value;
            }
            return {};
        }
    };
    using Handler = std::function<Reply(const Request&)>;

    // Port 0: one the system chooses. A given port lets a test bring the service back where it was.
    explicit StubService(quint16 port = 0) {
        m_server.setMissingHandler(
            [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                Request recorded{methodName(request.method()),
                                 request.url().path(),
                                 {},
                                 request.body(),
                                 request.url().toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority)};
                for (const auto& header : request.headers())
                    recorded.headers.append({header.first, header.second});
                m_requests.append(recorded);
                const auto handler = m_handlers.constFind(recorded.path);
                const Reply reply = handler == m_handlers.cend() ? Reply::json(404, {{"code", "NOT_FOUND"}})
                                                                 : (*handler)(recorded);
                const int delayMs = m_delays.value(recorded.path);
                if (delayMs <= 0) {
                    write(responder, reply);
                    return;
                }
                auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
                QTimer::singleShot(delayMs, &m_server, [held, reply] { write(*held, reply); });
            });
        m_port = m_server.listen(QHostAddress::LocalHost, port);
    }

    void on(const QString& path, Handler handler) { m_handlers.insert(path, std::move(handler)); }
    void on(const QString& path, Reply reply) {
        m_handlers.insert(path, [reply](const Request&) { return reply; });
    }

    // Requests to the path are answered only this much later, as by a slow service.
    void delay(const QString& path, int milliseconds) { m_delays.insert(path, milliseconds); }

    [[nodiscard]] quint16 port() const { return m_port; }
    [[nodiscard]] QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    [[nodiscard]] const QList<Request>& requests() const { return m_requests; }
    [[nodiscard]] QList<Request> requests(const QString& path) const {
        QList<Request> matching;
        for (const Request& request : m_requests) {
            if (request.path == path)
                matching.append(request);
        }
        return matching;
    }
    // Stops accepting connections, so that the next request fails as if the network were down.
    void stop() {
        for (QTcpServer* server : m_server.servers())
            server->close();
        // Kept-alive connections would otherwise still carry the client's next request.
        for (QTcpSocket* socket : m_server.findChildren<QTcpSocket*>())
            socket->abort();
    }

private:
    static void write(QHttpServerResponder& responder, const Reply& reply) {
        responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
        responder.writeHeader("content-type", reply.contentType);
        responder.writeHeader("content-length", QByteArray::number(reply.body.size()));
        responder.writeBody(reply.body);
    }

    static QByteArray methodName(QHttpServerRequest::Method method) {
        switch (method) {
        case QHttpServerRequest::Method::Get:
            return "GET";
        case QHttpServerRequest::Method::Post:
            return "POST";
        case QHttpServerRequest::Method::Delete:
            return "DELETE";
        case QHttpServerRequest::Method::Patch:
            return "PATCH";
        default:
            return "OTHER";
        }
    }

    QHttpServer m_server;
    quint16 m_port = 0;
    QHash<QString, Handler> m_handlers;
    QHash<QString, int> m_delays;
    QList<Request> m_requests;
};
