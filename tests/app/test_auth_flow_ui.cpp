// The sign-in page as a person uses it: typing into the form, Tab and Enter, against the devservice.
#include "await_task.h"
#include "gui_test_main.h"
#include "test_config.h"

#include "demo_accounts.h"
#include "dev_service.h"

#include "features/auth/auth_flow.h"
#include "storage/memory_storage.h"

#include <QAccessible>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace velmarisa;

namespace {

const QString kDemo = QString::fromLatin1(devservice::demo::kPlayerEmail);
const QString kPassword = QString::fromLatin1(devservice::demo::kPassword);

// A window with the flow's page on the backdrop; the signed-in page is a bare backdrop named as a marker
// instead of the shell.
constexpr char kHost[] = R"(
import QtQuick
import QtQuick.Window
import Velmarisa.Auth
import Velmarisa.Design

Window {
    id: host
    required property AuthFlow flow
    width: 1000
    height: 800
    visible: true
    K4Background {
        anchors.fill: parent
        AuthFlowPage {
            anchors.fill: parent
            focus: true
            flow: host.flow
            shell: K4PageSource {
                url: "qrc:/Velmarisa/Design/K4Background.qml"
                properties: ({ objectName: "signedInShell" })
            }
        }
    }
}
)";

// Searches the visual tree depth first. A hidden item with the right name isn't returned, though
// its children are still searched. The result is null when nothing visible matches, so a null here
// means "not on the screen", and the tests use it that way.
QQuickItem* find(QQuickItem* root, const QString& name) {
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name && child->isVisible())
            return child;
        if (QQuickItem* found = find(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

// Each test function gets its own service, controller, flow and window from init(), and cleanup()
// takes them down again, so a sign-in in one test can't leak into the next. The input helpers send
// real mouse and key events to the window, and the checks read the QML items back by object name.
class TestAuthFlowUi : public QObject {
    Q_OBJECT

    std::unique_ptr<devservice::DevService> m_service;
    std::unique_ptr<AuthController> m_controller;
    std::unique_ptr<AuthFlow> m_flow;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // The engine's root object, owned by m_engine: valid only from init() until cleanup() resets
    // the engine.
    QQuickWindow* m_window = nullptr;

    // Looks the item up afresh on every call, so QTRY_VERIFY can poll for one that appears later.
    QQuickItem* item(const QString& name) { return find(m_window->contentItem(), name); }

    // Clicks the centre of the item, translated from its own coordinates to the window coordinates
    // QTest expects. The target must not be null.
    void click(QQuickItem* target) {
        QTest::mouseClick(m_window, Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }

    // QTest types into windows one ASCII key at a time; the addresses and passwords here are ASCII.
    void type(const QString& text) {
        // Keys go to the window, which hands them to the item with active focus, so the field must
        // be focused before this runs.
        for (const QChar c : text)
            QTest::keyClick(m_window, c.toLatin1());
    }

    // Types the address, moves on with Tab, types the password.
    void fillForm(const QString& email, const QString& password) {
        // A failing QTRY_VERIFY returns from this helper only, not from the test. Callers
        // therefore check QTest::currentTestFailed() before going on.
        QTRY_VERIFY(item("emailField"));
        click(item("emailField"));
        QTRY_VERIFY(item("emailField")->hasActiveFocus());
        type(email);
        // Also proves the tab order: the password field has to be the next stop after the address.
        QTest::keyClick(m_window, Qt::Key_Tab);
        QTRY_VERIFY(item("passwordField")->hasActiveFocus());
        type(password);
    }

private Q_SLOTS:
    void init() {
        m_service = std::make_unique<devservice::DevService>();
        // Must come first: the port is read below to build the controller's configuration, and
        // zero means the service didn't start.
        QVERIFY(m_service->listen() != 0);
        // The session store sits on a new MemoryStorage for each test, so nothing saved earlier
        // can sign the user in.
        m_controller = std::make_unique<AuthController>(AuthApi(localConfig(m_service->port()), testHttp()),
                                                        SecureSessionStore(std::make_shared<MemoryStorage>()),
                                                        GoogleDesktopSettings{});
        m_flow = std::make_unique<AuthFlow>(m_controller.get());
        m_flow->setReducedMotion(true);
        m_engine = std::make_unique<QQmlApplicationEngine>();
        // The import path and the initial properties both have to be set before loadData(). The
        // host's Velmarisa imports are resolved during the load, and its required flow property
        // must have a value when the window is created.
        m_engine->addImportPath(QStringLiteral(VELMARISA_QML_DIR));
        m_engine->setInitialProperties({{QStringLiteral("flow"), QVariant::fromValue(m_flow.get())}});
        m_engine->loadData(kHost);
        // A QML error leaves the list of root objects empty, so this catches a host that failed to
        // load.
        QCOMPARE(m_engine->rootObjects().size(), 1);
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().constFirst());
        QVERIFY(m_window);
        // Items get active focus only in an active window, and fillForm() waits for exactly that.
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }
    void cleanup() {
        // Taken down in the reverse order of init(): the page uses the flow, the flow was given a
        // raw pointer to the controller, and the controller was set up for the service's port.
        m_engine.reset();
        m_flow.reset();
        m_controller.reset();
        m_service.reset();
    }

    void wrongPasswordShowsTheMessageWithThePasswordCleared() {
        fillForm(kDemo, QStringLiteral("Not-The-Password-1"));
        if (QTest::currentTestFailed())
            return;
        // Shows the password really was in the field, so the empty field checked later means it
        // was cleared, not that the typing went astray.
        QCOMPARE(item("passwordField")->property("text").toString(), QStringLiteral("Not-The-Password-1"));
        click(item("submitButton"));

        QTRY_VERIFY(item("authError"));
        QCOMPARE(
            item("authError")->property("text").toString(),
            QStringLiteral("Не удалось войти. Проверьте почту и пароль или воспользуйтесь восстановлением "
                           "пароля."));
        QCOMPARE(item("passwordField")->property("text").toString(), QString());
        // Only the password is cleared; the address stays for the next attempt.
        QCOMPARE(item("emailField")->property("text").toString(), kDemo);
        // The button is back in its resting state, ready for another try.
        QVERIFY(item("submitButton")->isEnabled());
        QCOMPARE(item("submitButton")->property("label").toString(), QStringLiteral("Войти"));
        // The fields are named for assistive technologies by what they are, never by their content.
        for (const auto& [field, name] :
             {std::pair{"emailField", "Электронная почта"}, std::pair{"passwordField", "Пароль"}}) {
            // The address field still holds the typed address at this point, so an exact match
            // with the label shows the content isn't part of the name.
            QAccessibleInterface* accessible =
                QAccessible::queryAccessibleInterface(item(QString::fromLatin1(field)));
            QVERIFY(accessible);
            QCOMPARE(accessible->text(QAccessible::Name), QString::fromUtf8(name));
        }
    }

    void demoAccountSignsInWithEnter() {
        fillForm(kDemo, kPassword);
        if (QTest::currentTestFailed())
            return;
        // The password field still has focus after fillForm(), so Enter is pressed there and the
        // button is never clicked.
        QTest::keyClick(m_window, Qt::Key_Return);
        // The name comes from the shell source in kHost, so finding it means the page has moved on
        // to its signed-in content.
        QTRY_VERIFY(item("signedInShell"));
        QCOMPARE(m_controller->status(), AuthStatus::signedIn);
        QVERIFY(!item("authFormCard"));
    }
};

VELMARISA_GUI_TEST_MAIN(TestAuthFlowUi)
#include "test_auth_flow_ui.moc"
