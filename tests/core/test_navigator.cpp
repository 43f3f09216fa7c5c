// The navigator: routes by name, the depth it keeps, what it asks its view to do, and what it logs.
#include "diagnostics_capture.h"

#include "config/app_config.h"
#include "navigation/navigator.h"

#include <QSignalSpy>
#include <QtTest>

using namespace velmarisa;

// Each test builds a Navigator of its own, so routes and depth never carry over from one test to
// the next. Signal spies take the place of the view: the navigator only asks for a push, a replace
// or a pop, and the tests read those requests back.
class TestNavigator : public QObject {
    Q_OBJECT

    static QUrl lobbyPage() { return QUrl(QStringLiteral("qrc:/pages/LobbyPage.qml")); }

private Q_SLOTS:
    // The diagnostics settings are static, so one call here serves every test below. It names
    // development because that environment writes events; under the test environment the log
    // checks would find nothing.
    void initTestCase() {
        QaDiagnostics::configure(AppConfig(QUrl("http://127.0.0.1:1"), QUrl("ws://127.0.0.1:1/v1/realtime"),
                                           AppEnvironment::development));
    }

    void opensAndReplacesByRouteName() {
        DiagnosticsCapture capture;
        Navigator navigator;
        navigator.addRoute(QStringLiteral("lobby"), lobbyPage());
        QSignalSpy pushes(&navigator, &Navigator::pushRequested);
        QSignalSpy replacements(&navigator, &Navigator::replaceRequested);

        QVERIFY(navigator.open(QStringLiteral("lobby"), {{"tournamentId", "t-1"}}));
        // Depth counts the first page, which is there before anything is opened, so one open takes
        // it from 1 to 2.
        QCOMPARE(navigator.depth(), 2);
        QCOMPARE(pushes.count(), 1);
        // The push request carries the page's URL as argument 0 and the page's properties as
        // argument 1.
        QCOMPARE(pushes.first().at(0).toUrl(), lobbyPage());
        const QVariantMap pushed = pushes.first().at(1).toMap();
        QCOMPARE(pushed.value("tournamentId").toString(), QStringLiteral("t-1"));
        // Every page is handed the navigator it stands on.
        QCOMPARE(pushed.value("navigator").value<QObject*>(), &navigator);

        // Replacing swaps the top page, so a request goes out but the depth stays at 2.
        QVERIFY(navigator.replace(QStringLiteral("lobby"), {}));
        QCOMPARE(navigator.depth(), 2);
        QCOMPARE(replacements.count(), 1);

        const QList<QJsonObject> pushEvents = capture.events(QStringLiteral("navigation.push"));
        const QList<QJsonObject> replaceEvents = capture.events(QStringLiteral("navigation.replace"));
        QCOMPARE(pushEvents.size(), 1);
        // The log carries the route's name, not the URL of its page.
        QCOMPARE(pushEvents.first().value("route").toString(), QStringLiteral("lobby"));
        QCOMPARE(replaceEvents.size(), 1);
        QCOMPARE(replaceEvents.first().value("route").toString(), QStringLiteral("lobby"));
    }

    void anUnknownRouteChangesNothing() {
        DiagnosticsCapture capture;
        Navigator navigator;
        QSignalSpy pushes(&navigator, &Navigator::pushRequested);
        QSignalSpy replacements(&navigator, &Navigator::replaceRequested);
        // An ignored message covers one occurrence and fails the test if it never comes, so each
        // refused call needs its own line, set before the call.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No page for the route"));
        QVERIFY(!navigator.open(QStringLiteral("nowhere")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No page for the route"));
        QVERIFY(!navigator.replace(QStringLiteral("nowhere")));
        QCOMPARE(navigator.depth(), 1);
        QCOMPARE(pushes.count(), 0);
        QCOMPARE(replacements.count(), 0);
        QVERIFY(capture.events(QStringLiteral("navigation.push")).isEmpty());
    }

    // `opened` counts pages put on top of the first. Three opened gives depth 4, and going to the
    // first page brings it to 1 with a single pop request, not three.
    void goingBackNeverPassesTheFirstPage_data() {
        QTest::addColumn<int>("opened");
        QTest::addColumn<bool>("toFirst");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("pops");
        QTest::newRow("back from two pages") << 2 << false << 2 << 1;
        QTest::newRow("back on the first page") << 0 << false << 1 << 0;
        QTest::newRow("to the first from three") << 3 << true << 1 << 1;
        QTest::newRow("to the first on the first") << 0 << true << 1 << 0;
    }
    void goingBackNeverPassesTheFirstPage() {
        QFETCH(int, opened);
        QFETCH(bool, toFirst);
        QFETCH(int, depth);
        QFETCH(int, pops);
        Navigator navigator;
        navigator.addRoute(QStringLiteral("lobby"), lobbyPage());
        for (int i = 0; i < opened; ++i)
            navigator.open(QStringLiteral("lobby"));
        QSignalSpy popped(&navigator, &Navigator::popRequested);
        if (toFirst)
            navigator.backToFirst();
        else
            navigator.back();
        QCOMPARE(navigator.depth(), depth);
        QCOMPARE(popped.count(), pops);
        // The signal's flag tells the view whether to drop one page or all above the first. The
        // guard matters: with no pop recorded there is no first entry to read.
        if (pops)
            QCOMPARE(popped.first().first().toBool(), toFirst);
    }
};

QTEST_GUILESS_MAIN(TestNavigator)
#include "test_navigator.moc"
