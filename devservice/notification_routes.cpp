/*
 * Serves the signed-in player's inbox and notification switches over HTTP. Each handler
 * authenticates first and returns the gate's refusal when there is no caller, then checks the
 * query or body, and only then works with the store under the caller's own account id. The inbox
 * is read newest first and cut into pages by a cursor that names the last item sent, so the server
 * keeps no paging state. Due start reminders are sent just before an inbox is listed, because
 * nothing else here triggers them.
 */
#include "notification_routes.h"

#include "request_body.h"
#include "strict_query.h"
#include "tournament_wire.h"

#include <QJsonArray>

#include <tuple>

namespace devservice {

namespace {
// Keyset cursor: the time and id of the last notification of a page, so notifications that arrive
// between two pages do not shift the rest.
struct InboxPosition {
    qint64 createdAtMs = 0;
    QString id;
};

// Joins time and id with a colon and encodes them in the URL alphabet without padding, so the
// cursor fits into a query string as it is. Time 1700000000000 and id "ab" are encoded from
// "1700000000000:ab".
QString cursorAfter(const Notification& notification) {
    const QByteArray text =
        QByteArray::number(notification.createdAt.toMSecsSinceEpoch()) + ':' + notification.id.toUtf8();
    return QString::fromLatin1(text.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Undoes cursorAfter. None for text that is not base64url, lacks either half or has a time that is
// not a number; inbox() turns that into a 400.
std::optional<InboxPosition> readCursor(const QString& cursor) {
    const auto decoded = QByteArray::fromBase64Encoding(
        cursor.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    // The time holds no colon, so the first one is the separator, even if an id should contain
    // more.
    const qsizetype colon = decoded.decoded.indexOf(':');
    // No colon gives -1 and an empty time gives 0; a colon in the last place means an empty id.
    if (colon <= 0 || colon == decoded.decoded.size() - 1)
        return std::nullopt;
    bool ok = false;
    InboxPosition position{decoded.decoded.left(colon).toLongLong(&ok),
                           QString::fromUtf8(decoded.decoded.mid(colon + 1))};
    if (!ok)
        return std::nullopt;
    return position;
}

// Whether the notification comes after the position in the inbox's order (newest first).
bool isAfter(const Notification& notification, const InboxPosition& position) {
    // Must agree with the sort in NotificationStore::inboxOf, or pages would skip or repeat items.
    // The comparison is strict, so the cursor's own item is not sent twice: after (5000, "b") come
    // (5000, "a") and (4000, "z"), but not (5000, "b") or (5000, "c").
    return std::tuple(notification.createdAt.toMSecsSinceEpoch(), notification.id) <
           std::tuple(position.createdAtMs, position.id);
}
} // namespace

NotificationRoutes::NotificationRoutes(Router& router, ClientGate& gate, NotificationStore& store,
                                       NotificationFeed& feed, const DevClock& clock)
    : m_gate(gate), m_store(store), m_feed(feed), m_clock(clock) {
    router.add("GET", QStringLiteral("/v1/player/notifications"),
               handlerOf(this, &NotificationRoutes::inbox));
    router.add("POST", QStringLiteral("/v1/player/notifications/read-all"),
               handlerOf(this, &NotificationRoutes::readAll));
    // The {} segment reaches read() as the first capture.
    router.add("POST", QStringLiteral("/v1/player/notifications/{}/read"),
               handlerOf(this, &NotificationRoutes::read));
    router.add("GET", QStringLiteral("/v1/player/notification-preferences"),
               handlerOf(this, &NotificationRoutes::preferences));
    router.add("PATCH", QStringLiteral("/v1/player/notification-preferences"),
               handlerOf(this, &NotificationRoutes::setPreference));
}

// ?limit=1..100 (20 when absent) &cursor= (the nextCursor of the page before).
Reply NotificationRoutes::inbox(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    if (auto wrong = unknownQuery(call, {QStringLiteral("limit"), QStringLiteral("cursor")}))
        return *wrong;
    int limit = kDefaultPageSize;
    if (call.hasQuery(QStringLiteral("limit"))) {
        // A limit that is present but empty or not a number is refused; the default applies only
        // when the parameter is absent.
        bool ok = false;
        limit = call.query(QStringLiteral("limit")).toInt(&ok);
        if (!ok || limit < 1 || limit > kMaxPageSize)
            return Reply::error(400, QStringLiteral("INVALID_LIMIT"),
                                QStringLiteral("limit must be 1 to 100"));
    }
    // Stays empty for the first page, which then starts at the newest notification.
    std::optional<InboxPosition> after;
    if (call.hasQuery(QStringLiteral("cursor"))) {
        after = readCursor(call.query(QStringLiteral("cursor")));
        if (!after)
            return Reply::error(400, QStringLiteral("INVALID_CURSOR"));
    }

    // Must run before inboxOf: a reminder sent now belongs in this answer, and adding one later
    // could invalidate the pointers collected below.
    m_feed.remindStarts();
    QList<const Notification*> remaining;
    int unread = 0;
    for (const Notification* notification : m_store.inboxOf(caller->account->id)) {
        // Counted before the cursor filter, so unreadCount covers the whole inbox and not just the
        // rest from this page on.
        if (!notification->readAt)
            ++unread;
        if (!after || isAfter(*notification, *after))
            remaining.append(notification);
    }
    // first() needs a length within the list, hence the minimum. With 45 notifications and a limit
    // of 20 the pages hold 20, 20 and 5.
    const QList<const Notification*> page = remaining.first(std::min<qsizetype>(limit, remaining.size()));
    QJsonArray items;
    for (const Notification* notification : page)
        items.append(notification->toJson());
    // Null when nothing is left, also when the last page is exactly full. constLast() has an item
    // to return because limit is at least 1 and more items remain than the page holds.
    const QJsonValue nextCursor =
        remaining.size() > page.size() ? QJsonValue(cursorAfter(*page.constLast())) : QJsonValue();
    return Reply::json(200, {{"items", items}, {"nextCursor", nextCursor}, {"unreadCount", unread}});
}

// No body: the id in the path is the whole command.
Reply NotificationRoutes::read(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    if (!call.request.body().isEmpty())
        return Reply::error(400, QStringLiteral("UNEXPECTED_BODY"),
                            QStringLiteral("this command takes no body"));
    const QString id = call.captures.value(0);
    // Only the caller's inbox is searched, so another player's notification id gives the same 404
    // as an id that does not exist. Marking a read notification again succeeds and keeps its first
    // read time.
    if (!m_store.markRead(caller->account->id, id, m_clock.now()))
        return Reply::error(404, QStringLiteral("NOTIFICATION_NOT_FOUND"));
    return Reply::json(200, {{"id", id}});
}

Reply NotificationRoutes::readAll(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    if (!call.request.body().isEmpty())
        return Reply::error(400, QStringLiteral("UNEXPECTED_BODY"),
                            QStringLiteral("this command takes no body"));
    // Counts only those that were still unread, so an immediate repeat answers 0.
    return Reply::json(200, {{"marked", m_store.markAllRead(caller->account->id, m_clock.now())}});
}

Reply NotificationRoutes::preferences(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    if (auto wrong = unknownQuery(call, {}))
        return *wrong;
    QJsonArray list;
    // Gives one entry for each pair of category and channel, 6 × 3 = 18, including those the
    // player never changed.
    for (const NotificationPreference& preference : m_store.preferencesOf(caller->account->id))
        list.append(preference.toJson());
    return jsonArrayReply(200, list);
}

Reply NotificationRoutes::setPreference(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    RequestBody body(call);
    if (!body.ok())
        return body.failure();
    body.allowOnly({"category", "channel", "enabled"});
    const QString category = body.text("category");
    const QString channel = body.text("channel");
    const bool enabled = body.boolean("enabled");
    // Checked again after the fields are read, so nothing reaches the store while the body reports
    // a failure.
    if (!body.ok())
        return body.failure();
    switch (m_store.setPreference(caller->account->id, category, channel, enabled)) {
    case NotificationStore::Change::unknown:
        return Reply::error(400, QStringLiteral("UNKNOWN_PREFERENCE"),
                            QStringLiteral("no such category and channel"));
    // Comes back only for an attempt to switch a mandatory pair off; switching it on counts as
    // done.
    case NotificationStore::Change::mandatory:
        return Reply::error(409, QStringLiteral("PREFERENCE_MANDATORY"),
                            QStringLiteral("Это уведомление нельзя отключить"));
    case NotificationStore::Change::done:
        break;
    }
    // Read back from the store so the answer carries the mandatory flag as well. The pair is known
    // to exist here, since unknown ones returned above.
    return Reply::json(200, m_store.preference(caller->account->id, category, channel).toJson());
}

} // namespace devservice
