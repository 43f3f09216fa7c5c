#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHttpServerRequest>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace devservice {

// A request as the service received it, for tests that check what the client sent.
struct RecordedRequest {
    QByteArray method;
    QString path;  // percent-encoded as sent
    QString query; // percent-encoded as sent
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    [[nodiscard]] std::optional<QByteArray> header(QByteArrayView name) const;
};

// The requests received, oldest first. The oldest are dropped past a limit, so a long demo does not grow
// without bound.
class RequestLog {
public:
    static constexpr qsizetype kLimit = 2000;

    // Keeps the request and gives what was kept.
    RecordedRequest record(const QHttpServerRequest& request);
    [[nodiscard]] const QList<RecordedRequest>& requests() const { return m_requests; }
    void clear() { m_requests.clear(); }

private:
    QList<RecordedRequest> m_requests;
};

} // namespace devservice
