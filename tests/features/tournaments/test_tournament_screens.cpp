// The detail and lobby screen models against the local service: load and refresh, enrolment into the
// lobby, the game found by the lobby's poll (opened once), leaving, and the failures on the way.
#include "await_task.h"
#include "dev_service.h"
#include "dev_sign_in.h"
#include "features/ratings/rating_api.h"
#include "features/tournaments/k4_lobby.h"
#include "features/tournaments/k4_tournament_detail.h"
#include "features/tournaments/k4_tournaments_state.h"
#include "features/tournaments/tournament_api.h"
#include "network/access_token_provider.h"
#include "scripted_token_provider.h"
#include "test_config.h"
#include "test_session.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace velmarisa;
using testing::awaitTask;

namespace {

// A signed-in player's token, handed out as the controller would.
int countRequests(const devservice::DevService& service, const QByteArray& method, const QString& path) {
    // Method and path must both match exactly, so a POST to ".../enroll" is not counted as a
    // request for the tournament itself. The conditional covers the whole comparison, adding 1 or
    // 0 per request.
    int count = 0;
    for (const auto& request : service.requests())
        count += request.method == method && request.path == path ? 1 : 0;
    return count;
}

const QString kActivePath = QStringLiteral("/v1/player/realtime/active");

} // namespace

// Drives the real screen models over HTTP against one in-process service shared by all tests.
// Calls on a model change its state at once, but answers arrive only while the event loop runs,
// inside the QTRY macros and qWait. Checks placed straight after a call therefore see the state
// before any answer.
class TestTournamentScreens : public QObject {
    Q_OBJECT

    devservice::DevService m_service;
    // Declared before the session that is built from it. Members are destroyed in reverse order,
    // so the provider outlives the session.
    ScriptedTokenProvider m_tokens;
    // The screen models get this as a plain pointer. They are local to each test, so they are gone
    // before the session is.
    std::unique_ptr<SessionContext> m_session;
    std::unique_ptr<DevHttp> m_http;
    // Goes up for the whole run and is not reset by init, so each tournament gets its own id:
    // trn-screen-1, trn-screen-2 and so on. Enrolments of one test then do not show in another.
    int m_next = 1;

    // An open tournament starting in an hour that the demo player may join.
    QString addOpenTournament() {
        // All times are taken from the service's own clock, so they stay consistent with how it
        // judges whether registration is open.
        const QDateTime now = m_service.clock().now();
        devservice::Tournament tournament;
        tournament.id = QStringLiteral("trn-screen-%1").arg(m_next++);
        tournament.title = QStringLiteral("Вечерний турнир");
        tournament.description = QStringLiteral("Десять вопросов о городах.");
        tournament.gameMode = QStringLiteral("individual");
        tournament.questionCount = 10;
        tournament.capacity = 40;
        tournament.startAt = now.addSecs(3600);
        tournament.registrationOpensAt = now.addSecs(-3600);
        // Registration opened an hour ago and closes 50 minutes from now, ten minutes before the
        // start, so enrolling is allowed throughout a test.
        tournament.registrationClosesAt = now.addSecs(3000);
        tournament.trophyKey = QStringLiteral("trophy-02");
        // The two bots count as participants: the detail screen shows 2/40 before the player joins
        // and the lobby counts 3 afterwards.
        tournament.bots = {{QStringLiteral("Бот Первый"), {}}, {QStringLiteral("Бот Второй"), {}}};
        return m_service.tournaments().add(std::move(tournament)).id;
    }

    // Session, tournament and interval are all set before start(), which begins the first load.
    // With the default of 60 seconds the timer stays out of the way, so only tests that pass a
    // short interval see refreshes they did not ask for.
    std::unique_ptr<K4TournamentDetail> detailFor(const QString& id, int refreshMs = 60000) {
        auto detail = std::make_unique<K4TournamentDetail>();
        detail->setSession(m_session.get());
        detail->setTournamentId(id);
        detail->setRefreshIntervalMs(refreshMs);
        detail->start();
        return detail;
    }

