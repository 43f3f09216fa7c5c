// The spectator screen on screen: opened from the detail page's watch button, it shows the running game
// as the spectator stream tells it.
#include "demo_questions.h"
#include "detail_page_host.h"
#include "dev_service.h"
#include "dev_sign_in.h"
#include "gui_test_main.h"
#include "network/access_token_provider.h"
#include "scripted_token_provider.h"
#include "test_config.h"
#include "test_session.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace velmarisa;

namespace {
// Finds hidden items too, so a check for "not visible" gets an item to ask.
QQuickItem* findByName(QQuickItem* root, const QString& name) {
    return root->findChild<QQuickItem*>(name);
}

// A missing item gives an empty string instead of a null dereference, so QTRY_COMPARE can poll for
// text in items that don't exist yet.
QString textOf(QQuickItem* root, const QString& name) {
    QQuickItem* item = findByName(root, name);
    return item ? item->property("text").toString() : QString();
}
} // namespace

// Runs against a real service on a local port, with a signed-in session made once for the class.
// The test adds a tournament, opens its game, goes through the detail page to the spectator screen
// and compares what is shown there with the data it put in.
class TestBroadcastScreenUi : public QObject {
    Q_OBJECT

    devservice::DevService m_service;
    // Declared before m_session, which is built from it, so it is destroyed after the session.
    ScriptedTokenProvider m_tokens;
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<SessionContext> m_session;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_service.listen(0) != 0);
        DevHttp http(m_service.baseUrl());
        // The token comes from a sign-in over HTTP, so the service must already be listening. An
        // empty token means the sign-in failed, and the session would be useless.
        m_tokens.token = devAccessToken(http);
        QVERIFY(!m_tokens.token.isEmpty());
        m_session = testSession(m_service.port(), m_tokens);
        m_engine.addImportPath(QStringLiteral(VELMARISA_QML_DIR));
        m_window.resize(1100, 900);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    void watchARunningGameFromTheDetailPage() {
        // The service's own clock, so the times below are relative to what the service takes as
        // now.
        const QDateTime now = m_service.clock().now();
        devservice::Tournament tournament;
        tournament.id = QStringLiteral("trn-ui-watch");
        tournament.title = QStringLiteral("Турнир для зрителей");
        // The start is two minutes away and registration closes in one, having opened an hour ago.
        // The test doesn't wait for any of this: openTournamentGame() below opens the game
        // directly.
        tournament.startAt = now.addSecs(120);
        tournament.registrationOpensAt = now.addSecs(-3600);
        tournament.registrationClosesAt = now.addSecs(60);
        tournament.spectatorsAllowed = true;
        // These two are the players expected later in the list of leaders.
        tournament.bots = {{"Бот Аркадий", {}}, {"Бот Вера", {}}};
        m_service.tournaments().add(tournament);
        QVERIFY(m_service.openTournamentGame(tournament.id));

        // Declared before the page that uses it, so the page is destroyed first.
        Navigator navigator;
        const std::unique_ptr<QQuickItem> root =
            openDetailPage(m_engine, m_window, navigator, m_session.get(), tournament.id);
        QVERIFY(root);

        QQuickItem* watch = nullptr;
        // The assignment inside the condition repeats the search on each poll, as the button may
        // appear only once the page has its data. On success watch points at the visible button.
        QTRY_VERIFY((watch = findByName(root.get(), "spectatorButton")) && watch->isVisible());
        // Emits the signal directly, so the button's position on the page doesn't matter.
        QVERIFY(QMetaObject::invokeMethod(watch, "clicked"));
        QQuickItem* stack = root.get();
        // The page opens others on a stack, so the current item changing its name shows that the
        // spectator screen is now on top.
        QTRY_COMPARE(stack->property("currentItem").value<QQuickItem*>()->objectName(),
                     QStringLiteral("spectatorScreen"));
        QQuickItem* screen = stack->property("currentItem").value<QQuickItem*>();

        // The connection and the phase are polled because they depend on the stream. Once both
        // have arrived, the remaining values are compared without waiting.
        QTRY_COMPARE(textOf(screen, "connectionText"), QStringLiteral("Синхронизировано"));
        QTRY_COMPARE(textOf(screen, "phaseLabel"), QStringLiteral("ИДЁТ ВОПРОС"));
        QCOMPARE(textOf(screen, "broadcastTitle"), QStringLiteral("Трансляция турнира"));
        // The game has just been opened, so the first demo question is the one on screen.
        QCOMPARE(textOf(screen, "questionText"), devservice::demoQuestions().at(0).text);
        QVERIFY(!findByName(screen, "waitingStage")->isVisible());
        QVERIFY(findByName(screen, "leadersTitle")->isVisible());
        // Just the two bots: the account that is watching doesn't appear among the players.
        QCOMPARE(findByName(screen, "leaders")->property("count").toInt(), 2);
        QVERIFY(!findByName(screen, "resultCard")->isVisible());
        QQuickItem* content = findByName(screen, "spectatorContent");
        // A screen reader gets a fixed name for the whole content, with the current phase in its
        // description.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(content);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Режим зрителя, только просмотр"));
        QVERIFY(accessible->text(QAccessible::Description).contains(QStringLiteral("ИДЁТ ВОПРОС")));
    }
};

VELMARISA_GUI_TEST_MAIN(TestBroadcastScreenUi)
#include "test_broadcast_screen_ui.moc"
