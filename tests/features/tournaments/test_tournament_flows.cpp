// Whole tournament paths against the local service: the "Мои" tab, a paging loop, and the road from
// enrolment through the lobby to the game.
#include "await_task.h"
#include "dev_service.h"
#include "dev_sign_in.h"
#include "features/tournaments/catalog_listing.h"
#include "features/tournaments/catalog_tab_load.h"
#include "features/tournaments/tournament_api.h"
#include "test_config.h"

#include <QtTest>

using namespace velmarisa;
using testing::awaitTask;

namespace {

// Keeps the service's order and any repeats, because the "Мои" test compares whole lists and
// counts how often one id occurs. An entry without a tournamentId gives an empty string instead of
// being skipped, so positions still line up.
QStringList idsOf(const QJsonArray& tournaments) {
    QStringList ids;
    for (const QJsonValue& tournament : tournaments)
        ids.append(tournament.toObject().value("tournamentId").toString());
    return ids;
}

} // namespace

// All tests share one in-process service, one HTTP client and one player token, set up once in
// initTestCase. init resets the request log and the cursor loop before each test, but not the
// tournaments or enrolments. The enrolment test changes those, and it is declared last, which is
// the order Qt Test runs the slots in.
class TestTournamentFlows : public QObject {
    Q_OBJECT

    devservice::DevService m_service;
    // Created in initTestCase and not in the constructor, because the base URL needs a service
    // that is already listening.
    std::unique_ptr<DevHttp> m_http;
    // Shared ownership, since loadCatalogTab takes the API as a shared pointer; the tests also
    // call it directly to work out expected values.
    std::shared_ptr<TournamentApi> m_api;
    QString m_token;

    // Picks the catalogue requests out of the log in the order they came. The path is compared
    // whole and the query is a separate field, so every page of a listing counts, while paths
    // below it, such as a tournament's lobby, do not.
    QList<devservice::RecordedRequest> cataloguePages() const {
        QList<devservice::RecordedRequest> pages;
        for (const auto& request : m_service.requests()) {
            if (request.path == QLatin1String("/v1/player/tournaments"))
                pages.append(request);
        }
        return pages;
    }

private Q_SLOTS:
    void initTestCase() {
        // Has to come first: the base URL and the port used below belong to the listening service.
        QVERIFY(m_service.listen(0) != 0);
        m_http = std::make_unique<DevHttp>(m_service.baseUrl());
        m_token = devAccessToken(*m_http);
        // A failure in initTestCase makes Qt Test skip the remaining tests, so none of them runs
        // with an empty token.
        QVERIFY(!m_token.isEmpty());
        m_api = std::make_shared<TournamentApi>(localConfig(m_service.port()), testHttp());
    }

    void init() {
        m_service.clearRequests();
        // The loop is switched on over HTTP by one test and stays on in the service; left on, it
        // would also break the paging in the tests that follow.
        m_service.setCatalogCursorLoop(false);
    }

    void myTabConcatenatesFourLists() {
        const QJsonObject mine = awaitTask(loadCatalogTab(m_api, m_token, CatalogTab::mine));
        QStringList expected;
        // The order matters, as the lists are compared element by element: first the list without
        // a status filter (the empty optional), then running, finalizing and finished.
        for (const auto& status : {std::optional<QString>(), std::optional<QString>("RUNNING"),
                                   std::optional<QString>("FINALIZING"), std::optional<QString>("FINISHED")})
            expected += idsOf(awaitTask(m_api->catalogPages(m_token, status)).value("tournaments").toArray());
        const QStringList ids = idsOf(mine.value("tournaments").toArray());
        QCOMPARE(ids, expected);

        // The registered running tournament is both in the plain list and in the running one.
        QString runningRegistered;
        for (const QJsonValue& value : mine.value("tournaments").toArray()) {
            const QJsonObject tournament = value.toObject();
            if (tournament.value("status") == QLatin1String("RUNNING") &&
                tournament.value("registrationStatus") == QLatin1String("REGISTERED"))
                runningRegistered = tournament.value("tournamentId").toString();
        }
        QVERIFY(!runningRegistered.isEmpty());
        QCOMPARE(ids.count(runningRegistered), 2);
        // Preparing and listing must keep the repeat: two copies of the id go in and two must come
        // out. The empty query and default filters leave only the tab itself to narrow the list.
        const QList<QJsonObject> listed =
            catalogListing(prepareTournaments(mine), CatalogTab::mine, QString(), K4TournamentFilters(),
                           QDateTime::currentDateTimeUtc());
        QCOMPARE(std::count_if(listed.begin(), listed.end(),
                               [&](const QJsonObject& record) {
                                   return record.value("tournamentId").toString() == runningRegistered;
                               }),
                 2);
        // The unfiltered list can hold tournaments the player has not joined; the listing for this
        // tab must have dropped them.
        for (const QJsonObject& record : listed)
            QCOMPARE(record.value("registrationStatus").toString(), QStringLiteral("REGISTERED"));
    }

    void otherTabsLoadOneList() {
        const QJsonArray finished =
            awaitTask(loadCatalogTab(m_api, m_token, CatalogTab::finished)).value("tournaments").toArray();
        // Without this check an empty answer would let the loop below pass without testing
        // anything.
        QVERIFY(!finished.isEmpty());
        for (const QJsonValue& tournament : finished)
            QCOMPARE(tournament.toObject().value("status").toString(), QStringLiteral("FINISHED"));
        // Only the start of the query is compared, because later pages carry a cursor after the
        // status. The filter must be repeated on every page.
        for (const auto& page : cataloguePages())
            QVERIFY(page.query.startsWith("status=FINISHED"));

        // The finished tab's requests are still in the log and contain "status=", which would fail
        // the check at the end.
        m_service.clearRequests();
        const QJsonArray upcoming =
            awaitTask(loadCatalogTab(m_api, m_token, CatalogTab::upcoming)).value("tournaments").toArray();
        // Equal sizes show that paging reached the last page and that this tab loads every
        // tournament the service holds, leaving any narrowing to the listing.
        QCOMPARE(upcoming.size(), m_service.tournaments().size());
        for (const auto& page : cataloguePages())
            QVERIFY(!page.query.contains("status="));
    }

