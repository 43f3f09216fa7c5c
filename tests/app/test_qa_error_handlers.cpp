/*
 * Checks that failures nobody handles end up as diagnostics events: a QML engine warning as
 * "ui.fatal", an exception from a coroutine started with detached() as "ui.platform_fatal". The
 * development configuration set before the tests is replaced by the test one after them. Both
 * tests create their DiagnosticsCapture before they provoke the failure, then read the event's
 * fields from it.
 */
#include "async/detached.h"

#include "diagnostics/qa_diagnostics.h"
#include "diagnostics/qa_error_handlers.h"
#include "diagnostics_capture.h"
#include <QCoro/QCoroTimer>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

#include <stdexcept>

using namespace velmarisa;

namespace {
class SeatTaken : public std::runtime_error {
public:
    SeatTaken() : std::runtime_error("seat taken") {}
};

QCoro::Task<int> failsLater() {
    // Suspends first, so the exception is thrown from the event loop after detached() has
    // returned, when no caller is left to catch it.
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    throw SeatTaken();
}
} // namespace

class TestQaErrorHandlers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QaDiagnostics::configure(AppConfig(QUrl("http://127.0.0.1:1"), QUrl("ws://127.0.0.1:1/v1/realtime"),
                                           AppEnvironment::development));
    }

    void qmlWarningsBecomeFatalEvents() {
        QQmlEngine engine;
        installQaErrorHandlers(&engine);
        DiagnosticsCapture capture;
        QQmlComponent component(&engine);
        component.setData("import QtQml\nQtObject { property int n: undefinedName.value }\n",
                          QUrl("qrc:/Velmarisa/Broken.qml"));
        // Has to be set before create(), which evaluates the binding and so prints the warning.
        // The object is still created, because a failing binding does not stop creation.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ReferenceError"));
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        const auto events = capture.events("ui.fatal");
        QCOMPARE(events.size(), 1);
        QCOMPARE(events[0].value("exceptionType").toString(), QStringLiteral("QQmlError"));
        QCOMPARE(events[0].value("library").toString(), QStringLiteral("qrc:/Velmarisa/Broken.qml"));
        QVERIFY(events[0].value("context").toString().contains("ReferenceError"));
    }

    void anUnawaitedFailureIsReportedNotLost() {
        DiagnosticsCapture capture;
        QTest::ignoreMessage(QtWarningMsg, "Unhandled exception in an asynchronous step: seat taken");
        detached(failsLater());
        QTRY_COMPARE(capture.events("ui.platform_fatal").size(), 1);
        QCOMPARE(capture.events("ui.platform_fatal")[0].value("exceptionType").toString(),
                 QStringLiteral("(anonymous namespace)::SeatTaken"));
    }

    void cleanupTestCase() {
        QaDiagnostics::configure(AppConfig(QUrl("http://127.0.0.1:1"), QUrl("ws://127.0.0.1:1/v1/realtime"),
                                           AppEnvironment::test));
    }
};

QTEST_GUILESS_MAIN(TestQaErrorHandlers)
#include "test_qa_error_handlers.moc"
