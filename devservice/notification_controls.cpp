/*
 * Puts a notification into a player's inbox by hand and reads an inbox back, both by e-mail
 * address. Each handler first turns the address into an account, answering 404 if there is none,
 * and then works with the account's id. Publishing goes straight to the notification store;
 * reading lets the feed add its due reminders first.
 */
#include "notification_controls.h"

#include "request_body.h"

#include <QJsonArray>

namespace devservice {

NotificationControls::NotificationControls(Router& router, NotificationStore& store, NotificationFeed& feed,
                                           AccountStore& accounts, const DevClock& clock)
    : m_store(store), m_feed(feed), m_accounts(accounts), m_clock(clock) {
    router.add("POST", QStringLiteral("/__dev/notifications/publish"),
               handlerOf(this, &NotificationControls::publish));
    router.add("GET", QStringLiteral("/__dev/notifications"), handlerOf(this, &NotificationControls::inbox));
}

// {"email", "category", "title", "body", "destinationType"?, "destinationId"?}: a notification as the service
// would send it, so also held back when the player switched its category off in the app.
Reply NotificationControls::publish(const Call& call) {
    RequestBody body(call);
    if (!body.ok())
        return body.failure();
    // The field readers return plain values and leave any failure in body, so the one ok() check
    // after the last of them covers all the fields. Nothing is looked up or published before that
    // check.
    body.allowOnly({"email", "category", "title", "body", "destinationType", "destinationId"});
    const QString email = body.text("email");
    Notification notification;
    // Checks the form only: "GAME" fits, "game" and "A" do not.
    notification.category = body.matching("category", QStringLiteral("[A-Z_]{2,40}"));
    notification.title = body.text("title");
    notification.body = body.text("body");
    // Without a destination the notification gets type NONE and an empty id, the same as the
    // feed's rating and award notices.
    notification.destinationType = body.optionalText("destinationType").value_or(QStringLiteral("NONE"));
    notification.destinationId = body.optionalText("destinationId").value_or(QString());
    if (!body.ok())
        return body.failure();
    const Account* account = m_accounts.byEmail(email);
    if (!account)
        return Reply::error(404, QStringLiteral("ACCOUNT_NOT_FOUND"));
    notification.accountId = account->id;
    notification.createdAt = m_clock.now();
    // An empty result means the store held the notification back. That is still a 200, so a caller
    // can tell it from a bad request, and on success the reply shows what the store returned, not
    // the draft.
    const std::optional<Notification> published = m_store.publish(notification);
    if (!published)
        return Reply::json(200, {{"published", false}});
    return Reply::json(200, {{"published", true}, {"notification", published->toJson()}});
}

// ?email=: the whole inbox, newest first, with the reminders due by now.
Reply NotificationControls::inbox(const Call& call) {
    const Account* account = m_accounts.byEmail(call.query(QStringLiteral("email")));
    if (!account)
        return Reply::error(404, QStringLiteral("ACCOUNT_NOT_FOUND"));
    // Has to run before inboxOf: reminders are created when this is called, so one that has just
    // come due would otherwise be absent from the answer.
    m_feed.remindStarts();
    QJsonArray items;
    for (const Notification* notification : m_store.inboxOf(account->id))
        items.append(notification->toJson());
    return Reply::json(200, {{"items", items}});
}

} // namespace devservice
