#pragma once

#include <QByteArray>
#include <QHttpServerRequest>
#include <QJsonObject>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace devservice {

struct Reply {
    int status = 200;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    static Reply json(int status, const QJsonObject& body);
    // The error shape of the service: {"code": ..., "message": ...}.
    static Reply error(int status, const QString& code, const QString& message = {});
};

// What a handler sees of a request: the request itself and the captured path segments, decoded.
struct Call {
    const QHttpServerRequest& request;
    QStringList captures;

    [[nodiscard]] QString query(const QString& key) const;
    [[nodiscard]] bool hasQuery(const QString& key) const;
    [[nodiscard]] std::optional<QByteArray> header(QByteArrayView name) const;
};

using Handler = std::function<Reply(const Call&)>;

// The handler that runs one endpoint method of a route family.
template <class Family>
[[nodiscard]] Handler handlerOf(Family* family, Reply (Family::*endpoint)(const Call&)) {
    return [family, endpoint](const Call& call) { return (family->*endpoint)(call); };
}

// Method + path table. Path patterns use "{}" for one segment, e.g. "/v1/player/tournaments/{}".
class Router {
public:
    void add(QByteArray method, const QString& pattern, Handler handler);
    // The reply of the matching route; 404 with a code for an unknown path, 405 for a known path and
    // another method.
    [[nodiscard]] Reply dispatch(const QHttpServerRequest& request) const;

private:
    struct Route {
        QByteArray method;
        QRegularExpression path;
        Handler handler;
    };
    QList<Route> m_routes;
};

[[nodiscard]] QByteArray methodName(const QHttpServerRequest& request);

} // namespace devservice
