// The detail page on screen: a player enrols with one click and lands in the lobby, which shows them.
#include "detail_page_host.h"
#include "dev_service.h"
#include "dev_sign_in.h"
#include "gui_test_main.h"
#include "network/access_token_provider.h"
#include "scripted_token_provider.h"
#include "test_config.h"
#include "test_session.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace velmarisa;

namespace {
// Searches all QObject descendants and gives null if none has the name. The root narrows the
// search: passing the lobby page keeps items of other pages out.
QQuickItem* findByName(QQuickItem* root, const QString& name) {
    return root->findChild<QQuickItem*>(name);
}

// Clicks the item's centre in scene coordinates, so the event takes the window's normal delivery
// and whatever lies on top gets it. An item of 200 by 40 at (100, 300) is clicked at (200, 320).
void click(QQuickWindow& window, QQuickItem* item) {
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
}
} // namespace

// Plays an enrolment from the detail page to the lobby against a DevService inside the test
// process. initTestCase starts the service, gets an access token from it and builds the session
// around that token; the test then adds its own tournament, opens the page and clicks. Both ends
// are checked: what the pages show and which request reached the service.
class TestTournamentDetailUi : public QObject {
    Q_OBJECT

    devservice::DevService m_service;
    ScriptedTokenProvider m_tokens;
    QQmlEngine m_engine;
    QQuickWindow m_window;
    // Declared last, so the session is destroyed before the token provider and the service it
    // works with.
    std::unique_ptr<SessionContext> m_session;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_service.listen(0) != 0);
        DevHttp http(m_service.baseUrl());
        // The token must be in place before the session is built and the first page asks for it.
        m_tokens.token = devAccessToken(http);
        QVERIFY(!m_tokens.token.isEmpty());
        m_session = testSession(m_service.port(), m_tokens);
        m_engine.addImportPath(QStringLiteral(VELMARISA_QML_DIR));
        m_window.resize(1100, 820);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    void enrolFromTheDetailPage() {
        // All times are relative to the service's clock, which decides what is open. Registration
        // opened an hour ago and closes 1700 seconds from now, 100 before the start, so enrolling
        // is possible.
        const QDateTime now = m_service.clock().now();
        devservice::Tournament tournament;
        tournament.id = QStringLiteral("trn-ui-1");
        tournament.title = QStringLiteral("Турнир для проверки");
        tournament.capacity = 20;
        tournament.startAt = now.addSecs(1800);
        tournament.registrationOpensAt = now.addSecs(-3600);
        tournament.registrationClosesAt = now.addSecs(1700);
        // Added before the page opens, so the page's first load finds it.
        m_service.tournaments().add(tournament);

        Navigator navigator;
        const std::unique_ptr<QQuickItem> root =
            openDetailPage(m_engine, m_window, navigator, m_session.get(), tournament.id);
        QVERIFY(root);

        QQuickItem* action = nullptr;
        // The lookup is part of the polled condition, since the button may not exist until the
        // page has loaded.
        QTRY_VERIFY((action = findByName(root.get(), "detailAction")) && action->isVisible() &&
                    action->isEnabled());
        QCOMPARE(action->property("label").toString(), QStringLiteral("Участвовать"));
        QCOMPARE(findByName(root.get(), "tournamentTitle")->property("text").toString(), tournament.title);
        QVERIFY(!findByName(root.get(), "eligibilityMessage")->isVisible());

        // Drops the requests made while the page loaded, so the check below sees only what
        // followed the click.
        m_service.clearRequests();
        click(m_window, action);
        QQuickItem* stack = root.get();
        QTRY_COMPARE(stack->property("currentItem").value<QQuickItem*>()->objectName(),
                     QStringLiteral("tournamentLobbyPage"));
        QCOMPARE(stack->property("depth").toInt(), 1); // the lobby replaced the detail page
        const auto& requests = m_service.requests();
        // Looks for the one request that matters, since the lobby may send others before or after
        // it.
        QVERIFY(std::any_of(requests.begin(), requests.end(), [&](const auto& request) {
            return request.method == "POST" && request.path == "/v1/player/tournaments/trn-ui-1/enroll";
        }));

        QQuickItem* lobbyPage = stack->property("currentItem").value<QQuickItem*>();
        QQuickItem* participants = nullptr;
        QTRY_VERIFY((participants = findByName(lobbyPage, "participantsCount")) && participants->isVisible());
        // The tournament was added without participants, so 1 can only be the player who has just
        // enrolled. The text is polled, as the label may be visible before the count arrives.
        QTRY_COMPARE(participants->property("text").toString(), QStringLiteral("1"));
        QCOMPARE(findByName(lobbyPage, "lobbyTitle")->property("text").toString(), tournament.title);
        // The start is 1800 seconds away at most, so the hours are zero.
        QVERIFY(findByName(lobbyPage, "countdownTime")->property("text").toString().startsWith("00:"));
    }
};

VELMARISA_GUI_TEST_MAIN(TestTournamentDetailUi)
#include "test_tournament_detail_ui.moc"
