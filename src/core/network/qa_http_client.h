#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QNetworkAccessManager;

namespace velmarisa {

using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

// The value of a header, names compared without regard to letter case.
[[nodiscard]] std::optional<QByteArray> findHeader(const HttpHeaders& headers, QByteArrayView name);

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    HttpHeaders headers;
    std::optional<QByteArray> body;
};

// A response whose head has arrived. The body of a success is read on demand; an error body has already
// been read and can be read again as often as needed.
class HttpResponse {
public:
    // An empty response without a body (status 0); real ones come from QaHttpClient::send.
    HttpResponse() : m_state(std::make_shared<State>()) {}

    [[nodiscard]] int status() const { return m_state->status; }
    [[nodiscard]] const QByteArray& reasonPhrase() const { return m_state->reasonPhrase; }
    [[nodiscard]] const HttpHeaders& headers() const { return m_state->headers; }
    [[nodiscard]] std::optional<QByteArray> header(QByteArrayView name) const {
        return findHeader(m_state->headers, name);
    }
    [[nodiscard]] const QUrl& url() const { return m_state->url; }
    // The whole body; throws TransportError when the connection breaks while it is read.
    [[nodiscard]] QCoro::Task<QByteArray> body() const;

private:
    friend class QaHttpClient;
    struct State {
        std::shared_ptr<QNetworkAccessManager>
            network; // keeps the reply's manager alive as long as the reply
        std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply{nullptr, nullptr};
        int status = 0;
        QByteArray reasonPhrase;
        HttpHeaders headers;
        QUrl url;
        std::optional<QByteArray> body;
    };
    explicit HttpResponse(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    std::shared_ptr<State> m_state;
};

// The one HTTP client of the application: every API object sends through it, so all requests share one
// QNetworkAccessManager and its pool of kept-alive connections. Adds the player version, logs each exchange
// as a diagnostics event, and buffers error bodies. Transport failures reach the caller as TransportError
// after they are logged. It makes that manager, the application's one; the session context holds the client,
// and whatever must send past it (the practice protocol) borrows the manager through `network()`.
class QaHttpClient {
public:
    QaHttpClient();
    [[nodiscard]] QCoro::Task<HttpResponse> send(HttpRequest request);

    // Called once the answer 401 to a request that carried a bearer token is in: the service no longer takes
    // the session's token, perhaps because the session was ended elsewhere. One handler; a new one replaces
    // it.
    void setBearerRefusalHandler(std::function<void()> handler) { m_bearerRefused = std::move(handler); }

    // The network manager underneath, for the one kind of request that must go out without the player
    // version and without being logged, over the same pool of connections.
    [[nodiscard]] const std::shared_ptr<QNetworkAccessManager>& network() const { return m_network; }

private:
    std::shared_ptr<QNetworkAccessManager> m_network;
    std::function<void()> m_bearerRefused;
};

} // namespace velmarisa
