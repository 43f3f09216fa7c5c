// A visitor without an account plays a whole tournament as a guest against the local service: from the
// sign-in screen's guest button to the public list, the enrolment, the lobby, the live game and its result.
// The client is closed in the lobby and again in the middle of the game; each time the visitor comes back
// into the same tournament as the same guest.
#include "dev_service.h"
#include "gui_test_main.h"
#include "test_config.h"
#include "visual_tree.h"

#include "features/auth/auth_flow.h"
#include "features/gameplay/live_game_session.h"
#include "features/guest/guest_enrollment_state.h"
#include "features/guest/guest_journey_state.h"
#include "features/guest/guest_lobby_state.h"
#include "storage/memory_storage.h"
#include "velmarisa_app_state.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace velmarisa;

namespace {
constexpr int kWait = 15000;
const QString kTitle = QStringLiteral("Гостевой кубок");
} // namespace

class TestGuestPlayUi : public QObject {
    Q_OBJECT

    devservice::DevService m_service;
    std::shared_ptr<SecureStorage> m_storage = std::make_shared<MemoryStorage>();
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    VelmarisaAppState* m_state = nullptr;
    QQuickWindow* m_window = nullptr;
    QString m_id;

    template <typename T> T* find(const QString& name) {
        return m_window ? findInTree<T>(m_window->contentItem(), name) : nullptr;
    }
    QQuickItem* item(const QString& name) { return find<QQuickItem>(name); }
    LiveGameSession* game() { return find<LiveGameSession>(QStringLiteral("liveGameSession")); }

