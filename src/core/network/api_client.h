#pragma once

#include "config/app_config.h"
#include "network/qa_http_client.h"
#include "json/ordered_json.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

namespace velmarisa {

using QueryParameters = QList<std::pair<QString, QString>>;

// One request of an API client. The path is absolute ("/v1/..." or "/compatibility").
struct ApiRequest {
    QByteArray method = "GET";
    QUrl url;
    // Empty for requests without an "authorization" header.
    QString accessToken;
    // JSON text; a request without one carries no content type.
    std::optional<QByteArray> body;
    HttpHeaders headers;
    // The caller stops waiting after this long; the request itself is not cancelled.
    std::optional<std::chrono::milliseconds> timeout;
};

// The request pattern that every API client is a thin layer on. Each API object owns one; all of them send
// through the application's one HTTP client. It holds no session.
class ApiClient {
public:
    ApiClient(AppConfig config, std::shared_ptr<QaHttpClient> http);

    [[nodiscard]] const AppConfig& config() const { return m_config; }
    [[nodiscard]] const std::shared_ptr<QaHttpClient>& http() const { return m_http; }

    // The path appended to the text of the base address.
    [[nodiscard]] QUrl appendedUrl(const QString& path, const QueryParameters& query = {}) const;
    // The path resolved against the base address as an absolute reference.
    [[nodiscard]] QUrl resolvedUrl(const QString& path, const QueryParameters& query = {}) const;

    // Sends with the common headers; TimeoutError when the request's time-out passes first.
    [[nodiscard]] QCoro::Task<HttpResponse> send(ApiRequest request);

    // An identifier percent-encoded as one path segment ("a/b" becomes "a%2Fb").
    [[nodiscard]] static QString segment(const QString& identifier);
    [[nodiscard]] static QByteArray jsonBody(const json::OrderedFields& fields) {
        return json::encodeOrdered(fields);
    }
    // The literal body of a command without payload.
    [[nodiscard]] static QByteArray emptyBody() { return QByteArrayLiteral("{}"); }
    // The current time in microseconds since 1970 in decimal digits, never the same twice: the "x-request-id"
    // of a few commands.
    [[nodiscard]] static QByteArray timestampRequestId();

    // The body as a JSON object or array; FormatError for text that is not JSON, TypeError for another shape
    // (both are DecodeErrors).
    [[nodiscard]] static QJsonObject decodeObject(const QByteArray& body);
    [[nodiscard]] static QJsonArray decodeArray(const QByteArray& body);

private:
    AppConfig m_config;
    std::shared_ptr<QaHttpClient> m_http;
};

} // namespace velmarisa
