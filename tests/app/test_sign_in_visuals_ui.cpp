// The mascot's wingbeat and the intro, on the offscreen platform.
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include "gui_test_main.h"
#include "qml_snippet.h"

// Creates the mascot and the intro as QML snippets in one shown window and reads their properties
// to see when they move. The engine, window, blank rig picture and theme object are shared by all
// tests; the birds and intros are local to a test and end with it. The tests switch
// animationsEnabled on the shared theme and expect the snippets to follow, so cleanup has to put
// it back.
class TestSignInVisualsUi : public QObject {
    Q_OBJECT

    QQmlEngine m_engine;
    QQuickWindow m_window;
    QTemporaryDir m_dir;
    QString m_rig;

    QQuickItem* create(const QByteArray& body) { return createSnippet(m_engine, m_window, body); }

    QObject* theme() {
        // QML hands the theme out as a property of a small Item, made on the first call and kept
        // for later ones.
        if (!m_themeHolder)
            m_themeHolder.reset(create("Item { property QtObject theme: ArenaTheme }"));
        return m_themeHolder->property("theme").value<QObject*>();
    }
    // Members are destroyed in reverse order, so the holder goes before the window and engine it
    // was created with.
    std::unique_ptr<QQuickItem> m_themeHolder;

private Q_SLOTS:
    void initTestCase() {
        // The import path has to be known before the first snippet is created, and theme() creates
        // one too.
        m_engine.addImportPath(QStringLiteral(VELMARISA_QML_DIR));
        // A three-cell rig: body, far wing, near wing.
        QImage rig(300, 100, QImage::Format_ARGB32);
        // A new QImage holds uninitialised pixels, so it is filled before it is saved.
        rig.fill(Qt::transparent);
        m_rig = m_dir.filePath("rig.png");
        QVERIFY(rig.save(m_rig));
        m_window.resize(800, 600);
        m_window.show();
        // The wingbeat depends on the window being seen, so no test may start before it is
        // exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    // Qt Test calls this after each test and each data row, failed ones included. Without it a
    // test that turned animations off would leave the next bird still.
    void cleanup() { theme()->setProperty("animationsEnabled", true); }

    // Qt Test runs only slots without parameters, so this helper may stand among the tests.
    QQuickItem* createBird(Qt::ApplicationState state) {
        // The state goes into the QML as its number, so ApplicationActive becomes
        // "applicationState: 4".
        return create("AuthOrvelImage { rigSource: \"" + m_rig.toUtf8() +
                      "\"; applicationState: " + QByteArray::number(int(state)) + " }");
    }

    void wingbeatRunsOnlyWhileSeen() {
        // The state is fixed to active, so whether the test window has the focus plays no part
        // here.
        std::unique_ptr<QQuickItem> bird(createBird(Qt::ApplicationActive));
        QVERIFY(bird);
        QTRY_VERIFY(bird->property("wingbeatRunning").toBool());
        QVERIFY(!bird->property("fallback").toBool());

        // Window state changes arrive as events, so these checks poll; the property changes
        // further down must take effect within setProperty itself.
        m_window.showMinimized();
        QTRY_VERIFY(!bird->property("wingbeatRunning").toBool());
        m_window.showNormal();
        QTRY_VERIFY(bird->property("wingbeatRunning").toBool());

        bird->setProperty("flapping", false);
        QVERIFY(!bird->property("wingbeatRunning").toBool());
        // Each switch is turned back on before the next one goes off, so a stop can have only one
        // cause.
        bird->setProperty("flapping", true);
        bird->setVisible(false);
        QVERIFY(!bird->property("wingbeatRunning").toBool());
        bird->setVisible(true);
        theme()->setProperty("animationsEnabled", false);
        QVERIFY(!bird->property("wingbeatRunning").toBool());
    }

    // Only the active application counts as the foreground; an inactive window is in the background.
    void wingbeatFollowsTheLifecycle_data() {
        QTest::addColumn<Qt::ApplicationState>("state");
        QTest::addColumn<bool>("beats");
        QTest::newRow("active") << Qt::ApplicationActive << true;
        QTest::newRow("inactive") << Qt::ApplicationInactive << false;
        QTest::newRow("hidden") << Qt::ApplicationHidden << false;
        QTest::newRow("suspended") << Qt::ApplicationSuspended << false;
    }
    void wingbeatFollowsTheLifecycle() {
        QFETCH(Qt::ApplicationState, state);
        QFETCH(bool, beats);
        std::unique_ptr<QQuickItem> bird(createBird(state));
        QVERIFY(bird);
        // Not polled: the rig has to be ready as soon as the bird is created.
        QVERIFY(bird->property("isReady").toBool());
        QCOMPARE(bird->property("wingbeatRunning").toBool(), beats);

        // Coming back to the foreground starts the wings; leaving it stops them again.
        bird->setProperty("applicationState", int(Qt::ApplicationActive));
        QVERIFY(bird->property("wingbeatRunning").toBool());
        // For the "active" row this changes nothing and the wings go on; for the other three it is
        // a real step into the background.
        bird->setProperty("applicationState", int(state));
        QCOMPARE(bird->property("wingbeatRunning").toBool(), beats);
    }

    // Left alone, the mascot takes the application's own state, and the offscreen platform reports an
    // application whose window has the focus as active.
    void wingbeatTakesTheApplicationsState() {
        std::unique_ptr<QQuickItem> bird(create("AuthOrvelImage { rigSource: \"" + m_rig.toUtf8() + "\" }"));
        QVERIFY(bird);
        m_window.requestActivate();
        QTRY_COMPARE(QGuiApplication::applicationState(), Qt::ApplicationActive);
        // No polling here: once the application is active, the bird's own property must already
        // agree.
        QCOMPARE(bird->property("applicationState").toInt(), int(Qt::ApplicationActive));
        QTRY_VERIFY(bird->property("wingbeatRunning").toBool());
    }

    void missingRigShowsTheStillPictureAndStillReportsReady() {
        std::unique_ptr<QQuickItem> bird(create("AuthOrvelImage { rigSource: \"/nonexistent/rig.png\" }"));
        QVERIFY(bird);
        // Ready and fallback hold together: a missing rig must not leave the bird waiting to be
        // ready.
        QVERIFY(bird->property("isReady").toBool());
        QVERIFY(bird->property("fallback").toBool());
        QVERIFY(!bird->property("wingbeatRunning").toBool());
    }

    void introRunsItsTimelineOrIsSkipped() {
        // The snippet counts its done signals in finished, which lets the test tell no signal, one
        // signal and a repeated one apart.
        std::unique_ptr<QQuickItem> intro(
            create("AuthIntro { width: 800; height: 600; property int finished: 0; "
                   "onDone: finished++ }"));
        QVERIFY(intro);
        QTRY_VERIFY(intro->property("t").toReal() > 0);
        // The timeline has just left 0, so done must not have come yet.
        QCOMPARE(intro->property("finished").toInt(), 0);

        // Animations go off before the second intro is created, so it never starts its timeline:
        // done comes once while t is still 0.
        theme()->setProperty("animationsEnabled", false);
        std::unique_ptr<QQuickItem> still(
            create("AuthIntro { width: 800; height: 600; property int finished: 0; "
                   "onDone: finished++ }"));
        QTRY_COMPARE(still->property("finished").toInt(), 1);
        QCOMPARE(still->property("t").toReal(), 0.0);
    }
};

// The class has Q_OBJECT and lives in a .cpp file, so its generated moc code is included at the
// end.
VELMARISA_GUI_TEST_MAIN(TestSignInVisualsUi)
#include "test_sign_in_visuals_ui.moc"