    // Waits until the item has stopped moving, then clicks it.
    void click(QQuickItem* target) {
        QPointF last(-1, -1);
        for (int settled = 0; settled < 3; QTest::qWait(50)) {
            const QPointF now = target->mapToScene(QPointF(0, 0));
            settled = now == last ? settled + 1 : 0;
            last = now;
        }
        QTest::mouseClick(m_window, Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }

    void launch() {
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath(QStringLiteral(VELMARISA_QML_DIR));
        m_state = new VelmarisaAppState(localConfig(m_service.port()), m_storage, {}, m_engine.get());
        m_engine->setInitialProperties({{QStringLiteral("appState"), QVariant::fromValue(m_state)}});
        m_engine->loadData("import Velmarisa\nMain {}\n");
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().value(0));
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    // The client is killed: nothing of it is left but the secure storage.
    void quit() {
        m_window = nullptr;
        m_state = nullptr;
        m_engine.reset();
    }

    // From the signed-out start into the tournament under `nickname`: to its guest lobby, or, once the game
    // runs, through the lobby straight into the game.
    void enterAsGuest(const QString& nickname, bool gameRuns = false) {
        AuthFlow* flow = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((flow = m_window->findChild<AuthFlow*>(QStringLiteral("authFlow"))) &&
                                     flow->page() == AuthFlow::Page::Form,
                                 kWait);
        QQuickItem* guestButton = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (guestButton = item(QStringLiteral("guestButton"))) && guestButton->isVisible(), kWait);
        click(guestButton);

        GuestJourneyState* journey = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((journey = find<GuestJourneyState>(QStringLiteral("guestJourneyModel"))) &&
                                     journey->state() == GuestJourneyState::State::Loaded,
                                 kWait);
        const auto& rows = journey->tournaments()->rows();
        QVERIFY(std::any_of(rows.cbegin(), rows.cend(),
                            [&](const GuestTournamentRow& row) { return row.tournamentId == m_id; }));
        QQuickItem* card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((card = tournamentCard()), kWait);
        // The list may run below the window: the card is pressed as the keyboard and screen readers do.
        QMetaObject::invokeMethod(card, "tapped");

        GuestEnrollmentState* form = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((form = find<GuestEnrollmentState>(QStringLiteral("guestEnrollmentModel"))),
                                 kWait);
        QQuickItem* field = item(QStringLiteral("guestNicknameField"));
        QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), kWait); // the page puts the keyboard there
        for (const QChar letter : nickname)
            QTest::sendKeyEvent(QTest::Click, m_window, Qt::Key_unknown, QString(letter), Qt::NoModifier);
        QCOMPARE(form->nickname(), nickname);
        click(item(QStringLiteral("guestJoinButton")));
        if (gameRuns) {
            QTRY_VERIFY_WITH_TIMEOUT(game() && !item(QStringLiteral("guestLobby")), kWait);
            return;
        }
        GuestLobbyState* lobby = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (lobby = find<GuestLobbyState>(QStringLiteral("guestLobbyModel"))) && lobby->ready(), kWait);
        QCOMPARE(lobby->title(), kTitle);
        QTRY_VERIFY_WITH_TIMEOUT(!item(QStringLiteral("guestEnrollment")),
                                 kWait); // the lobby replaced the form
    }

    // The card of the test's tournament among the list's cards (the list's delegates are items only).
    QQuickItem* tournamentCard(QQuickItem* under = nullptr) {
        for (QQuickItem* child : (under ? under : m_window->contentItem())->childItems()) {
            if (child->objectName() == QLatin1String("guestTournamentCard") &&
                child->property("tournamentTitle").toString() == kTitle && child->isVisible())
                return child;
            if (QQuickItem* found = tournamentCard(child))
                return found;
        }
        return nullptr;
    }

    [[nodiscard]] int guestsOfTheTournament() { return m_service.guests().guestsOf(m_id); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_service.listen(0) != 0);
        const QDateTime now = m_service.clock().now();
        devservice::Tournament tournament;
        tournament.id = QStringLiteral("trn-guest-e2e");
        tournament.title = kTitle;
        tournament.questionCount = 2;
        tournament.answerSeconds = 20;
        tournament.startAt = now.addSecs(120);
        tournament.registrationOpensAt = now.addDays(-1);
        tournament.registrationClosesAt = now.addSecs(90);
        tournament.bots = {{QStringLiteral("Бот Вера"), {}}};
        tournament.guestsAllowed = true;
        m_id = m_service.tournaments().add(std::move(tournament)).id;
    }

    void killedInTheLobbyComesBackAsTheSameGuest() {
        launch();
        enterAsGuest(QStringLiteral("Гость Аня"));
        QCOMPARE(guestsOfTheTournament(), 1);
        quit();

        launch();
        enterAsGuest(QStringLiteral("Другое имя"));
        QCOMPARE(guestsOfTheTournament(), 1);
        QCOMPARE(m_service.tournaments().byId(m_id)->playerIds.size(), 1);
    }

    void killedInTheGameComesBackAndPlaysToTheResult() {
        QVERIFY(m_service.openTournamentGame(m_id));
        LiveGameSession* session = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((session = game()) && session->phase() == RealtimePhase::live, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(session->counterText() == QStringLiteral("1 из 2"), kWait);
        quit();

        // The first question passes while the client is closed.
        m_service.clock().advance(21);
        m_service.games().tick();
        m_service.clock().advance(devservice::GameEngine::kRevealSeconds);
        m_service.games().tick();

        launch();
        enterAsGuest(QStringLiteral("Гость Аня"), true);
        QTRY_VERIFY_WITH_TIMEOUT((session = game()) && session->phase() == RealtimePhase::live, kWait);
        QCOMPARE(guestsOfTheTournament(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(
            session->counterText() == QStringLiteral("2 из 2") && session->optionsEnabled(), kWait);
        QTest::keyClick(m_window, '1');
        QCOMPARE(session->selectedOptionKey(), session->options().value(0).toMap().value("key").toString());
        QTRY_VERIFY_WITH_TIMEOUT(session->mainActionEnabled(), kWait);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(session->answerState() == AnswerUiState::Locked && session->answerAccepted(),
                                 kWait);
        m_service.clock().advance(21);
        m_service.games().tick();
        m_service.clock().advance(devservice::GameEngine::kRevealSeconds);
        m_service.games().tick();

        // The result is the guest's own, read from the guest endpoint.
        QTRY_VERIFY_WITH_TIMEOUT(session->hasResult(), kWait);
        QVERIFY(QJsonDocument::fromVariant(session->result()).toJson().contains("Гость Аня"));
        bool guestResultRead = false;
        for (const auto& request : m_service.requests())
            guestResultRead = guestResultRead || request.path == "/v1/guest/tournaments/" + m_id + "/result";
        QVERIFY(guestResultRead);
        QQuickItem* finish = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((finish = item(QStringLiteral("finishViewing"))) && finish->isVisible(),
                                 kWait);
        click(finish);
        QTRY_VERIFY_WITH_TIMEOUT(!game() && item(QStringLiteral("guestJourney")), kWait);
        quit();
    }
};

VELMARISA_GUI_TEST_MAIN(TestGuestPlayUi)
#include "test_guest_play_ui.moc"
