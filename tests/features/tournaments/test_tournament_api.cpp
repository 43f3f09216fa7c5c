// TournamentApi against the local service over real HTTP, and the failure built from error answers.
#include "await_task.h"
#include "dev_service.h"
#include "dev_sign_in.h"
#include "features/tournaments/tournament_api.h"
#include "network/unexpected_errors.h"
#include "test_config.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QtTest>

using namespace velmarisa;
using devservice::Reply;
using testing::awaitTask;

// Runs TournamentApi against a DevService over a local connection and checks both sides of each
// exchange: the JSON or exception that the caller gets, and the request that the service recorded.
// Answers come either from the service's own demo world or from replies queued for the next
// request to a path. The service, token and API object are made once and shared, while init()
// clears the recorded requests, so tests may address them by index. The declaration below lets
// std::optional<QString> serve as a column type in the data tables.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

const QString kCatalogue = QStringLiteral("/v1/player/tournaments");

// Builds one catalogue page for respondNext. The marker has no meaning to the API and only shows
// which page a merged result took its other fields from. An Undefined cursor leaves the key out,
// while null is written as null.
Reply page(const QJsonArray& tournaments, const QJsonValue& nextCursor, const QString& marker) {
    QJsonObject body{{"tournaments", tournaments}, {"marker", marker}};
    if (!nextCursor.isUndefined())
        body.insert(QStringLiteral("nextCursor"), nextCursor);
    return Reply::json(200, body);
}

// Something that is not an object, such as a number, yields an empty text, so the list keeps the
// length and positions of the array.
QStringList idsOf(const QJsonArray& tournaments) {
    QStringList ids;
    for (const QJsonValue& tournament : tournaments)
        ids.append(tournament.toObject().value("tournamentId").toString());
    return ids;
}

} // namespace

class TestTournamentApi : public QObject {
    Q_OBJECT

    devservice::DevService m_service;
    std::unique_ptr<DevHttp> m_http;
    std::unique_ptr<TournamentApi> m_api;
    QString m_token;

    // Compares the whole path, so requests for a single tournament below the catalogue do not
    // count. The order of arrival is kept.
    QList<devservice::RecordedRequest> requestsTo(const QString& path) const {
        QList<devservice::RecordedRequest> matching;
        for (const auto& request : m_service.requests()) {
            if (request.path == path)
                matching.append(request);
        }
        return matching;
    }

    // A tournament of the demo world that the demo player may enter now.
    QString openTournament() {
        const QJsonObject all = awaitTask(m_api->catalogPages(m_token, QStringLiteral("REGISTRATION_OPEN")));
        for (const QJsonValue& value : all.value("tournaments").toArray()) {
            const QJsonObject tournament = value.toObject();
            if (tournament.value("eligibility").toObject().value("eligible").toBool())
                return tournament.value("tournamentId").toString();
        }
        return {};
    }

private Q_SLOTS:
    void initTestCase() {
        // Port 0 lets the system pick a free one. It is known only after listen(), so the base URL
        // and the configuration below have to come later.
        QVERIFY(m_service.listen(0) != 0);
        m_http = std::make_unique<DevHttp>(m_service.baseUrl());
        m_token = devAccessToken(*m_http);
        QVERIFY(!m_token.isEmpty());
        m_api = std::make_unique<TournamentApi>(localConfig(m_service.port()), testHttp());
    }

    // Qt Test calls this before each test function and again before each data row. Queued replies
    // are not touched here, so a test should use up what it queues.
    void init() {
        m_service.clearRequests();
        m_service.setCatalogCursorLoop(false);
    }

