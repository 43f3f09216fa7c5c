// The home bell's count: the unread notifications of the inbox's first page, loaded when the section is
// shown and when the inbox opened from the bell closes; nothing when it cannot be loaded.
#include "features/notifications/notification_unread_count.h"
#include "navigation/navigator.h"
#include "scripted_token_provider.h"
#include "stub_service.h"
#include "test_session.h"

#include <QSignalSpy>
#include <QtTest>

using namespace velmarisa;

namespace {

// Checks the unread count on the home bell against a stub inbox whose answer each test replaces as
// it goes. A load happens once the section is both started and shown, on a direct load(), and when
// the navigator goes back from the inbox. The tests compare the count, its spoken name and the
// number of requests, the last to prove that nothing was loaded too early or twice.
const QString kInbox = QStringLiteral("/v1/player/notifications");

struct Fixture {
    StubService service;
    ScriptedTokenProvider tokens;
    // Built from the service's port and the tokens, so it must be declared after both and before
    // the count that uses it.
    std::unique_ptr<SessionContext> session = testSession(service.port(), tokens);
    Navigator navigator;
    NotificationUnreadCount unread;

    Fixture() {
        navigator.addRoute(QStringLiteral("notifications"), QUrl(QStringLiteral("qrc:/inbox.qml")));
        unread.setSession(session.get());
        unread.setNavigator(&navigator);
    }
};

} // namespace

class TestNotificationUnreadCount : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void countsTheUnreadOnes_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("name");

        // A missing readAt and a null one both mean unread, so ids 1 and 3 count and id 2 does
        // not.
        QTest::newRow("two unread of three")
            << 200 << QByteArray(R"({"items":[{"id":"1"},{"id":"2","readAt":"x"},{"id":"3","readAt":null}]})")
            << 2 << "Уведомления, непрочитанных: 2";
        QTest::newRow("all read") << 200 << QByteArray(R"({"items":[{"id":"1","readAt":"x"}]})") << 0
                                  << "Уведомления";
        // One item is listed, but the service's total of 25 takes precedence over counting the
        // page.
        QTest::newRow("the service's count covers later pages")
            << 200 << QByteArray(R"({"items":[{"id":"1"}],"unreadCount":25,"nextCursor":"c"})") << 25
            << "Уведомления, непрочитанных: 25";
        // A negative total is ignored and the two unread items are counted instead; the next row
        // does the same for a total sent as text.
        QTest::newRow("a count that is no count")
            << 200 << QByteArray(R"({"items":[{"id":"1"},{"id":"2"}],"unreadCount":-3})") << 2
            << "Уведомления, непрочитанных: 2";
        QTest::newRow("a count as text") << 200 << QByteArray(R"({"items":[{"id":"1"}],"unreadCount":"9"})")
                                         << 1 << "Уведомления, непрочитанных: 1";
        QTest::newRow("refused") << 500 << QByteArray(R"({"items":[{"id":"1"}]})") << 0 << "Уведомления";
        QTest::newRow("not an object") << 200 << QByteArray(R"([{"id":"1"}])") << 0 << "Уведомления";
    }
    void countsTheUnreadOnes() {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(int, count);
        QFETCH(QString, name);

        Fixture f;
        // Starting from a count of 1 shows that a failed load resets the count to 0, not merely
        // that it was never set.
        f.service.on(kInbox, StubService::Reply{200, R"({"items":[{"id":"0"}]})"});
        f.unread.setShown(true);
        f.unread.start();
        QTRY_COMPARE(f.unread.count(), 1);

        f.service.on(kInbox, StubService::Reply{status, answer});
        f.unread.load();
        QTRY_COMPARE(f.service.requests().size(), 2);
        QTRY_COMPARE(f.unread.count(), count);
        QCOMPARE(f.unread.accessibleName(), name);
    }

    void loadsWhenShownAndWhenTheInboxCloses() {
        Fixture f;
        f.service.on(kInbox, StubService::Reply{200, R"({"items":[{"id":"1"},{"id":"2"}]})"});
        f.unread.start();
        // Gives a wrongly sent request time to arrive before the test claims there was none.
        QTest::qWait(20);
        QVERIFY(f.service.requests().isEmpty());

        f.unread.setShown(true);
        QTRY_COMPARE(f.unread.count(), 2);

        QSignalSpy pushes(&f.navigator, &Navigator::pushRequested);
        f.unread.openInbox();
        QCOMPARE(pushes.size(), 1);
        QCOMPARE(pushes.first().at(1).toMap().value("session").value<QObject*>(), f.session.get());
        f.service.on(kInbox, StubService::Reply{200, R"({"items":[{"id":"1","readAt":"x"},{"id":"2"}]})"});
        QTest::qWait(20);
        // Still the first load alone: opening the inbox does not refresh the count, though the
        // service's answer has already changed.
        QCOMPARE(f.service.requests().size(), 1);

        // Going back closes the inbox, and that alone must trigger the second load, which finds
        // one of the two items read.
        f.navigator.back();
        QTRY_COMPARE(f.unread.count(), 1);
        QCOMPARE(f.service.requests().size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestNotificationUnreadCount)
#include "test_notification_unread_count.moc"
