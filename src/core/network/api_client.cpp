/*
 * Builds request addresses, sends requests through the shared HTTP client and decodes JSON
 * answers. A caller makes a URL with appendedUrl() or resolvedUrl(), passes it to send() in an
 * ApiRequest, checks the status itself, and hands the body to decodeObject() or decodeArray().
 * send() adds headers and an optional time-out but does not judge the answer, so an error status
 * comes back as a normal response.
 */
#include "api_client.h"

#include "async/with_timeout.h"
#include "network/request_id.h"
#include "network/unexpected_errors.h"
#include "time/clock.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace velmarisa {

namespace {

// Keys and values are encoded separately before they are joined, so a "&" or "=" inside a value
// cannot split it: "a&b" is sent as "a%26b". An empty query leaves the URL untouched, without a
// trailing "?".
QUrl withQuery(QUrl url, const QueryParameters& query) {
    if (query.isEmpty())
        return url;
    QByteArray text;
    for (const auto& [key, value] : query) {
        if (!text.isEmpty())
            text += '&';
        text += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    url.setQuery(QString::fromLatin1(text), QUrl::StrictMode);
    return url;
}

QJsonDocument decode(const QByteArray& body) {
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        throw FormatError("the answer is not JSON: " + error.errorString().toStdString());
    return document;
}

} // namespace

ApiClient::ApiClient(AppConfig config, std::shared_ptr<QaHttpClient> http)
    : m_config(std::move(config)), m_http(std::move(http)) {
    Q_ASSERT(m_http);
}

QUrl ApiClient::appendedUrl(const QString& path, const QueryParameters& query) const {
    // With a base path of "/api", the path "/v1/x" becomes "/api/v1/x" here, while resolvedUrl()
    // drops the base path and gives "/v1/x".
    const QString base = m_config.apiBaseUrl().toString(QUrl::FullyEncoded);
    return withQuery(QUrl(base + path, QUrl::StrictMode), query);
}

QUrl ApiClient::resolvedUrl(const QString& path, const QueryParameters& query) const {
    return withQuery(m_config.apiBaseUrl().resolved(QUrl(path, QUrl::StrictMode)), query);
}

QCoro::Task<HttpResponse> ApiClient::send(ApiRequest request) {
    HttpRequest http{request.method, request.url, std::move(request.headers), std::move(request.body)};
    // Appended after the caller's headers. QaHttpClient sets them in order and a later one
    // replaces an earlier one of the same name, so this token wins.
    if (!request.accessToken.isEmpty())
        http.headers.append({QByteArray("authorization"), "Bearer " + request.accessToken.toUtf8()});
    if (http.body)
        http.headers.append({QByteArray("content-type"), QByteArray("application/json; charset=utf-8")});
    if (request.timeout)
        co_return co_await withTimeout(m_http->send(std::move(http)), *request.timeout);
    co_return co_await m_http->send(std::move(http));
}

QString ApiClient::segment(const QString& identifier) {
    return QString::fromLatin1(QUrl::toPercentEncoding(identifier));
}

QByteArray ApiClient::timestampRequestId() {
    return QByteArray::number(uniqueTimestampMicros(SystemClock::instance()));
}

QJsonObject ApiClient::decodeObject(const QByteArray& body) {
    const QJsonDocument document = decode(body);
    // Valid JSON of the wrong shape, such as "[]", ends here; text that does not parse has already
    // thrown in decode().
    if (!document.isObject())
        throw TypeError("the answer is not a JSON object");
    return document.object();
}

QJsonArray ApiClient::decodeArray(const QByteArray& body) {
    const QJsonDocument document = decode(body);
    if (!document.isArray())
        throw TypeError("the answer is not a JSON array");
    return document.array();
}

} // namespace velmarisa
