// The home section on screen against the local service: its cards, and a news item that opens on its own
// page and is shared from there.
#include "await_task.h"
#include "demo_accounts.h"
#include "dev_service.h"
#include "features/auth/auth_controller.h"
#include "gui_test_main.h"
#include "navigation/navigator.h"
#include "screen_routes.h"
#include "session/session_context.h"
#include "storage/memory_storage.h"
#include "test_config.h"
#include "velmarisa_modules.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace velmarisa;

namespace {

// Every item of that name in the visual tree, in tree order.
void collect(QQuickItem* root, const QString& name, QList<QQuickItem*>& found) {
    // The walk is depth first and a match is added before its own children are searched, so a
    // parent comes before what it contains. The root itself is not tested. It follows childItems
    // rather than QObject children because items made by repeaters and views hang in the visual
    // tree.
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name)
            found.append(child);
        collect(child, name, found);
    }
}

// Hidden items count as well, so finding an item says nothing about what the player sees and
// callers ask isVisible themselves. Null means that no descendant has the name.
QQuickItem* find(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> found;
    collect(root, name, found);
    return found.isEmpty() ? nullptr : found.first();
}

// The item that a screen reader knows by this name.
QQuickItem* accessibleNamed(QQuickItem* root, const QString& name) {
    for (QQuickItem* child : root->childItems()) {
        // isVisible is false for an item whose parent is hidden, so nothing inside a hidden branch
        // can match although the search still walks through it.
        if (child->isVisible()) {
            // Items that expose nothing to assistive technology give no interface and are passed
            // over, but their children are still searched.
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(child);
            if (accessible && accessible->text(QAccessible::Name) == name)
                return child;
        }
        if (QQuickItem* found = accessibleNamed(child, name))
            return found;
    }
    return nullptr;
}

// Presses the item as assistive technology does.
bool press(QQuickItem* item) {
    // True means that the press was handed over, not that it had an effect; the caller has to
    // check the outcome. An item without actions gives false.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
    if (!accessible || !accessible->actionInterface())
        return false;
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

} // namespace

// One signed-in session serves the test: initTestCase starts the service, signs the demo player in
// and shows the window, and the test slot then builds the section in that window. QtTest runs
// initTestCase first, and the slot relies on what it leaves in the members.
class TestHomeUi : public QObject {
    Q_OBJECT

