// The active-game gate against the local service: what stands in the sections' place while the check
// runs, after it failed and once it answered; the return offer and its acceptance; leaving the game and
// finishing the result.
#include "dev_service.h"
#include "dev_sign_in.h"
#include "features/shell/active_game_gate.h"
#include "features/shell/product_shell.h"
#include "network/access_token_provider.h"
#include "scripted_token_provider.h"
#include "test_config.h"
#include "test_session.h"

#include <QSignalSpy>
#include <QtTest>

using namespace velmarisa;
using Stage = ActiveGameGate::Stage;

namespace {

// Drives an ActiveGameGate through its stages against a DevService listening on a local port. Each
// test builds a new gate, which starts by asking kActivePath whether the player has a running
// game, and the answer moves it from Checking to Sections, Game or Failed. The service, the token
// and the session are made once in initTestCase and shared, so recorded requests and started games
// carry over from one test to the next. Tests that count requests therefore compare with a count
// taken beforehand.
const QString kActivePath = QStringLiteral("/v1/player/realtime/active");

} // namespace

class TestActiveGameGate : public QObject {
    Q_OBJECT

    devservice::DevService m_service;
    ScriptedTokenProvider m_tokens;
    // Members are destroyed in reverse order, so the session goes before the token provider and
    // the service it was made with.
    std::unique_ptr<SessionContext> m_session;
    std::unique_ptr<DevHttp> m_http;
    // Numbers the tournaments so that two tests do not add the same id to the shared service.
    int m_next = 1;

    // Counts over the whole recorded history, which no test here clears: a single value means
    // little, the difference between two does.
    int activeQueries() const {
        int count = 0;
        for (const auto& request : m_service.requests())
            count += request.method == "GET" && request.path == kActivePath ? 1 : 0;
        return count;
    }

    // Does by hand what the QML engine does for a declared item: properties first,
    // componentComplete() last. The check is already under way on return, so a canned, failing or
    // delayed answer has to be queued before this call.
    std::unique_ptr<ActiveGameGate> enterShell() {
        auto gate = std::make_unique<ActiveGameGate>();
        gate->setSession(m_session.get());
        gate->componentComplete();
        return gate;
    }

