/*
 * Sends HTTP requests through Qt's network manager as coroutines and reports each one to
 * diagnostics. send() waits for the head of the answer only, then returns a response whose body()
 * waits for the rest. Error answers are the exception: from status 400 their body is read at once,
 * so that its error code can be logged. The response, its copies and a running body() share one
 * state, which holds the reply, the manager and the body once read. A broken connection surfaces
 * as TransportError, while an HTTP error status is an ordinary response.
 */
#include "qa_http_client.h"

#include "diagnostics/qa_diagnostics.h"
#include "network/unexpected_errors.h"
#include "player_version.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroSignal>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include <coroutine>

namespace velmarisa {

namespace {

// A reply that fails before any answer never gets a status, so a finished reply counts too;
// otherwise the waiter would hang.
bool headArrived(const QNetworkReply* reply) {
    return reply->isFinished() || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

// Resumes once the status line and headers are in, or the reply has ended without them.
class HeadAwaiter {
public:
    explicit HeadAwaiter(QNetworkReply* reply) : m_reply(reply) {}
    // A reply that is already this far must not suspend, since the signals it would wait for may
    // have passed.
    bool await_ready() const { return headArrived(m_reply); }
    void await_suspend(std::coroutine_handle<> handle) {
        // Runs for both signals and may be called before a status is known, so it checks again
        // each time. The handle is resumed last: resuming lets the coroutine move on and destroy
        // this awaiter, so no member may be touched afterwards.
        auto resume = [this, handle] {
            if (!headArrived(m_reply) || m_resumed)
                return;
            m_resumed = true;
            QObject::disconnect(m_headConnection);
            QObject::disconnect(m_finishedConnection);
            handle.resume();
        };
        // The reply is also the context object, so both connections end with it.
        m_headConnection = QObject::connect(m_reply, &QNetworkReply::metaDataChanged, m_reply, resume);
        m_finishedConnection = QObject::connect(m_reply, &QNetworkReply::finished, m_reply, resume);
    }
    void await_resume() const {}

private:
    QNetworkReply* m_reply;
    bool m_resumed = false;
    QMetaObject::Connection m_headConnection;
    QMetaObject::Connection m_finishedConnection;
};

// A 404 also sets an error on the reply (ContentNotFoundError, 203), yet its body can be read, so
// it must give false here. A refused connection (1) gives true.
bool isTransportFailure(QNetworkReply::NetworkError error) {
    // Codes below 100 are connection failures, 100-199 proxy failures; the rest describe HTTP answers.
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

// Deleter of the reply held in the state. The state may be released by code running inside one of
// the reply's own signals, so the deletion is left to the event loop.
void deleteLater(QNetworkReply* reply) {
    if (reply)
        reply->deleteLater();
}

// The content-length of a body that arrives as sent; none when it is absent or the body was decompressed.
std::optional<qint64> announcedLength(const QNetworkReply& reply) {
    if (reply.hasRawHeader("content-encoding"))
        return std::nullopt;
    bool ok = false;
    const qint64 length = reply.rawHeader("content-length").trimmed().toLongLong(&ok);
    // A length that is not a number counts as none, and body() then skips its length check.
    return ok ? std::optional(length) : std::nullopt;
}

void logTransportError(const QString& method, const QString& route, const TransportError& failure,
                       const QElapsedTimer& stopwatch) {
    QaDiagnostics::event(QStringLiteral("rest.transport_error"), {{"method", method},
                                                                  {"route", route},
                                                                  {"errorType", failure.typeName()},
                                                                  {"durationMs", stopwatch.elapsed()}});
}

} // namespace

// The first match wins. A header that is present but empty gives an empty value, not nullopt, so
// callers can tell the two apart.
std::optional<QByteArray> findHeader(const HttpHeaders& headers, QByteArrayView name) {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

QCoro::Task<QByteArray> HttpResponse::body() const {
    // A copy of the pointer, so that the reply outlives the wait even if the response object is
    // destroyed meanwhile.
    const std::shared_ptr<State> state = m_state;
    // A copy: QCoro moves from whatever co_return names, and the body must stay readable.
    if (const std::optional<QByteArray>& stored = state->body)
        co_return QByteArray(*stored);
    QNetworkReply* reply = state->reply.get();
    // finished() is emitted once; waiting for it after the reply has ended would never return.
    if (!reply->isFinished())
        co_await qCoro(reply, &QNetworkReply::finished);
    if (isTransportFailure(reply->error()))
        throw TransportError(reply->error(), reply->errorString());
    // readAll() empties the reply, so a second read would find nothing. That is why a complete
    // body is kept in the state below. A body that came up short is not kept, and a later call
    // throws again: with 100 bytes announced and 60 received, it finds 0.
    QByteArray body = reply->readAll();
    // Qt may report a connection that closed inside an error answer's body as the answer's own status
    // error; a body shorter than its announced length is that broken connection.
    if (const std::optional<qint64> announced = announcedLength(*reply);
        announced && body.size() < *announced)
        throw TransportError(QNetworkReply::RemoteHostClosedError,
                             QStringLiteral("the connection closed before the whole body arrived"));
    state->body = body;
    co_return body;
}

QaHttpClient::QaHttpClient() : m_network(std::make_shared<QNetworkAccessManager>()) {}

QCoro::Task<HttpResponse> QaHttpClient::send(HttpRequest request) {
    // A version set by the caller is left alone, even an empty one.
    if (!findHeader(request.headers, "x-player-version"))
        request.headers.append({QByteArray("x-player-version"), QByteArray(playerVersion)});

    QElapsedTimer stopwatch;
    stopwatch.start();
    const QString method = QString::fromLatin1(request.method);
    const QString route = QaDiagnostics::route(request.url);
    QaDiagnostics::event(QStringLiteral("rest.request"), {{"method", method}, {"route", route}});

    QNetworkRequest networkRequest(request.url);
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    auto state = std::make_shared<HttpResponse::State>();
    // The manager owns its replies and deletes them with itself. Sharing it here keeps the reply
    // valid for a response that outlives this client.
    state->network = m_network;
    state->url = request.url;
    // A body that is present but empty still goes out as a body; only an absent one takes the
    // second form.
    state->reply = {request.body ? m_network->sendCustomRequest(networkRequest, request.method, *request.body)
                                 : m_network->sendCustomRequest(networkRequest, request.method),
                    &deleteLater};
    QNetworkReply* reply = state->reply.get();

    co_await HeadAwaiter(reply);

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status means that the reply ended before an HTTP answer came.
    if (!status.isValid()) {
        // Such a reply may carry no error of its own; the failure must not say NoError, so it gets
        // UnknownNetworkError.
        const auto error =
            reply->error() == QNetworkReply::NoError ? QNetworkReply::UnknownNetworkError : reply->error();
        const TransportError failure(error, reply->errorString());
        logTransportError(method, route, failure, stopwatch);
        throw failure;
    }
    state->status = status.toInt();
    state->reasonPhrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    for (const auto& pair : reply->rawHeaderPairs())
        state->headers.append({pair.first, pair.second});

    HttpResponse response(state);
    // Redirects and successes return here with the body perhaps still on its way, so the logged
    // duration runs to the head only. For an error answer it includes the body.
    if (state->status < 400) {
        QaDiagnostics::event(QStringLiteral("rest.response"), {{"method", method},
                                                               {"route", route},
                                                               {"status", state->status},
                                                               {"durationMs", stopwatch.elapsed()}});
        co_return response;
    }

    QByteArray body;
    try {
        // body() keeps what it read in the shared state, so the caller can still read the same
        // error body afterwards.
        body = co_await response.body();
    } catch (const TransportError& failure) {
        // The connection broke inside the error body: a transport failure like one before the head.
        logTransportError(method, route, failure, stopwatch);
        // The caller gets the exception in place of a response, although a status had arrived.
        throw;
    }
    const std::optional<QString> code = QaDiagnostics::errorCode(body);
    QaDiagnostics::event(QStringLiteral("rest.response"),
                         {{"method", method},
                          {"route", route},
                          {"status", state->status},
                          {"errorCode", code ? QJsonValue(*code) : QJsonValue()},
                          {"durationMs", stopwatch.elapsed()}});
    // A 401 to a request without a token, such as a failed sign-in, says nothing about a session,
    // so only requests that carried a bearer token count.
    const bool bearer =
        findHeader(request.headers, "authorization").value_or(QByteArray()).startsWith("Bearer ");
    // Called before the response is handed back, so the handler has run by the time the caller
    // sees the 401. This reads a member after the waits, so the client must live until send()
    // ends.
    if (state->status == 401 && bearer && m_bearerRefused)
        m_bearerRefused();
    co_return response;
}

} // namespace velmarisa
