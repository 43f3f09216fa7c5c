// The whole client against the local service, as a player goes through a tournament: sign in, enrol from the
// detail page, wait in the lobby, play every question of the game that starts there with the keyboard, see
// each reveal and the result, and finish viewing it into the rating section. Then a restart in the middle
// of a game: the shell offers the return and the screen comes back at the running question.
#include "dev_http.h"
#include "dev_service.h"
#include "dev_sign_in.h"
#include "gui_test_main.h"
#include "test_config.h"
#include "visual_tree.h"

#include "features/auth/auth_flow.h"
#include "features/gameplay/live_game_session.h"
#include "features/ratings/history_detail.h"
#include "features/ratings/k4_rating.h"
#include "features/ratings/rating_hub.h"
#include "features/shell/active_game_gate.h"
#include "features/shell/product_shell.h"
#include "storage/memory_storage.h"
#include "velmarisa_app_state.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace velmarisa;

namespace {

constexpr int kWait = 15000;

} // namespace

class TestGameEndToEnd : public QObject {
    Q_OBJECT

    devservice::DevService m_service;
    std::shared_ptr<SecureStorage> m_storage = std::make_shared<MemoryStorage>();
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    VelmarisaAppState* m_state = nullptr;
    QQuickWindow* m_window = nullptr;
    int m_next = 1;

    template <typename T> T* find(const QString& name) {
        return m_window ? findInTree<T>(m_window->contentItem(), name) : nullptr;
    }
    QQuickItem* item(const QString& name) { return find<QQuickItem>(name); }

    // The newest card of the results list, once it is laid out.
    QQuickItem* firstHistoryCard() {
        auto* list = item(QStringLiteral("historyList"));
        if (!list)
            return nullptr;
        auto* content = list->property("contentItem").value<QQuickItem*>();
        for (QQuickItem* child : content ? content->childItems() : QList<QQuickItem*>()) {
            if (child->property("first").toBool() && child->isVisible())
                return child;
        }
        return nullptr;
    }

    // Waits until the item has stopped moving (its page may still be laying itself out), then clicks it.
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

    // Starts the client as the player would: the root component on the shared secure storage.
    void launch() {
        const AppConfig config = localConfig(m_service.port());
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath(QStringLiteral(VELMARISA_QML_DIR));
        m_state = new VelmarisaAppState(config, m_storage, {}, m_engine.get());
        m_engine->setInitialProperties({{QStringLiteral("appState"), QVariant::fromValue(m_state)}});
        m_engine->loadData("import Velmarisa\nMain {}\n");
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().value(0));
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void quit() {
        m_window = nullptr;
        m_state = nullptr;
        m_engine.reset();
    }

    ActiveGameGate* gate() { return find<ActiveGameGate>(QStringLiteral("activeGameGate")); }

    // The demo player's tournament starting in fifteen minutes, open for enrolment.
    QString addTournament(bool enrolled) {
        const QDateTime now = m_service.clock().now();
        devservice::Tournament tournament;
        tournament.id = QStringLiteral("trn-e2e-%1").arg(m_next++);
        tournament.title = QStringLiteral("Сквозной турнир");
        tournament.gameMode = QStringLiteral("individual");
        tournament.capacity = 20;
        tournament.questionCount = 3;
        tournament.answerSeconds = 20;
        tournament.startAt = now.addSecs(900);
        tournament.registrationOpensAt = now.addDays(-1);
        tournament.registrationClosesAt = now.addSecs(840);
        tournament.bots = {{QStringLiteral("Бот Вера"), {}}, {QStringLiteral("Бот Глеб"), {}}};
        if (enrolled) {
            tournament.playerIds.append(
                m_service.accounts().byEmail(QString::fromLatin1(devservice::demo::kPlayerEmail))->id);
        }
        return m_service.tournaments().add(std::move(tournament)).id;
    }

    LiveGameSession* session() { return find<LiveGameSession>(QStringLiteral("liveGameSession")); }