    // A tournament of the demo player whose game is running now.
    QString startGameOfDemoPlayer() {
        const QDateTime now = m_service.clock().now();
        devservice::Tournament tournament;
        tournament.id = QStringLiteral("trn-gate-%1").arg(m_next++);
        tournament.title = QStringLiteral("Дневной турнир");
        tournament.gameMode = QStringLiteral("individual");
        tournament.questionCount = 8;
        tournament.capacity = 20;
        // The start lies ten minutes ahead and registration is still open, from an hour ago until
        // five minutes from now. It is openTournamentGame() below that brings the game up without
        // waiting.
        tournament.startAt = now.addSecs(600);
        tournament.registrationOpensAt = now.addSecs(-3600);
        tournament.registrationClosesAt = now.addSecs(300);
        tournament.bots = {{QStringLiteral("Бот Первый"), {}}};
        const devservice::Account* player =
            m_service.accounts().byEmail(QString::fromLatin1(devservice::demo::kPlayerEmail));
        tournament.playerIds.append(player->id);
        // The id is read from the tournament that add() returns, as the local one has been moved
        // from.
        const QString id = m_service.tournaments().add(std::move(tournament)).id;
        // QVERIFY returns without a value and cannot stand in a function that returns QString, so
        // qFatal ends the program instead.
        if (!m_service.openTournamentGame(id))
            qFatal("the game did not start");
        return id;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_service.listen(0) > 0);
        m_http = std::make_unique<DevHttp>(m_service.baseUrl());
        m_tokens.token = devAccessToken(*m_http);
        QVERIFY(!m_tokens.token.isEmpty());
        m_session = testSession(m_service.port(), m_tokens);
    }

    // Only a JSON true is a running game; anything else shows the sections without an offer.
    void answerDecidesTheSections_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("offersReturn");
        QTest::newRow("no game") << QByteArray(R"({"active": false})") << false;
        QTest::newRow("active missing") << QByteArray(R"({"tournamentId": "t"})") << false;
        QTest::newRow("active as text") << QByteArray(R"({"active": "true", "sessionId": "s"})") << false;
        QTest::newRow("active as number") << QByteArray(R"({"active": 1, "sessionId": "s"})") << false;
        QTest::newRow("running game")
            << QByteArray(R"({"active": true, "tournamentId": "t", "sessionId": "s", "streams": ["a"]})")
            << true;
    }
    void answerDecidesTheSections() {
        QFETCH(QByteArray, answer);
        QFETCH(bool, offersReturn);
        m_service.respondNext("GET", kActivePath,
                              devservice::Reply::json(200, QJsonDocument::fromJson(answer).object()));
        auto gate = enterShell();
        // Holds without waiting, because the answer is handled in the event loop, which first runs
        // inside the QTRY_COMPARE below.
        QCOMPARE(gate->stage(), Stage::Checking);
        QTRY_COMPARE(gate->stage(), Stage::Sections);
        QCOMPARE(gate->offersReturn(), offersReturn);
        // Without the player's word the game is not shown.
        QCOMPARE(gate->stage(), Stage::Sections);
    }

    void failureHidesTheSectionsUntilARetrySucceeds() {
        m_service.failNext("GET", kActivePath, 503, QStringLiteral("SERVICE_UNAVAILABLE"));
        auto gate = enterShell();
        QTRY_COMPARE(gate->stage(), Stage::Failed);
        const int before = activeQueries();
        gate->check();
        QCOMPARE(gate->stage(), Stage::Checking);
        QTRY_COMPARE(gate->stage(), Stage::Sections);
        // The queued 503 was used up by the first check, so the retry reaches the service itself
        // and costs exactly one more request.
        QCOMPARE(activeQueries(), before + 1);
    }

    void theRunningGameIsOfferedAndEntered() {
        const QString id = startGameOfDemoPlayer();
        auto gate = enterShell();
        QTRY_COMPARE(gate->stage(), Stage::Sections);
        QVERIFY(gate->offersReturn());
        QCOMPARE(gate->activeGame().value("tournamentId").toString(), id);
        QVERIFY(!gate->activeGame().value("sessionId").toString().isEmpty());

        gate->acceptResume();
        QCOMPARE(gate->stage(), Stage::Game);
        QVERIFY(!gate->offersReturn());

        // Leaving: the tournaments section, no game, and nothing asked of the service.
        QSignalSpy sections(gate.get(), &ActiveGameGate::sectionRequested);
        // Taken once the first check has finished: from here on leaving must add nothing, and
        // finishing the result exactly one.
        const int before = activeQueries();
        gate->leaveGame();
        QCOMPARE(sections.size(), 1);
        QCOMPARE(sections.at(0).at(0).toInt(), ProductShell::tournaments);
        QCOMPARE(gate->stage(), Stage::Sections);
        QVERIFY(!gate->offersReturn());
        // Gives a request sent by mistake time to arrive and be counted.
        QTest::qWait(200);
        QCOMPARE(activeQueries(), before);

        // Finishing a result selects the rating section and checks again; the earlier acceptance holds, so a
        // game that is still running is shown at once.
        gate->finishResult();
        QCOMPARE(sections.size(), 2);
        QCOMPARE(sections.at(1).at(0).toInt(), ProductShell::rating);
        QCOMPARE(gate->stage(), Stage::Checking);
        QTRY_COMPARE(gate->stage(), Stage::Game);
        QCOMPARE(activeQueries(), before + 1);
    }

    void aLeaveDuringACheckIsNotUndoneByItsAnswer() {
        startGameOfDemoPlayer();
        auto gate = enterShell();
        QTRY_COMPARE(gate->stage(), Stage::Sections);
        gate->acceptResume();
        // The answer is held back for 300 ms, so leaveGame() comes while the check is still open.
        // The 600 ms wait below outlasts it, and the late answer must not bring back the game
        // accepted earlier.
        m_service.delayNext("GET", kActivePath, 300);
        gate->finishResult();
        gate->leaveGame();
        QTest::qWait(600);
        QCOMPARE(gate->stage(), Stage::Sections);
        QVERIFY(!gate->offersReturn());
    }
};

QTEST_GUILESS_MAIN(TestActiveGameGate)
#include "test_active_game_gate.moc"
