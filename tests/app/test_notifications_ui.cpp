// The notifications on screen: a tapped notification is marked read and opens its page above the inbox,
// the inbox counts again once that page is closed, and a switch of the preferences that the service refuses
// keeps showing the service's value under the gold error line.
#include "gui_test_main.h"
#include "navigation/navigator.h"
#include "screen_routes.h"
#include "scripted_token_provider.h"
#include "stub_service.h"
#include "test_session.h"
#include "velmarisa_modules.h"

#include <QAccessible>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace velmarisa;

namespace {

// Drives the notification pages through a real window with mouse clicks, while a stub service
// answers by path. Each case builds its own Screen, scripts the replies, calls show() and then
// opens the notifications route; the replies come first so that the page's first request finds
// them. Pages move and requests finish in the event loop, so a case polls the visual tree by
// object name before it clicks.
const QString kInbox = QStringLiteral("/v1/player/notifications");
const QString kPreferences = QStringLiteral("/v1/player/notification-preferences");

// The first shown item of that name in the visual tree (repeated delegates included).
QQuickItem* visibleItem(QQuickItem* root, const QString& name) {
    // A hidden item ends the search of its whole branch, so a control that exists but is not shown
    // reads as absent. A null root gives the same answer.
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == name)
        return root;
    // childItems() follows visual parents, where repeated delegates hang; a search by QObject
    // ownership could miss them. When two shown items share a name, the earlier branch wins.
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = visibleItem(child, name))
            return found;
    }
    return nullptr;
}

// The event goes to a point of the window, not to the item: an item of 200 by 40 at (100, 300) is
// clicked at (200, 320). Whatever lies on top there takes it, so the item must be non-null and at
// rest.
void click(QQuickWindow& window, QQuickItem* item) {
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
}

QString accessibleName(QQuickItem* item) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// The root navigator's pages in a window, against a scripted service.
struct Screen {
    StubService service;
    ScriptedTokenProvider tokens;
    // Needs the port and the token provider, so both are declared above it. Members are destroyed
    // in reverse order, which ends the session before either of them.
    std::unique_ptr<SessionContext> session = testSession(service.port(), tokens);
    QQmlEngine engine;
    QQuickWindow window;
    Navigator navigator;
    // Declared last to be destroyed first, before the navigator it shows, the window it sits in
    // and the engine that created it.
    std::unique_ptr<QQuickItem> root;

    bool show() {
        engine.addImportPath(QStringLiteral(VELMARISA_QML_DIR));
        window.resize(900, 900);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        addScreenRoutes(navigator);
        QQmlComponent component(&engine);
        component.setData(QByteArray("import QtQuick\n") + kVelmarisaImports +
                              "NavigatorView { anchors.fill: parent }\n",
                          QUrl("qrc:/test/Notifications.qml"));
        root.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{"navigator", QVariant::fromValue(&navigator)}})));
        if (!root) {
            qWarning() << component.errorString();
            return false;
        }
        root->setParentItem(window.contentItem());
        root->setSize(window.size());
        return true;
    }

    QQuickItem* item(const QString& name) { return visibleItem(window.contentItem(), name); }
    // No page is moving in or out.
    [[nodiscard]] bool settled() const { return root && !root->property("busy").toBool(); }
};

} // namespace

class TestNotificationsUi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aTappedNotificationIsReadThenOpensItsPage() {
        Screen s;
        // n1 has no readAt and counts as unread. For n2 the text "x" is enough to count as read,
        // though it is no date.
        QJsonArray items{
            QJsonObject{{"id", "n1"},
                        {"category", "RATING"},
                        {"title", "Рейтинг обновлён"},
                        {"destinationType", "NONE"}},
            QJsonObject{{"id", "n2"}, {"category", "GAME"}, {"title", "Итоги"}, {"readAt", "x"}}};
        // Built anew for each request from the captured array, so an inbox loaded after the read
        // shows the change made by the handler below.
        s.service.on(kInbox, [&items](const StubService::Request&) {
            return StubService::Reply::json(200, {{"items", items}});
        });
        s.service.on(kInbox + "/n1/read", [&items](const StubService::Request&) {
            // toObject() gives a copy, so the changed object has to be put back into the array.
            QJsonObject first = items.at(0).toObject();
            first.insert("readAt", "2025-03-01T10:00:00Z");
            items.replace(0, first);
            return StubService::Reply{200, {}};
        });
        QVERIFY(s.show());
        QVERIFY(s.navigator.open("notifications", {{"session", QVariant::fromValue(s.session.get())}}));

        QTRY_VERIFY(s.item("notificationRow1") && s.settled());
        QCOMPARE(s.item("notificationHeading")->property("text").toString(), "Непрочитанных: 1");
        QCOMPARE(accessibleName(s.item("notificationRow0")), "Непрочитанное уведомление. Рейтинг обновлён");
        QCOMPARE(accessibleName(s.item("notificationRow1")), "Прочитанное уведомление. Итоги");