    void fromResponse_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<HttpHeaders>("headers");
        QTest::addColumn<std::optional<QString>>("code");
        QTest::addColumn<std::optional<QString>>("correlationId");
        const HttpHeaders none;
        // Both headers are present, and the correlation id is preferred to the request id. Its
        // name is written in mixed case on purpose, as header names do not depend on case.
        const HttpHeaders both{{"x-request-id", "req-1"}, {"X-Correlation-Id", "corr-1"}};
        const std::optional<QString> absent;
        QTest::newRow("code") << QByteArray(R"({"code":"CAPACITY_REACHED","message":"full"})") << both
                              << std::optional<QString>("CAPACITY_REACHED")
                              << std::optional<QString>("corr-1");
        // The first of code, message and title that is present and not null decides. An empty code
        // does decide, and the result is no code at all instead of the message.
        QTest::newRow("empty code hides the message")
            << QByteArray(R"({"code":"","message":"Регистрация закрыта"})") << none << absent << absent;
        QTest::newRow("message only") << QByteArray(R"({"message":"Регистрация закрыта"})") << none
                                      << std::optional<QString>("Регистрация закрыта") << absent;
        QTest::newRow("title only") << QByteArray(R"({"title":"Not Found"})") << none
                                    << std::optional<QString>("Not Found") << absent;
        // A number is present and therefore decides, but it is not text, so there is again no code
        // and "busy" is not used.
        QTest::newRow("numeric code decides")
            << QByteArray(R"({"code":409,"message":"busy"})") << none << absent << absent;
        QTest::newRow("object message decides")
            << QByteArray(R"({"message":{"text":"x"},"title":"T"})") << none << absent << absent;
        // Null is the exception to that rule: it is passed over, and the message LATE becomes the
        // code.
        QTest::newRow("null code counts as absent") << QByteArray(R"({"code":null,"message":"LATE"})") << none
                                                    << std::optional<QString>("LATE") << absent;
        QTest::newRow("array body") << QByteArray(R"(["CODE"])") << none << absent << absent;
        // An unreadable body costs only the code. The headers are still used, and without a
        // correlation id the request id takes its place.
        QTest::newRow("not JSON, request id only")
            << QByteArray("<html>Bad gateway</html>") << HttpHeaders{{"x-request-id", "req-7"}} << absent
            << std::optional<QString>("req-7");
        QTest::newRow("empty body") << QByteArray() << none << absent << absent;
    }
    void fromResponse() {
        QFETCH(QByteArray, body);
        QFETCH(HttpHeaders, headers);
        QFETCH(std::optional<QString>, code);
        QFETCH(std::optional<QString>, correlationId);
        // No row depends on the status; 418 merely has to come out unchanged.
        const TournamentFailure failure = TournamentFailure::fromResponse(418, headers, body);
        QCOMPARE(failure.statusCode(), std::optional<int>(418));
        QCOMPARE(failure.code(), code);
        QCOMPARE(failure.correlationId(), correlationId);
    }

    void textForm() {
        QCOMPARE(
            TournamentFailure(409, QStringLiteral("CAPACITY_REACHED"), QStringLiteral("corr-9")).toString(),
            QStringLiteral(
                "TournamentFailure(statusCode: 409, code: CAPACITY_REACHED, correlationId: corr-9)"));
        // Missing parts are printed as null, not left out.
        QCOMPARE(TournamentFailure(std::nullopt, std::nullopt, std::nullopt).toString(),
                 QStringLiteral("TournamentFailure(statusCode: null, code: null, correlationId: null)"));
    }

    void readsCarryTheBearerAndNoContentType() {
        const QJsonObject first = awaitTask(m_api->catalog(m_token));
        const QJsonArray tournaments = first.value("tournaments").toArray();
        // A full first page together with a cursor shows that catalog() fetches one page and does
        // not walk on by itself.
        QCOMPARE(tournaments.size(), devservice::TournamentWorld::kPageSize);
        QVERIFY(first.value("nextCursor").isString());
        const QString id = tournaments.first().toObject().value("tournamentId").toString();

        QCOMPARE(awaitTask(m_api->detail(m_token, id)).value("tournamentId").toString(), id);
        // The age leagues' codes are among the leagues that the catalogue filter offers.
        QStringList codes;
        for (const QJsonValue& league : awaitTask(m_api->leagues(m_token)).value("leagues").toArray())
            codes.append(league.toObject().value("code").toString());
        // QVERIFY2 prints the code in question, which a plain check inside a loop would not show.
        for (const char* code : {"children", "school", "youth", "student", "young_adult", "higher",
                                 "premier_b", "premier_a", "super", "masters"})
            QVERIFY2(codes.contains(QLatin1String(code)), code);
        const QJsonArray materials = awaitTask(m_api->materials(m_token, id));
        QCOMPARE(materials.first().toObject().value("kind").toString(), QStringLiteral("RULES"));
        QVERIFY(awaitTask(m_api->spectatorAccess(m_token, id)).value("enabled").isBool());

        // One request for each call above, in this order: catalogue, detail, leagues, materials,
        // spectator access. Materials are therefore at index 3 below.
        QCOMPARE(m_service.requests().size(), 5);
        for (const auto& request : m_service.requests()) {
            QCOMPARE(request.method, QByteArray("GET"));
            QCOMPARE(request.header("authorization"),
                     std::optional<QByteArray>("Bearer " + m_token.toLatin1()));
            // An empty optional means that the header was not sent at all, which is different from
            // one sent with an empty value.
            QCOMPARE(request.header("content-type"), std::optional<QByteArray>());
            QCOMPARE(request.header("x-request-id"), std::optional<QByteArray>());
        }
        QCOMPARE(m_service.requests()[0].query, QString());
        QCOMPARE(m_service.requests()[3].path, QStringLiteral("/v1/player/materials"));
        // Materials take the tournament as a query parameter, whereas the detail call puts it into
        // the path.
        QCOMPARE(m_service.requests()[3].query, QStringLiteral("tournamentId=") + id);
    }

    void publicCatalogueSendsNoToken() {
        const QJsonObject first = awaitTask(m_api->publicCatalog());
        const QJsonObject record = first.value("tournaments").toArray().first().toObject();
        QVERIFY(record.contains("tournamentId"));
        // These two fields describe one player's relation to a tournament and have no place in an
        // answer to someone who is not signed in.
        QVERIFY(!record.contains("registrationStatus"));
        QVERIFY(!record.contains("eligibility"));
        QCOMPARE(m_service.requests().size(), 1);
        QCOMPARE(m_service.requests()[0].header("authorization"), std::optional<QByteArray>());
        // Leaving out the token does not leave out the client version, which goes with the
        // anonymous request too.
        QCOMPARE(m_service.requests()[0].header("x-player-version"), std::optional<QByteArray>("1.1.7"));
    }

    void identifiersAreOnePathSegment() {
        try {
            // Each awkward character has its own risk: a bare slash would start another path
            // segment, and a bare question mark would start the query and cut off /lobby.
            awaitTask(m_api->lobby(m_token, QStringLiteral("a/b c?")));
            QFAIL("an unknown tournament must be refused");
        } catch (const TournamentFailure& failure) {
            QCOMPARE(failure.statusCode(), std::optional<int>(404));
            QCOMPARE(failure.code(), std::optional<QString>("TOURNAMENT_NOT_FOUND"));
            QVERIFY(failure.correlationId().value_or(QString()).startsWith("corr-"));
        }
        // The slash became %2F, the space %20 and the question mark %3F, so the id stays one
        // segment between the catalogue path and /lobby.
        QCOMPARE(m_service.requests().last().path, kCatalogue + QStringLiteral("/a%2Fb%20c%3F/lobby"));
    }

    void commandsSendTheEmptyObject() {
        const QString id = openTournament();
        QVERIFY(!id.isEmpty());
        // Finding the tournament took requests of its own. Clearing them puts the enrolment at
        // index 0 and the leaving at index 1.
        m_service.clearRequests();
        const qint64 before = QDateTime::currentMSecsSinceEpoch() * 1000;
        QCOMPARE(awaitTask(m_api->enroll(m_token, id)).value("registrationStatus").toString(),
                 QStringLiteral("REGISTERED"));
        // The clock is read in whole milliseconds, which cuts off up to 999 microseconds. If the
        // client reads 5000400 and the clock here still says 5000 ms, the bound is 5000999 and
        // holds; without the 999 it would be 5000000 and fail.
        const qint64 after = QDateTime::currentMSecsSinceEpoch() * 1000 + 999;
        awaitTask(m_api->leave(m_token, id));

        const auto enrolment = m_service.requests()[0];
        const auto leaving = m_service.requests()[1];
        QCOMPARE(enrolment.path, kCatalogue + "/" + id + "/enroll");
        QCOMPARE(leaving.path, kCatalogue + "/" + id + "/leave");
        for (const auto& request : {enrolment, leaving}) {
            QCOMPARE(request.method, QByteArray("POST"));
            QCOMPARE(request.body, QByteArray("{}"));
            QVERIFY(request.header("content-type").value_or("").startsWith("application/json"));
        }
        // The enrolment's request id is the client's clock in microseconds, not a UUID.
        const QByteArray requestId = enrolment.header("x-request-id").value_or(QByteArray());
        // Microseconds since 1970 are at present about 1.7 million billion, a number of 16 digits.
        // Milliseconds would give 13 and a UUID would contain letters or dashes.
        QVERIFY2(QRegularExpression("^[0-9]{16}$").match(QString::fromLatin1(requestId)).hasMatch(),
                 requestId);
        QVERIFY(requestId.toLongLong() >= before && requestId.toLongLong() <= after);
        // Only the enrolment carries a request id; leaving is sent without one.
        QCOMPARE(leaving.header("x-request-id"), std::optional<QByteArray>());
    }

    void watchGivesTheSpectatorStream() {
        QString live;
        for (const QJsonValue& value : awaitTask(m_api->catalogPages(m_token, QStringLiteral("RUNNING")))
                                           .value("tournaments")
                                           .toArray()) {
            const QString id = value.toObject().value("tournamentId").toString();
            // Running alone does not make a tournament open to spectators, so each one is asked.
            // If several are, the last is taken.
            if (awaitTask(m_api->spectatorAccess(m_token, id)).value("enabled").toBool())
                live = id;
        }
        QVERIFY(!live.isEmpty());
        QCOMPARE(awaitTask(m_api->watch(m_token, live)).value("streamId").toString(), "spectator:" + live);
    }

    void catalogPagesWalksEveryPage_data() {
        QTest::addColumn<std::optional<QString>>("status");
        QTest::newRow("all") << std::optional<QString>();
        QTest::newRow("finished") << std::optional<QString>("FINISHED");
        QTest::newRow("running") << std::optional<QString>("RUNNING");
    }
    void catalogPagesWalksEveryPage() {
        QFETCH(std::optional<QString>, status);
        const QJsonArray all = awaitTask(m_api->catalogPages(m_token, status)).value("tournaments").toArray();
        QVERIFY(!all.isEmpty());
        const QStringList ids = idsOf(all);
        // A set drops repeats, so equal sizes mean that no tournament came twice, as would happen
        // if a page were fetched again.
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
        for (const QJsonValue& tournament : all) {
            if (status)
                QCOMPARE(tournament.toObject().value("status").toString(), *status);
        }
        const auto pages = requestsTo(kCatalogue);
        const qsizetype pageSize = devservice::TournamentWorld::kPageSize;
        // The number of pages is the size divided by the page size, rounded up. With pages of 20,
        // 45 records give 2 + 1 - 0 = 3 requests and 40 give 2 + 1 - 1 = 2, since an exactly full
        // last page must not lead to a further request.
        QCOMPARE(pages.size(), all.size() / pageSize + 1 - (all.size() % pageSize == 0 ? 1 : 0));
        for (qsizetype i = 0; i < pages.size(); ++i) {
            // The first request has no cursor to send, and each later one passes on the cursor of
            // the page before it.
            QCOMPARE(pages[i].query.contains("cursor="), i > 0);
            // A chosen status has to be repeated along with the cursor on later pages, not just
            // sent with the first.
            QCOMPARE(pages[i].query.contains("status=" + status.value_or("\x01")), status.has_value());
        }
    }

    void catalogPagesKeepsTheLastPage() {
        // Two replies are queued for the same path and are used in this order. The cursor contains
        // a space so that its encoding in the second request can be seen.
        m_service.respondNext("GET", kCatalogue,
                              page({QJsonObject{{"tournamentId", "a"}}, QJsonObject{{"tournamentId", "b"}}},
                                   "next page", "first"));
        m_service.respondNext("GET", kCatalogue,
                              page({QJsonObject{{"tournamentId", "c"}}, 7}, QJsonValue::Null, "last"));
        const QJsonObject result = awaitTask(m_api->catalogPages(m_token));
        // Fields other than the tournaments come from the last page, so the marker reads "last"
        // and the cursor is the null that ended the walk.
        QCOMPARE(result.value("marker").toString(), QStringLiteral("last"));
        QVERIFY(result.value("nextCursor").isNull());
        const QJsonArray tournaments = result.value("tournaments").toArray();
        // Two entries from each page, in page order: a, b, c and the number 7. Merging does not
        // look into the entries, so the number stays, and it is compared separately because
        // idsOf() would turn it into an empty text.
        QCOMPARE(tournaments.size(), 4);
        QCOMPARE(idsOf(tournaments).mid(0, 3), QStringList({"a", "b", "c"}));
        QCOMPARE(tournaments[3], QJsonValue(7));
        QCOMPARE(requestsTo(kCatalogue)[1].query, QStringLiteral("cursor=next%20page"));
    }

    void lastPageWithoutCursorMakesOneRequest() {
        // QJsonValue() is null and not Undefined, so the body does contain nextCursor, with the
        // value null. That has to end the walk as well.
        m_service.respondNext("GET", kCatalogue,
                              page({QJsonObject{{"tournamentId", "only"}}}, QJsonValue(), "one"));
        QCOMPARE(idsOf(awaitTask(m_api->catalogPages(m_token)).value("tournaments").toArray()),
                 QStringList{"only"});
        QCOMPARE(requestsTo(kCatalogue).size(), 1);
    }

    void statusBoundary_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("success");
        // The line is drawn at 400 and not after the 2xx range: a 399 answer is read like any
        // other success.
        QTest::newRow("399 succeeds") << 399 << true;
        QTest::newRow("400 fails") << 400 << false;
        QTest::newRow("503 fails") << 503 << false;
    }
    void statusBoundary() {
        QFETCH(int, status);
        QFETCH(bool, success);
        const QString path = kCatalogue + "/trn-x";
        // One body serves both outcomes: tournamentId is what a success is checked by, and code is
        // what a failure reports.
        Reply reply = Reply::json(status, {{"tournamentId", "trn-x"}, {"code", "UNAVAILABLE"}});
        reply.headers.append({QByteArray("x-correlation-id"), QByteArray("corr-boundary")});
        m_service.respondNext("GET", path, reply);
        try {
            const QJsonObject answer = awaitTask(m_api->detail(m_token, "trn-x"));
            // Reached only when nothing was thrown, so a failing status that slips through is
            // caught here. The check in the handler covers the opposite case.
            QVERIFY(success);
            QCOMPARE(answer.value("tournamentId").toString(), QStringLiteral("trn-x"));
        } catch (const TournamentFailure& failure) {
            QVERIFY(!success);
            QCOMPARE(failure.toString(),
                     QStringLiteral(
                         "TournamentFailure(statusCode: %1, code: UNAVAILABLE, correlationId: corr-boundary)")
                         .arg(status));
        }
    }

    void serviceRefusalsKeepCodeAndCorrelation() {
        // Holds for the next request alone. The second call below therefore reaches the service
        // itself, which refuses the token on its own grounds.
        m_service.failNext("GET", QStringLiteral("/v1/player/leagues"), 503, QStringLiteral("MAINTENANCE"));
        try {
            awaitTask(m_api->leagues(m_token));
            QFAIL("a refused read must raise TournamentFailure");
        } catch (const TournamentFailure& failure) {
            QCOMPARE(failure.statusCode(), std::optional<int>(503));
            QCOMPARE(failure.code(), std::optional<QString>("MAINTENANCE"));
            QVERIFY(failure.correlationId().value_or(QString()).startsWith("corr-"));
        }
        try {
            awaitTask(m_api->leagues(QStringLiteral("not-a-token")));
            QFAIL("an unknown token must be refused");
        } catch (const TournamentFailure& failure) {
            QCOMPARE(failure.statusCode(), std::optional<int>(401));
            QCOMPARE(failure.code(), std::optional<QString>("INVALID_SESSION"));
            QVERIFY(failure.correlationId().has_value());
        }
    }

    void malformedSuccessIsNotARefusal_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("notJson");
        // The last column separates two kinds of malformed answer: text that is not JSON raises
        // FormatError, and valid JSON of the wrong shape raises TypeError.
        QTest::newRow("detail as array") << kCatalogue + "/t1" << QByteArray("[]") << false;
        QTest::newRow("detail as HTML") << kCatalogue + "/t1" << QByteArray("<html></html>") << true;
        QTest::newRow("materials as object")
            << QStringLiteral("/v1/player/materials") << QByteArray("{}") << false;
        // The list is fine and only the cursor has the wrong type. It must not be taken for a
        // missing cursor, or the walk would stop early as if the catalogue were complete.
        QTest::newRow("numeric cursor")
            << kCatalogue << QByteArray(R"({"tournaments":[],"nextCursor":2})") << false;
    }
    void malformedSuccessIsNotARefusal() {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(bool, notJson);
        // The content type claims JSON in each row, the HTML one included, so it is the body that
        // decides which error is raised.
        m_service.respondNext("GET", path, Reply{200, {{"content-type", "application/json"}}, body});
        // A TournamentFailure has no handler here on purpose: it stands for a refusal by the
        // service, and if one came for a 200 answer it would leave the function and fail the test.
        try {
            // The row's path selects the call that requests it. A call to another path would miss
            // the queued reply and get the service's own answer.
            if (path.endsWith("/t1"))
                awaitTask(m_api->detail(m_token, "t1"));
            else if (path.endsWith("materials"))
                awaitTask(m_api->materials(m_token, "t1"));
            else
                awaitTask(m_api->catalogPages(m_token));
            QFAIL("a malformed answer must fail");
        } catch (const FormatError&) {
            QVERIFY(notJson);
        } catch (const TypeError&) {
            QVERIFY(!notJson);
        }
    }
};

QTEST_GUILESS_MAIN(TestTournamentApi)
#include "test_tournament_api.moc"