    // Follows the same order as detailFor: everything is set before start(). The long default poll
    // leaves one load, and tests about polling pass a few tens of milliseconds.
    std::unique_ptr<K4Lobby> lobbyFor(const QString& id, int pollMs = 60000) {
        auto lobby = std::make_unique<K4Lobby>();
        lobby->setSession(m_session.get());
        lobby->setTournamentId(id);
        lobby->setPollIntervalMs(pollMs);
        lobby->start();
        return lobby;
    }

    // Searches the facts on both sides of the divider, so tests need not know where a caption
    // sits. A fact that is not there yet gives an empty string, which lets QTRY_COMPARE go on
    // waiting.
    static QString factValue(K4TournamentDetail& detail, const QString& caption) {
        for (const FactRows* rows : {detail.upperFacts(), detail.lowerFacts()}) {
            for (const FactRow& row : rows->rows()) {
                if (row.fact.caption == caption)
                    return row.fact.value;
            }
        }
        return {};
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_service.listen(0) != 0);
        m_http = std::make_unique<DevHttp>(m_service.baseUrl());
        // The token must be in the provider before any screen asks the session for it, and it is
        // fetched from the service that was just started.
        m_tokens.token = devAccessToken(*m_http);
        QVERIFY(!m_tokens.token.isEmpty());
        m_session = testSession(m_service.port(), m_tokens);
    }

    // Only the request log is cleared. Tournaments, enrolments and running games stay in the
    // service, which is why the tests add tournaments of their own.
    void init() { m_service.clearRequests(); }

    void detailLoadsFourPartsAndRefreshesInTheForegroundOnly() {
        const QString id = addOpenTournament();
        auto detail = detailFor(id, 40);
        // start() enters the loading state at once; no answer can have arrived, because the event
        // loop has not run since.
        QCOMPARE(detail->loadState(), K4TournamentDetail::LoadState::Loading);
        QTRY_COMPARE(detail->loadState(), K4TournamentDetail::LoadState::Ready);
        QCOMPARE(detail->title(), QStringLiteral("Вечерний турнир"));
        QCOMPARE(detail->actionKind(), K4TournamentDetail::ActionKind::Enroll);
        QVERIFY(detail->actionEnabled());
        QVERIFY(detail->eligibilityMessage().isEmpty());
        // The record is put together from several requests: materials, the active game and
        // spectator access are stored as keys beside the tournament's own fields.
        QVERIFY(detail->record().value("materials").isArray());
        // The demo player's running game belongs to another tournament and changes nothing here.
        QVERIFY(detail->record().value("activeGame").toObject().contains("active"));
        QVERIFY(detail->record().value("activeGame").toObject().value("tournamentId") != id);
        QVERIFY(detail->record().value("spectatorAccess").isObject());
        QCOMPARE(factValue(*detail, "Участники"), QStringLiteral("2/40"));
        // The upper rows are the facts before "Длительность", where the divider falls; the rest go
        // to the lower list.
        QCOMPARE(detail->upperFacts()->rowCount(), 6);
        QVERIFY(detail->lowerFacts()->rowCount() > 0);
        // Stays alive to the end of the test, so it also checks the signals the model sends during
        // the refreshes below.
        QAbstractItemModelTester upperTester(detail->upperFacts());

        // A refresh replaces the object without passing through the loading state; the facts change in
        // place, row by row.
        QSignalSpy factsReset(detail->upperFacts(), &QAbstractItemModel::modelReset);
        QSignalSpy factChanged(detail->upperFacts(), &QAbstractItemModel::dataChanged);
        // Collects the load state at every change signal. Looking only at the final state would
        // miss a short return to loading, which the player would see as a flicker.
        QList<K4TournamentDetail::LoadState> states;
        connect(detail.get(), &K4TournamentDetail::changed, this,
                [&] { states.append(detail->loadState()); });
        // Changes the service's data directly; the next timed refresh must bring the third bot in,
        // turning 2/40 into 3/40.
        m_service.tournaments().byId(id)->bots.append({QStringLiteral("Бот Третий"), {}});
        QTRY_COMPARE(factValue(*detail, "Участники"), QStringLiteral("3/40"));
        QVERIFY(!states.contains(K4TournamentDetail::LoadState::Loading));
        QCOMPARE(factsReset.size(), 0);
        QVERIFY(factChanged.size() > 0);

        // In the background the timer fires but nothing is asked.
        detail->setApplicationActive(false);
        // A refresh may already be under way. It has to finish before the log is cleared, or its
        // requests could be recorded afterwards and counted as background traffic.
        QTRY_VERIFY(!detail->refreshing());
        m_service.clearRequests();
        // Long enough for about six intervals of 40 ms, so a timer that still sent requests would
        // be noticed.
        QTest::qWait(250);
        QCOMPARE(m_service.requests().size(), 0);
        // Coming back refreshes at once.
        detail->setApplicationActive(true);
        // Checked before the event loop runs again, so this refresh was started by the setter
        // itself and not by the timer.
        QVERIFY(detail->refreshing());
        QTRY_VERIFY(countRequests(m_service, "GET", "/v1/player/tournaments/" + id) > 0);
    }

    // The result of a tournament is the player's history entry for it; until the service has filed one, the
    // page says the result is still being prepared.
    void resultsOpenTheHistoryEntryOfTheTournament() {
        RatingApi ratings(localConfig(m_service.port()), testHttp());
        const QJsonArray history = awaitTask(ratings.history(m_tokens.token));
        QVERIFY(!history.isEmpty());
        // Takes the second history entry on purpose: a screen that simply opened the newest or
        // first one would give another revision id and fail below.
        const QJsonObject played = history.at(1).toObject();
        auto detail = detailFor(played.value("tournamentId").toString());
        QSignalSpy resultRequested(detail.get(), &K4TournamentDetail::resultRequested);
        // Called straight after start(), while the page is still loading; the result must not
        // depend on the detail load having finished.
        detail->openResult();
        QTRY_COMPARE(resultRequested.size(), 1);
        QCOMPARE(resultRequested.at(0).at(0).toString(), played.value("resultRevisionId").toString());
        QCOMPARE(detail->notice(), QString());

        // A tournament just added has no history entry, so the player gets a notice and no request
        // to open a result is sent.
        auto unplayed = detailFor(addOpenTournament());
        QSignalSpy unplayedRequested(unplayed.get(), &K4TournamentDetail::resultRequested);
        unplayed->openResult();
        QTRY_COMPARE(unplayed->notice(), QStringLiteral("Результат турнира ещё формируется"));
        QCOMPARE(unplayedRequested.size(), 0);
    }

    void failedLoadShowsTheErrorAndRetries() {
        const QString id = addOpenTournament();
        // Only spectator access fails, yet the whole first load must fail: the page is not shown
        // with one of its parts missing.
        m_service.failNext("GET", "/v1/player/tournaments/" + id + "/spectator-access", 503,
                           QStringLiteral("MAINTENANCE"));
        auto detail = detailFor(id);
        QTRY_COMPARE(detail->loadState(), K4TournamentDetail::LoadState::Failed);
        // Unlike refresh(), load() goes back through the loading state. The scripted failure is
        // used up, so this attempt succeeds.
        detail->load();
        QCOMPARE(detail->loadState(), K4TournamentDetail::LoadState::Loading);
        QTRY_COMPARE(detail->loadState(), K4TournamentDetail::LoadState::Ready);
    }

    void failedRefreshChangesNothing() {
        const QString id = addOpenTournament();
        auto detail = detailFor(id);
        QTRY_COMPARE(detail->loadState(), K4TournamentDetail::LoadState::Ready);
        const QJsonObject before = detail->record();
        // The new title makes a half-applied refresh visible. The tournament request can answer
        // with the new name while the active-game request fails; if parts were merged as they
        // arrived, the record would differ from the copy taken before.
        m_service.tournaments().byId(id)->title = QStringLiteral("Новое имя");
        m_service.failNext("GET", kActivePath, 500, QStringLiteral("BROKEN"));
        detail->refresh();
        QVERIFY(detail->refreshing());
        QTRY_VERIFY(!detail->refreshing());
        QCOMPARE(detail->loadState(), K4TournamentDetail::LoadState::Ready);
        // Compares the whole object, so the old title and every other part must still be there,
        // and the state stays Ready with no error shown.
        QCOMPARE(detail->record(), before);
    }

    void enrolmentOpensTheLobbyWhoseGameOpensOnce() {
        const QString id = addOpenTournament();
        auto detail = detailFor(id);
        QTRY_COMPARE(detail->loadState(), K4TournamentDetail::LoadState::Ready);
        QSignalSpy lobbyRequested(detail.get(), &K4TournamentDetail::lobbyRequested);
        // Holds the enrolment open for 200 ms, so that the second press and the refresh below
        // really happen while it is under way.
        m_service.delayNext("POST", "/v1/player/tournaments/" + id + "/enroll", 200);
        detail->runAction();
        // The flag is set before runAction() returns; if it waited for the request to be sent, a
        // quick second press could slip through.
        QVERIFY(detail->busy());
        QVERIFY(!detail->actionEnabled());
        detail->enroll(); // a second press while busy sends nothing
        // A refresh during the enrolment is not even started.
        detail->refresh();
        QVERIFY(!detail->refreshing());
        QTRY_COMPARE(lobbyRequested.size(), 1);
        QVERIFY(!detail->busy());
        // Counts one POST although enrol was called twice, once by the action and once directly.
        QCOMPARE(countRequests(m_service, "POST", "/v1/player/tournaments/" + id + "/enroll"), 1);
        // The log also holds the page's GET requests, so the first POST is looked up; the count
        // above has shown that there is one.
        const auto enrolment = std::find_if(m_service.requests().begin(), m_service.requests().end(),
                                            [](const auto& request) { return request.method == "POST"; });
        QVERIFY(enrolment->header("x-request-id").has_value());

        auto lobby = lobbyFor(id, 30);
        QVERIFY(!lobby->ready());
        QTRY_VERIFY(lobby->ready());
        QCOMPARE(lobby->title(), QStringLiteral("Вечерний турнир"));
        // Two bots and the player who has just enrolled.
        QCOMPARE(lobby->participantCount(), 3);
        QCOMPARE(lobby->capacityText(), QStringLiteral("40"));
        QCOMPARE(lobby->questionCountText(), QStringLiteral("10"));
        // Owned by the lobby, so it watches the participant list through all the polls below and
        // is deleted together with it.
        new QAbstractItemModelTester(lobby->participants(),
                                     QAbstractItemModelTester::FailureReportingMode::QtTest, lobby.get());
        QStringList names;
        for (const LobbyParticipantRow& participant : lobby->participants()->rows())
            names.append(participant.displayName);
        QVERIFY2(names.contains(QStringLiteral("Алина Соколова")), qPrintable(names.join(", ")));
        QVERIFY(lobby->record().value("materials").isArray());
        // Text comparison works because the fields have a fixed width. The start was set 60
        // minutes ahead moments ago, so a value under 58 minutes would mean a wrong start or
        // clock.
        QVERIFY(lobby->countdownText() > QStringLiteral("00:58:00"));

        // Polls overlap: a slow one is still out when faster ones find the game.
        QSignalSpy found(lobby.get(), &K4Lobby::gameFound);
        m_service.delayNext("GET", kActivePath, 400);
        lobby->poll();
        // Gives the delayed poll time to reach the service before the game is opened, so that it
        // is truly in flight when the later polls overtake it.
        QTest::qWait(50);
        QVERIFY(m_service.openTournamentGame(id));
        // Two polls in a row can both see the game; together with the slow one that makes at least
        // three answers for a single signal.
        lobby->poll();
        lobby->poll();
        QTRY_COMPARE(found.size(), 1);
        QVERIFY(lobby->movingToGame());
        const QVariantMap game = found.first().first().toMap();
        QCOMPARE(game.value("tournamentId").toString(), id);
        QVERIFY(!game.value("sessionId").toString().isEmpty());
        // 600 ms is longer than the 400 ms delay, so the late answer has been handled before the
        // count is checked again.
        QTest::qWait(600); // the slow poll returns with the game too, and the timer would keep ticking
        QCOMPARE(found.size(), 1);
        // Once moving, no poll asks again: neither the timer nor an explicit one.
        const int asked = countRequests(m_service, "GET", kActivePath);
        lobby->poll();
        QTest::qWait(200);
        QCOMPARE(countRequests(m_service, "GET", kActivePath), asked);

        // The detail screen of that tournament now offers the way back into the game.
        auto again = detailFor(id);
        QTRY_COMPARE(again->loadState(), K4TournamentDetail::LoadState::Ready);
        QCOMPARE(again->actionKind(), K4TournamentDetail::ActionKind::ReturnToGame);
        QSignalSpy gameRequested(again.get(), &K4TournamentDetail::gameRequested);
        again->runAction();
        // Checked without waiting: the game is already in the loaded record, so returning to it
        // needs no request.
        QCOMPARE(gameRequested.size(), 1);
        // It must lead to the same session the lobby found, not to a new one.
        QCOMPARE(gameRequested.first().first().toMap().value("sessionId"), game.value("sessionId"));
    }

    void registeredPlayerEntersWithoutEnrolling() {
        const QString id = addOpenTournament();
        TournamentApi api(localConfig(m_service.port()), testHttp());
        // Enrols through the API and not through the screen, so the page meets the player as
        // already registered on its first load.
        awaitTask(api.enroll(m_tokens.token, id));
        auto detail = detailFor(id);
        QTRY_COMPARE(detail->loadState(), K4TournamentDetail::LoadState::Ready);
        QCOMPARE(detail->actionKind(), K4TournamentDetail::ActionKind::EnterLobby);
        QCOMPARE(detail->actionLabel(), QStringLiteral("Зайти на турнир"));
        // Drops the enrolment made above from the log; otherwise the count of zero POSTs at the
        // end could not hold.
        m_service.clearRequests();
        QSignalSpy lobbyRequested(detail.get(), &K4TournamentDetail::lobbyRequested);
        detail->runAction();
        QTRY_COMPARE(lobbyRequested.size(), 1);
        QCOMPARE(countRequests(m_service, "POST", "/v1/player/tournaments/" + id + "/enroll"), 0);
    }

    void failedEnrolmentClearsBusyAndStays() {
        const QString id = addOpenTournament();
        auto detail = detailFor(id);
        QTRY_COMPARE(detail->loadState(), K4TournamentDetail::LoadState::Ready);
        m_service.failNext("POST", "/v1/player/tournaments/" + id + "/enroll", 409,
                           QStringLiteral("CAPACITY_REACHED"));
        QSignalSpy lobbyRequested(detail.get(), &K4TournamentDetail::lobbyRequested);
        // The failure leaves the enrolment as an unhandled exception, which is logged as a
        // warning. Qt Test also fails the test if this message does not appear, so the line checks
        // that the failure is reported.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unhandled exception"));
        detail->runAction();
        QVERIFY(detail->busy());
        QTRY_VERIFY(!detail->busy());
        // Gives a wrongly sent lobby signal time to arrive before its absence is checked.
        QTest::qWait(50);
        QCOMPARE(lobbyRequested.size(), 0);
        // The button works again, so the player can try once more without reloading the page.
        QVERIFY(detail->actionEnabled());
    }

    void lobbyWaitsForAGameOfItsOwnTournament() {
        const QString id = addOpenTournament();
        TournamentApi api(localConfig(m_service.port()), testHttp());
        awaitTask(api.enroll(m_tokens.token, id));
        // A game of another tournament is running for the player.
        const QString other = addOpenTournament();
        awaitTask(api.enroll(m_tokens.token, other));
        // The player is now enrolled in both tournaments, but only the other one has a running
        // game, so the active-game request answers with a foreign tournament id.
        QVERIFY(m_service.openTournamentGame(other));

        m_service.failNext("GET", "/v1/player/tournaments/" + id + "/lobby", 503,
                           QStringLiteral("MAINTENANCE"));
        auto lobby = lobbyFor(id, 40);
        // The lobby is already started, but no signal can be missed: the event loop has not run
        // between the two lines.
        QSignalSpy found(lobby.get(), &K4Lobby::gameFound);
        QTest::qWait(100);
        // The failed first load left the connecting state; a poll loads again.
        QTRY_VERIFY(lobby->ready());
        const int lobbyLoads = countRequests(m_service, "GET", "/v1/player/tournaments/" + id + "/lobby");
        // A growing count shows that polling goes on. The other tournament's game neither moves
        // this lobby nor stops its timer.
        QTRY_VERIFY(countRequests(m_service, "GET", "/v1/player/tournaments/" + id + "/lobby") > lobbyLoads);
        QCOMPARE(found.size(), 0);
        QVERIFY(!lobby->movingToGame());
    }

    // Every screen sends through the session's one HTTP client: a catalogue, a detail and many lobby polls go
    // over a few kept-alive connections (at most the six a manager opens to one host), not one per request.
    void screensReuseTheSessionsConnections() {
        const QString id = addOpenTournament();
        // The service has already accepted connections in earlier tests, so only the difference
        // from here on is judged.
        const int connectionsBefore = m_service.acceptedConnectionCount();
        // Built on the session's own HTTP client, as the screens are; testHttp() would bring a
        // separate client with connections of its own.
        TournamentApi catalogue(m_session->config(), m_session->http());
        awaitTask(catalogue.catalog(m_tokens.token));
        auto detail = detailFor(id);
        QTRY_COMPARE(detail->loadState(), K4TournamentDetail::LoadState::Ready);
        auto lobby = lobbyFor(id, 20);
        // Forty polls at 20 ms take at least 0.8 seconds, and slow machines need far more, hence a
        // limit above the macro's usual five seconds. The number is well beyond six, so one
        // connection per request would clearly show.
        QTRY_VERIFY_WITH_TIMEOUT(countRequests(m_service, "GET", kActivePath) >= 40, 20000);
        const int requests = m_service.requests().size();
        const int connections = m_service.acceptedConnectionCount() - connectionsBefore;
        QVERIFY2(connections <= 6,
                 qPrintable(QStringLiteral("%1 connections for %2 requests").arg(connections).arg(requests)));
    }

    // A heart set on the detail page shows on the catalogue at once, and the other way round: every screen of
    // a session observes one favourites store.
    void favouritesAreSharedByTheScreensOfASession() {
        const QString id = addOpenTournament();
        // Given only a session and not started, so the shared store must come from the session and
        // not from a loaded catalogue.
        K4TournamentsState catalogue;
        catalogue.setSession(m_session.get());
        auto detail = detailFor(id);
        // Both pointers are checked first, because everything below goes through them.
        QVERIFY(detail->favorites() && catalogue.favorites());
        QVERIFY(!catalogue.favorites()->contains(id));
        detail->favorites()->toggle(id);
        QTRY_VERIFY(catalogue.favorites()->contains(id));
        // Toggling from the other side removes the mark again, which proves the sharing in both
        // directions and leaves no favourite behind for other tests.
        catalogue.favorites()->toggle(id);
        QTRY_VERIFY(!detail->favorites()->contains(id));
    }

    void leavingClosesTheLobbyOnlyOnSuccess() {
        const QString id = addOpenTournament();
        TournamentApi api(localConfig(m_service.port()), testHttp());
        awaitTask(api.enroll(m_tokens.token, id));
        auto lobby = lobbyFor(id);
        QTRY_VERIFY(lobby->ready());
        QSignalSpy left(lobby.get(), &K4Lobby::left);

        // Fails one leave request only; the second attempt further down reaches the service
        // normally.
        m_service.failNext("POST", "/v1/player/tournaments/" + id + "/leave", 500, QStringLiteral("BROKEN"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unhandled exception"));
        lobby->leave();
        // Waits until the request has reached the service; the pause after it lets the failed
        // answer come back, so the missing signal is not just a matter of timing.
        QTRY_COMPARE(countRequests(m_service, "POST", "/v1/player/tournaments/" + id + "/leave"), 1);
        QTest::qWait(100);
        QCOMPARE(left.size(), 0);
        QVERIFY(lobby->ready());
        // The player is still enrolled on the service, so the lobby staying open matches the real
        // state.
        QCOMPARE(m_service.tournaments().byId(id)->playerIds.size(), 1);

        // The same lobby object must accept a second attempt; a busy mark left over from the
        // failure would block it here.
        lobby->leave();
        QTRY_COMPARE(left.size(), 1);
        QVERIFY(m_service.tournaments().byId(id)->playerIds.isEmpty());
    }
};

// Runs with a core application and no GUI, which is enough for models, timers and network. The moc
// include below is needed because the class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestTournamentScreens)
#include "test_tournament_screens.moc"