    // Answers the shown question with the first option by the keyboard, then lets the service reveal it
    // and move on.
    void answerAndReveal(LiveGameSession* game, int number, int count) {
        QTRY_VERIFY_WITH_TIMEOUT(game->counterText() == QStringLiteral("%1 из %2").arg(number).arg(count) &&
                                     !game->hasReveal() && game->optionsEnabled(),
                                 kWait);
        QTest::keyClick(m_window, '1');
        QCOMPARE(game->selectedOptionKey(), game->options().value(0).toMap().value("key").toString());
        QTRY_VERIFY_WITH_TIMEOUT(game->mainActionEnabled(), kWait); // connected and live
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(game->answerState() == AnswerUiState::Locked && game->answerAccepted(),
                                 kWait);
        m_service.clock().advance(game->answerSeconds() + 1);
        m_service.games().tick();
        QTRY_VERIFY_WITH_TIMEOUT(game->hasReveal(), kWait);
        QVERIFY(QStringList({"Верно!", "Неверно"}).contains(game->revealTitle()));
        m_service.clock().advance(devservice::GameEngine::kRevealSeconds);
        m_service.games().tick();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen(0) != 0); }

    void signIn() {
        launch();
        AuthFlow* flow = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((flow = m_window->findChild<AuthFlow*>(QStringLiteral("authFlow"))) &&
                                     flow->page() == AuthFlow::Page::Form,
                                 kWait);
        flow->setEmail(QString::fromLatin1(devservice::demo::kPlayerEmail));
        flow->setPassword(QString::fromLatin1(devservice::demo::kPassword));
        flow->submit();
        QTRY_VERIFY_WITH_TIMEOUT(gate() && gate()->stage() == ActiveGameGate::Stage::Sections, kWait);
    }

    void enrolWaitPlayAndFinishIntoTheRating() {
        const QString id = addTournament(false);
        auto* navigator = m_window->findChild<QQuickItem*>(QStringLiteral("rootNavigator"));
        QVERIFY(navigator);
        QVERIFY(m_state->navigator()->open(
            QStringLiteral("tournamentDetail"),
            {{"session", QVariant::fromValue(m_state->session())}, {"tournamentId", id}}));

        QQuickItem* action = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((action = item(QStringLiteral("detailAction"))) && action->isVisible() &&
                                     action->property("label").toString() == QStringLiteral("Участвовать"),
                                 kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!navigator->property("busy").toBool(), kWait); // the push has settled
        click(action);
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("tournamentLobbyPage")), kWait);

        // The game starts on the service; the lobby's poll finds it and the game replaces the lobby.
        QVERIFY(m_service.openTournamentGame(id));
        LiveGameSession* game = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((game = session()) && game->phase() == RealtimePhase::live, kWait);
        QCOMPARE(navigator->property("depth").toInt(), 2);
        for (int number = 1; number <= 3; ++number)
            answerAndReveal(game, number, 3);

        QQuickItem* finish = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((finish = item(QStringLiteral("finishViewing"))) && finish->isVisible(),
                                 kWait);
        QVERIFY(item(QStringLiteral("ownScoreCard"))->isVisible());
        QVERIFY(item(QStringLiteral("placeTitle"))->property("text").toString().endsWith(" место"));
        click(finish);

        // Back on the shell, in the rating section, after a fresh check for running games.
        QTRY_COMPARE_WITH_TIMEOUT(navigator->property("depth").toInt(), 1, kWait);
        auto* shell = find<ProductShell>(QString());
        QVERIFY(shell);
        QCOMPARE(shell->section(), ProductShell::rating);
        QTRY_VERIFY_WITH_TIMEOUT(gate()->stage() == ActiveGameGate::Stage::Sections, kWait);
        QVERIFY(gate()->activeGame().value("tournamentId").toString() != id);

        // The game counts: the rating section shows the player's place, and the results list the game
        // first; its card opens the detail with the answers given.
        K4Rating* rating = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((rating = find<K4Rating>(QStringLiteral("ratingSection"))) &&
                                     rating->state() == K4Rating::State::Ready && rating->hasOwnEntry(),
                                 kWait);
        QVERIFY(m_state->navigator()->open(QStringLiteral("ratingHub"),
                                           {{"session", QVariant::fromValue(m_state->session())}}));
        RatingHub* hub = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((hub = find<RatingHub>(QStringLiteral("ratingHub"))) &&
                                     hub->state() == RatingHub::State::Ready,
                                 kWait);
        const HistoryCardRow newest = hub->history()->rows().value(0);
        QCOMPARE(newest.title, QStringLiteral("Сквозной турнир"));
        QTRY_VERIFY_WITH_TIMEOUT(!navigator->property("busy").toBool(), kWait);
        QQuickItem* card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((card = firstHistoryCard()), kWait);
        click(card);
        HistoryDetail* detail = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (detail = find<HistoryDetail>(QStringLiteral("historyDetail"))) && detail->loaded(), kWait);
        QCOMPARE(detail->resultRevisionId(), newest.resultRevisionId);
        QCOMPARE(detail->title(), QStringLiteral("Сквозной турнир"));
        QCOMPARE(detail->review()->rowCount(), 3);
        const AnswerReviewRow first = detail->review()->rows().at(0);
        QCOMPARE(first.heading, QStringLiteral("Вопрос 1"));
        QVERIFY(!first.question.isEmpty());
        QVERIFY(first.selected != QStringLiteral("Ваш ответ: нет ответа"));
        QVERIFY(detail->hasStandings());
        QCOMPARE(detail->standings()->rowCount(), 3);
        m_state->navigator()->back();
        m_state->navigator()->back();
        QTRY_COMPARE_WITH_TIMEOUT(navigator->property("depth").toInt(), 1, kWait);
    }

    void restartInTheMiddleOfAGameReturnsToTheRunningQuestion() {
        const QString id = addTournament(true);
        QVERIFY(m_service.openTournamentGame(id));
        // The first question passes unanswered while the client is closed; the second one is running.
        quit();
        m_service.clock().advance(21);
        m_service.games().tick();
        m_service.clock().advance(devservice::GameEngine::kRevealSeconds);
        m_service.games().tick();

        // The player starts the client again: the session is restored and the shell offers the return.
        launch();
        QTRY_VERIFY_WITH_TIMEOUT(gate() && gate()->stage() == ActiveGameGate::Stage::Sections, kWait);
        QVERIFY(gate()->offersReturn());
        QCOMPARE(gate()->activeGame().value("tournamentId").toString(), id);
        QQuickItem* offer = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((offer = item(QStringLiteral("resumeOffer"))) && offer->isVisible(), kWait);
        QVERIFY(!session());
        QVERIFY(!item(QStringLiteral("homeHero"))->isVisible());
        QCOMPARE(findInTree<QQuickItem>(offer, QStringLiteral("resumeTitle"))->property("text").toString(),
                 QStringLiteral("Ваша игра продолжается"));
        QCOMPARE(findInTree<QQuickItem>(offer, QStringLiteral("resumeMessage"))->property("text").toString(),
                 QStringLiteral("Вернитесь к текущему вопросу."));
        QQuickItem* resume = findInTree<QQuickItem>(offer, QStringLiteral("resumeGame"));
        QCOMPARE(resume->property("label").toString(), QStringLiteral("Вернуться в игру"));
        QVERIFY(resume->property("energetic").toBool());
        click(resume);
        QCOMPARE(gate()->stage(), ActiveGameGate::Stage::Game);

        // The screen shows the question the service is asking now.
        DevHttp http(m_service.baseUrl());
        const QString token = devAccessToken(http);
        const QString sessionId = gate()->activeGame().value("sessionId").toString();
        const QJsonObject state =
            http.get(QStringLiteral("/v1/player/game-runtime/sessions/") + sessionId, token).json;
        const QString running = state["question"]["questionInstanceId"].toString();
        QVERIFY(!running.isEmpty());
        LiveGameSession* game = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((game = session()) && game->hasState(), kWait);
        QCOMPARE(game->sessionState()->value("question")["questionInstanceId"].toString(), running);
        QCOMPARE(game->questionText(), state["question"]["questionText"].toString());
        QCOMPARE(game->counterText(), QStringLiteral("2 из 3"));

        // Played to its end from the shell, the result hands over to the rating section as well.
        for (int number = 2; number <= 3; ++number)
            answerAndReveal(game, number, 3);
        QQuickItem* finish = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((finish = item(QStringLiteral("finishViewing"))) && finish->isVisible(),
                                 kWait);
        click(finish);
        QCOMPARE(find<ProductShell>(QString())->section(), ProductShell::rating);
        QTRY_VERIFY_WITH_TIMEOUT(gate()->stage() == ActiveGameGate::Stage::Sections, kWait);
    }

    void cleanupTestCase() { quit(); }
};

VELMARISA_GUI_TEST_MAIN(TestGameEndToEnd)
#include "test_game_end_to_end.moc"