    void oneFailedListFailsMyTab() {
        // One scripted failure hits whichever of the tab's list requests comes first; the other
        // lists can still succeed, and the tab must fail all the same.
        m_service.failNext("GET", QStringLiteral("/v1/player/tournaments"), 503,
                           QStringLiteral("MAINTENANCE"));
        try {
            awaitTask(loadCatalogTab(m_api, m_token, CatalogTab::mine));
            QFAIL("the tab must fail when one of its lists fails");
        } catch (const TournamentFailure& failure) {
            // The status and code of the failed list must reach the caller unchanged, not wrapped
            // in a general error for the tab.
            QCOMPARE(failure.statusCode(), std::optional<int>(503));
            QCOMPARE(failure.code(), std::optional<QString>("MAINTENANCE"));
        }
    }

    void repeatedCursorFailsAfterTheSecondPage() {
        QCOMPARE(m_http->post(QStringLiteral("/__dev/tournaments/cursor-loop"), {{"enabled", true}}).status,
                 200);
        try {
            awaitTask(m_api->catalogPages(m_token));
            QFAIL("a repeated cursor must stop the paging");
        } catch (const TournamentFailure& failure) {
            // The client itself raises this failure after good answers, so there is no HTTP
            // status, service code or correlation id to report.
            QCOMPARE(failure.statusCode(), std::optional<int>());
            QCOMPARE(failure.code(), std::optional<QString>());
            QCOMPARE(failure.correlationId(), std::optional<QString>());
        }
        const auto pages = cataloguePages();
        // The first request has no cursor and the second sends the one it was given. The second
        // answer repeats that cursor, so a third request must not follow.
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages[0].query, QString());
        QVERIFY(pages[1].query.startsWith("cursor="));
    }

    void enrolLobbyGameStarts() {
        QString id;
        int seatsTaken = 0;
        for (const QJsonValue& value :
             awaitTask(m_api->catalogPages(m_token, QStringLiteral("REGISTRATION_OPEN")))
                 .value("tournaments")
                 .toArray()) {
            const QJsonObject tournament = value.toObject();
            // Takes the first tournament the player may join. A record without eligibility reads
            // as false and is passed over. The seat count is read before enrolling, so the lobby
            // can be checked against it plus one.
            if (tournament.value("eligibility").toObject().value("eligible").toBool()) {
                id = tournament.value("tournamentId").toString();
                seatsTaken = tournament.value("registeredCount").toInt();
                break;
            }
        }
        QVERIFY(!id.isEmpty());
        // Asks the service afresh on each call, so the same lambda serves before enrolment, after
        // the game opens and for the repeat check.
        const auto active = [this] {
            return m_http->get(QStringLiteral("/v1/player/realtime/active"), m_token).json;
        };
        // Rules out a game of this tournament that was already running, which would make the later
        // checks pass for the wrong reason.
        QVERIFY(active().value("tournamentId").toString() != id);

        awaitTask(m_api->enroll(m_token, id));
        const QJsonObject lobby = awaitTask(m_api->lobby(m_token, id));
        QCOMPARE(lobby.value("participantCount").toInt(), seatsTaken + 1);
        QStringList names;
        for (const QJsonValue& participant : lobby.value("participants").toArray())
            names.append(participant.toObject().value("displayName").toString());
        QVERIFY2(names.contains(QStringLiteral("Алина Соколова")), qPrintable(names.join(", ")));
        const QJsonObject detail = awaitTask(m_api->detail(m_token, id));
        QCOMPARE(detail.value("registrationStatus").toString(), QStringLiteral("REGISTERED"));
        // Enrolment also turns the eligibility round: the tournament that was open to the player
        // now refuses a second entry and names the reason.
        QVERIFY(detail.value("eligibility")
                    .toObject()
                    .value("reasonCodes")
                    .toArray()
                    .contains("ALREADY_REGISTERED"));

        // A development route starts the game at once, so the test need not wait for the start
        // time.
        const HttpAnswer opened = m_http->post("/__dev/tournaments/" + id + "/open-game", {});
        QCOMPARE(opened.status, 200);
        QCOMPARE(opened.text("status"), QStringLiteral("RUNNING"));

        const QJsonObject game = active();
        // Compared as a JSON value, so the text "true" would not pass for the boolean.
        QCOMPARE(game.value("active"), QJsonValue(true));
        QCOMPARE(game.value("tournamentId").toString(), id);
        QVERIFY(!game.value("sessionId").toString().isEmpty());
        // The stream name is built from the session id: session "s1" must be listed as "game:s1".
        QVERIFY(game.value("streams").toArray().contains("game:" + game.value("sessionId").toString()));
        // The same game is found again, not a new session per question.
        QCOMPARE(active().value("sessionId"), game.value("sessionId"));

        try {
            awaitTask(m_api->leave(m_token, id));
            QFAIL("a started game cannot be left from the lobby");
        } catch (const TournamentFailure& failure) {
            QCOMPARE(failure.code(), std::optional<QString>("TOURNAMENT_STARTED"));
        }
    }
};

QTEST_GUILESS_MAIN(TestTournamentFlows)
#include "test_tournament_flows.moc"