        click(s.window, s.item("notificationRow0"));
        // A rating notification leads to the rating hub, above the inbox.
        QTRY_COMPARE(s.navigator.depth(), 3);
        // The destination type is NONE, so the category RATING chose this page. The depth was 2
        // with the inbox on top and is 3 with the hub.
        QTRY_VERIFY(s.item("ratingHubPage"));
        QCOMPARE(s.service.requests(kInbox + "/n1/read").size(), 1);
        // A covered page may be hidden, which makes item() return null, or shown but disabled;
        // either is accepted.
        QVERIFY(!s.item("notificationRow0") || !s.item("notificationRow0")->isEnabled());

        s.navigator.back();
        QTRY_VERIFY(s.settled());
        QTRY_VERIFY(s.item("notificationRow0") && s.item("notificationRow0")->isEnabled());
        // Both items now carry readAt, so the count has gone from 1 to 0 and the heading is a
        // sentence instead of a number.
        QCOMPARE(s.item("notificationHeading")->property("text").toString(), "Вы в курсе всех событий");
        QCOMPARE(accessibleName(s.item("notificationRow0")), "Прочитанное уведомление. Рейтинг обновлён");
    }

    void awardsOpenOnTheirPageAndABillingNoticeIsAllThereIs() {
        Screen s;
        const QJsonArray items{
            QJsonObject{
                {"id", "a"}, {"category", "ACHIEVEMENTS"}, {"destinationType", "NONE"}, {"readAt", "x"}},
            QJsonObject{{"id", "b"}, {"category", "BILLING"}, {"destinationType", "NONE"}, {"readAt", "x"}}};
        s.service.on(kInbox, StubService::Reply::json(200, {{"items", items}}));
        s.service.on("/v1/player/gamification",
                     StubService::Reply::json(200, {{"achievements", QJsonArray()}}));
        QVERIFY(s.show());
        QVERIFY(s.navigator.open("notifications", {{"session", QVariant::fromValue(s.session.get())}}));
        QTRY_VERIFY(s.item("notificationRow1") && s.settled());

        click(s.window, s.item("notificationRow0"));
        QTRY_VERIFY(s.item("awardsPage") && s.settled());
        QCOMPARE(s.navigator.depth(), 3);
        s.navigator.back();
        QTRY_VERIFY(s.settled() && s.item("notificationRow1") && s.item("notificationRow1")->isEnabled());

        click(s.window, s.item("notificationRow1"));
        QQuickItem* notice = nullptr;
        QTRY_VERIFY((notice = s.item("notificationNotice")));
        QCOMPARE(notice->property("text").toString(), "Вся информация об этом событии — в уведомлении.");
        // Still 2, as before the click: the notice appeared on the inbox and no page was pushed.
        QCOMPARE(s.navigator.depth(), 2);
    }

    void aRefusedSwitchKeepsTheServicesValue() {
        Screen s;
        s.service.on(kInbox, StubService::Reply::json(200, {{"items", QJsonArray()}}));
        s.service.on(kPreferences, [](const StubService::Request& request) {
            if (request.method == "PATCH")
                return StubService::Reply::json(503, {{"code", "UNAVAILABLE"}});
            // The position in this array numbers the switches: SECURITY is preferenceSwitch0,
            // mandatory and so on but locked; RATING is preferenceSwitch1, off and free to change.
            return StubService::Reply{200, R"([
                {"category":"SECURITY","channel":"EMAIL","enabled":true,"mandatory":true},
                {"category":"RATING","channel":"PUSH","enabled":false}])"};
        });
        QVERIFY(s.show());
        QVERIFY(s.navigator.open("notifications", {{"session", QVariant::fromValue(s.session.get())}}));
        QTRY_VERIFY(s.item("notificationSettings") && s.settled());
        click(s.window, s.item("notificationSettings"));

        QQuickItem* toggle = nullptr;
        QTRY_VERIFY((toggle = s.item("preferenceSwitch1")) && s.settled());
        QVERIFY(!s.item("preferenceSwitch0")->isEnabled());
        QVERIFY(s.item("preferenceSwitch0")->property("checked").toBool());
        QCOMPARE(accessibleName(toggle), "Рейтинг, На устройство");
        QVERIFY(!toggle->property("checked").toBool());
        QVERIFY(!s.item("preferencesError"));

        click(s.window, toggle);
        // Checked before waiting for the error line: the switch must not show the asked-for value
        // in the meantime.
        QVERIFY(!toggle->property("checked").toBool());
        QQuickItem* error = nullptr;
        QTRY_VERIFY((error = s.item("preferencesError")));
        QCOMPARE(error->property("text").toString(), "Изменение не сохранено. Попробуйте ещё раз.");
        QTRY_VERIFY(toggle->isEnabled());
        QVERIFY(!toggle->property("checked").toBool());
        // One load and one PATCH: the refusal caused neither a retry nor a second load.
        QCOMPARE(s.service.requests(kPreferences).size(), 2);
        // The click did ask for true, so the switch is off because of the refusal and not because
        // the click missed.
        QCOMPARE(s.service.requests(kPreferences).at(1).json().value("enabled"), QJsonValue(true));
    }
};

VELMARISA_GUI_TEST_MAIN(TestNotificationsUi)
#include "test_notifications_ui.moc"
