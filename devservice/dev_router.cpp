/*
 * Finds the handler for a request and shapes the reply. Router::add turns a pattern into an
 * anchored regular expression, and dispatch walks the table in the order of the add calls, running
 * the first route whose path and method both fit. Call gives that handler the request along with
 * the decoded path segments.
 */
#include "dev_router.h"

#include <QJsonDocument>
#include <QMetaEnum>
#include <QUrlQuery>

namespace devservice {

Reply Reply::json(int status, const QJsonObject& body) {
    return {
        status, {{"content-type", "application/json"}}, QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

Reply Reply::error(int status, const QString& code, const QString& message) {
    return json(status, {{"code", code}, {"message", message.isEmpty() ? code : message}});
}

QString Call::query(const QString& key) const {
    return request.query().queryItemValue(key, QUrl::FullyDecoded);
}

bool Call::hasQuery(const QString& key) const {
    return request.query().hasQueryItem(key);
}

std::optional<QByteArray> Call::header(QByteArrayView name) const {
    for (const auto& [key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

QByteArray methodName(const QHttpServerRequest& request) {
    const char* key = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(request.method()));
    return key ? QByteArray(key).toUpper() : QByteArray("UNKNOWN");
}

void Router::add(QByteArray method, const QString& pattern, Handler handler) {
    // Escaping turns {} into \{\}, which is why the next line looks for the escaped form;
    // /games/{} then matches /games/a1 but not /games/a1/b.
    QString expression = QRegularExpression::escape(pattern);
    expression.replace(QStringLiteral("\\{\\}"), QStringLiteral("([^/]+)"));
    m_routes.append({std::move(method), QRegularExpression(QLatin1Char('^') + expression + QLatin1Char('$')),
                     std::move(handler)});
}

Reply Router::dispatch(const QHttpServerRequest& request) const {
    // Matched while still encoded, so a %2F inside a segment does not split it; the captures are
    // decoded afterwards.
    const QString path = request.url().path(QUrl::FullyEncoded);
    const QByteArray method = methodName(request);
    bool pathKnown = false;
    for (const Route& route : m_routes) {
        const QRegularExpressionMatch match = route.path.match(path);
        if (!match.hasMatch())
            continue;
        // Remembered past a method mismatch, so that the end can tell 405 from 404.
        pathKnown = true;
        if (route.method != method)
            continue;
        QStringList captures;
        for (int i = 1; i <= match.lastCapturedIndex(); ++i)
            captures.append(QUrl::fromPercentEncoding(match.captured(i).toUtf8()));
        return route.handler(Call{request, captures});
    }
    return pathKnown ? Reply::error(405, QStringLiteral("METHOD_NOT_ALLOWED"))
                     : Reply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("No route for ") + path);
}

} // namespace devservice
