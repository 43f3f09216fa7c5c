/*
 * Sends HTTP requests one at a time and runs the event loop until each reply finishes, so that a
 * test reads as straight code while a server in the same process can still answer. The verbs build
 * their request through make, which adds the shared headers and the bearer token, and pass the
 * reply to wait, which turns it into an HttpAnswer. An HTTP error status comes back as an ordinary
 * answer for the test to check.
 */
#pragma once

// Synchronous HTTP for tests that drive the in-process devservice over loopback.
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QUrlQuery>

#include <memory>

struct HttpAnswer {
    int status = 0; // 0: no answer in time
    QByteArray body;
    QJsonObject json;
    QList<QNetworkReply::RawHeaderPair> headers;

    [[nodiscard]] QString code() const { return json.value(QStringLiteral("code")).toString(); }
    [[nodiscard]] QString text(const char* key) const { return json.value(QLatin1String(key)).toString(); }
    // Names match in any case, as HTTP has it; the first match wins and an absent header gives an
    // empty array.
    [[nodiscard]] QByteArray header(const QByteArray& name) const {
        for (const auto& [key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return {};
    }
};

class DevHttp {
public:
    explicit DevHttp(QString baseUrl) : m_baseUrl(std::move(baseUrl)) {}

    // Headers every client request carries; a test drops or replaces them to check the refusals.
    QList<std::pair<QByteArray, QByteArray>> defaultHeaders{{"x-player-version", "1.1.7"}};

    HttpAnswer post(const QString& path, const QJsonObject& body, const QString& bearer = {}) {
        return postRaw(path, QJsonDocument(body).toJson(QJsonDocument::Compact), "application/json", bearer);
    }

    // Sends the bytes as they are, so a test can post a body that is not JSON; an empty
    // contentType sets no such header here.
    HttpAnswer postRaw(const QString& path, const QByteArray& body, const QByteArray& contentType,
                       const QString& bearer = {}) {
        QNetworkRequest request = make(path, bearer);
        if (!contentType.isEmpty())
            request.setRawHeader("content-type", contentType);
        return wait(m_network.post(request, body));
    }

    HttpAnswer patch(const QString& path, const QJsonObject& body, const QString& bearer = {}) {
        QNetworkRequest request = make(path, bearer);
        request.setRawHeader("content-type", "application/json");
        return wait(m_network.sendCustomRequest(request, "PATCH",
                                                QJsonDocument(body).toJson(QJsonDocument::Compact)));
    }

    HttpAnswer get(const QString& path, const QString& bearer = {}) {
        return wait(m_network.get(make(path, bearer)));
    }

    HttpAnswer remove(const QString& path, const QString& bearer = {}) {
        return wait(m_network.deleteResource(make(path, bearer)));
    }

private:
    QNetworkRequest make(const QString& path, const QString& bearer) const {
        QNetworkRequest request(QUrl(m_baseUrl + path));
        // Redirects are what some tests look at, so they are never followed.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        for (const auto& [name, value] : defaultHeaders)
            request.setRawHeader(name, value);
        // Set after the shared headers, so a bearer replaces an authorization given there, while
        // an empty one leaves it alone.
        if (!bearer.isEmpty())
            request.setRawHeader("authorization", "Bearer " + bearer.toLatin1());
        return request;
    }

    static HttpAnswer wait(QNetworkReply* raw) {
        std::unique_ptr<QNetworkReply> reply(raw);
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        // A reply that has already finished will not signal again, so waiting for it would use up
        // the whole 10 seconds.
        if (!reply->isFinished() && !finished.wait(10000))
            return {};
        HttpAnswer answer;
        // Without an HTTP response, as when the connection is refused, the attribute is invalid
        // and this too gives 0.
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll();
        // A body that is not a JSON object gives an empty one, so code() and text() return empty
        // strings.
        answer.json = QJsonDocument::fromJson(answer.body).object();
        answer.headers = reply->rawHeaderPairs();
        return answer;
    }

    QString m_baseUrl;
    QNetworkAccessManager m_network;
};
