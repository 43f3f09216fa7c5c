#pragma once

#include "dev_router.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace devservice {

// Replies and delays arranged for the next requests to a path, ahead of its route.
class ReplyOverrides {
public:
    // The next `times` requests to METHOD PATH (percent-encoded) get this reply instead of the route's own.
    void respondNext(const QByteArray& method, const QString& path, Reply reply, int times = 1);
    // The next request to METHOD PATH is answered only after this delay.
    void delayNext(const QByteArray& method, const QString& path, int milliseconds);
    // The next `times` requests to METHOD PATH are refused with this status and code, in the error shape
    // of the player endpoints.
    void failNext(const QByteArray& method, const QString& path, int status, const QString& code,
                  int times = 1);

    struct Pending {
        std::optional<Reply> reply; // none: the route answers
        int delayMs = 0;
    };
    // What waits for this request. A reply and a delay may both wait for the same request; one use of each
    // is taken.
    Pending take(const QByteArray& method, const QString& path);

private:
    struct Override {
        QByteArray method;
        QString path;
        std::optional<Reply> reply;
        int delayMs = 0;
        int remaining = 1;
    };
    QList<Override> m_overrides;
};

} // namespace devservice
