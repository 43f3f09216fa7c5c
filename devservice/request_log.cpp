/*
 * Copies each incoming request into plain values that outlive it and appends them to a bounded
 * list.
 */
#include "request_log.h"

#include "dev_router.h"

namespace devservice {

std::optional<QByteArray> RecordedRequest::header(QByteArrayView name) const {
    for (const auto& [key, value] : headers) {
        // Header names match in any letter case; for a repeated header the first value wins.
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

RecordedRequest RequestLog::record(const QHttpServerRequest& request) {
    RecordedRequest recorded{methodName(request),
                             request.url().path(QUrl::FullyEncoded),
                             request.url().query(QUrl::FullyEncoded),
                             {},
                             request.body()};
    for (const auto& header : request.headers())
        recorded.headers.append({header.first, header.second});
    m_requests.append(recorded);
    // Each call adds one entry, so removing one is enough to hold the limit.
    if (m_requests.size() > kLimit)
        m_requests.removeFirst();
    return recorded;
}

} // namespace devservice