    devservice::DevService m_service;
    // Declared before the session built on it, so that reverse destruction ends the session first.
    // The same order keeps the engine alive until the window is gone.
    std::unique_ptr<AuthController> m_controller;
    std::unique_ptr<SessionContext> m_session;
    Navigator m_navigator;
    QQmlEngine m_engine;
    QQuickWindow m_window;

private Q_SLOTS:
    void initTestCase() {
        // Port 0 lets the system pick a free port, so runs side by side do not collide. The real
        // number is known once listen returns, which is why the configurations below are made
        // after it.
        QVERIFY(m_service.listen(0) != 0);
        m_controller = std::make_unique<AuthController>(AuthApi(localConfig(m_service.port()), testHttp()),
                                                        SecureSessionStore(std::make_shared<MemoryStorage>()),
                                                        GoogleDesktopSettings{});
        // Waits for the sign-in to finish; without this the status check on the next line would
        // run while the request is still on its way.
        testing::awaitTask(m_controller->login(QString::fromLatin1(devservice::demo::kPlayerEmail),
                                               QString::fromLatin1(devservice::demo::kPassword)));
        QCOMPARE(m_controller->status(), AuthStatus::signedIn);
        m_session = std::make_unique<SessionContext>(localConfig(m_service.port()), testHttp(), *m_controller,
                                                     std::make_shared<MemoryStorage>());
        // The routes have to be registered before the news card is pressed, because its page is
        // opened through this navigator.
        addScreenRoutes(m_navigator);
        m_engine.addImportPath(QStringLiteral(VELMARISA_QML_DIR));
        m_window.resize(900, 2400);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    void showsItsCardsAndOpensAndSharesANewsItem() {
        QQmlComponent component(&m_engine);
        component.setData(QByteArray("import QtQuick\n") + kVelmarisaImports +
                              "NavigatorView {\n"
                              "  id: view\n"
                              "  property SessionContext homeSession\n"
                              "  initialItem: K4Home { session: view.homeSession; navigator: view.navigator; "
                              "shown: true }\n"
                              "}\n",
                          QUrl("qrc:/test/Home.qml"));
        // Initial properties are set before creation completes, so K4Home finds its session and
        // navigator from the start. The unique_ptr owns the view and destroys it at the end of the
        // slot, before the navigator, engine and window members.
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{"navigator", QVariant::fromValue(&m_navigator)},
                                                   {"homeSession", QVariant::fromValue(m_session.get())}})));
        QVERIFY2(root, qPrintable(component.errorString()));
        // This sets the visual parent and leaves ownership with the unique_ptr. Until it is done
        // the view belongs to no window and cannot be shown.
        root->setParentItem(m_window.contentItem());
        root->setSize(m_window.size());

        QQuickItem* content = nullptr;
        // The assignment sits inside the polled condition, so the lookup is repeated on each try
        // and content holds the item that finally passed.
        QTRY_VERIFY((content = find(root.get(), QStringLiteral("homeContent"))) && content->isVisible());
        QVERIFY(find(content, QStringLiteral("homeGreeting"))
                    ->property("text")
                    .toString()
                    .startsWith("Привет, "));
        QVERIFY(find(content, QStringLiteral("homeHero"))->isVisible());
        // The offer is expected to exist and be hidden, since find returns hidden items too.
        QVERIFY(!find(content, QStringLiteral("resumeOffer"))->isVisible());
        QVERIFY(find(content, QStringLiteral("practiceEntry"))->isVisible());
        // The demo world always has tournaments ahead: three cards, no empty note.
        QList<QQuickItem*> cards;
        // The list is emptied on each try because collect appends. Without that, two cards on one
        // try and three on the next would add up to five, and the count would never be three.
        QTRY_VERIFY((cards.clear(), collect(content, QStringLiteral("homeTournamentCard"), cards),
                     cards.size() == 3));
        QVERIFY(!find(content, QStringLiteral("noUpcoming"))->isVisible());
        QVERIFY(!find(content, QStringLiteral("newsRetry"))->isVisible());

        // The two newest items of the service, each one button for a screen reader.
        const QString title = QStringLiteral("Зимний кубок Велмарисы: регистрация открыта");
        QQuickItem* newsCard = nullptr;
        QTRY_VERIFY((newsCard = accessibleNamed(content, title)));
        QVERIFY(accessibleNamed(content, QStringLiteral("Тысяча новых вопросов по истории")));
        // An older item has to stay out of the section. This is asked after both newer ones have
        // appeared, so an unfinished load cannot make it pass.
        QVERIFY(!accessibleNamed(content, QStringLiteral("Семейные аккаунты: играйте вместе с детьми")));

        QVERIFY(press(newsCard));
        QQuickItem* page = nullptr;
        // The search starts at the view, not at content, because the page is a separate entry of
        // the navigator's stack.
        QTRY_VERIFY((page = find(root.get(), QStringLiteral("newsDetailPage"))));
        // Two entries: the section below and the news page on top of it.
        QCOMPARE(m_navigator.depth(), 2);
        QTRY_COMPARE(find(page, QStringLiteral("newsTitle"))->property("text").toString(), title);
        QVERIFY(!find(page, QStringLiteral("newsDate"))->property("text").toString().isEmpty());
        const QString excerpt = find(page, QStringLiteral("newsExcerpt"))->property("text").toString();
        QCOMPARE(excerpt,
                 QStringLiteral("Пять отборочных туров, финал в прямом эфире и призы для каждой лиги."));

        // Text left over from earlier would otherwise be able to satisfy the comparison after
        // sharing.
        QGuiApplication::clipboard()->clear();
        QQuickItem* share = accessibleNamed(page, QStringLiteral("Поделиться"));
        QVERIFY(share);
        QVERIFY(press(share));
        // The shared text is the title, an empty line and the excerpt exactly as the page shows
        // it.
        QCOMPARE(QGuiApplication::clipboard()->text(), title + QStringLiteral("\n\n") + excerpt);
        QQuickItem* notice = find(page, QStringLiteral("newsNotice"));
        QTRY_VERIFY(notice->isVisible());
        QCOMPARE(notice->property("text").toString(), QStringLiteral("Текст скопирован"));

        // Back on the section: reading news does not load it again.
        const qsizetype requestsBefore = m_service.requests().size();
        m_navigator.back();
        QTRY_COMPARE(m_navigator.depth(), 1);
        // The depth may be 1 at once, before a reload would have reached the service. Running the
        // event loop for 100 ms gives such a request time to be counted.
        QTest::qWait(100);
        QCOMPARE(m_service.requests().size(), requestsBefore);
    }
};

VELMARISA_GUI_TEST_MAIN(TestHomeUi)
#include "test_home_ui.moc"
