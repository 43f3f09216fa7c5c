// RatingApi's requests as they reach a scripted service, and how it reads the answers.
#include "await_task.h"
#include "features/ratings/rating_api.h"
#include "network/api_failures.h"
#include "network/unexpected_errors.h"
#include "stub_service.h"
#include "test_config.h"

#include <QtTest>

#include <functional>

using namespace velmarisa;
using testing::awaitTask;

using Call = std::function<QCoro::Task<>(RatingApi&)>;
// Registers Call with Qt's meta-type system, through which addColumn() and QFETCH carry the
// operation from a data row to its test.
Q_DECLARE_METATYPE(Call)

namespace {

// RatingApi's methods return tasks of different types. This wrapper awaits the operation and drops
// its result, so that all of them fit one column, while an exception still passes through to the
// caller. The returned lambda is a coroutine that reaches the captured operation through its
// closure, so the Call must outlive the task; the tests hold it in a local until awaitTask()
// returns.
template <typename Operation> Call call(Operation operation) {
    return [operation](RatingApi& api) -> QCoro::Task<> { co_await operation(api); };
}

// Expected back in the authorization header as "Bearer tok-1".
const QString kToken = QStringLiteral("tok-1");

} // namespace

// Each data row pairs a RatingApi call with a scripted reply. The test registers the reply on a
// StubService, points a new RatingApi at its port and blocks in awaitTask() until the call ends.
// One group then inspects the request the stub recorded; the other turns the result or the
// exception type into a word and compares that.
class TestRatingApi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // "path" is the decoded route the stub answers on, without a query, while "target" is what was
    // sent, percent-encoded and with the query. Keeping both apart shows that an id such as "r/1
    // %" stays in one segment.
    void requestsCarryTheirPathQueryAndBody_data() {
        QTest::addColumn<Call>("operation");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("answer");

        // The reply has to be of the kind the call expects: an array for summary, history and
        // seasons, an object for the others. The wrong kind ends in a TypeError, as the rows of
        // answersAndRefusals show.
        const QByteArray list = "[]";
        const QByteArray map = "{}";
        QTest::newRow("summary") << call([](RatingApi& api) { return api.summary(kToken); })
                                 << "/v1/player/ratings/summary" << QByteArray("GET")
                                 << QByteArray("/v1/player/ratings/summary") << QByteArray() << list;
        QTest::newRow("history without filters")
            << call([](RatingApi& api) { return api.history(kToken); }) << "/v1/player/history"
            << QByteArray("GET") << QByteArray("/v1/player/history") << QByteArray() << list;
        // A filter left empty is not sent at all: the target ends at year=2024, with no
        // "seasonId=" behind it.
        QTest::newRow("history with a year and an empty season")
            << call([](RatingApi& api) { return api.history(kToken, {.year = 2024, .seasonId = {}}); })
            << "/v1/player/history" << QByteArray("GET") << QByteArray("/v1/player/history?year=2024")
            << QByteArray() << list;
        // Targets are compared byte for byte, so the order year, seasonId, gameModeKey, leagueCode
        // is part of what is checked. The space in "s 1" has to become %20, not a plus sign.
        QTest::newRow("history with every filter")
            << call([](RatingApi& api) {
                   return api.history(kToken, {.year = 2025,
                                               .seasonId = QStringLiteral("s 1"),
                                               .gameModeKey = QStringLiteral("blitz"),
                                               .leagueCode = QStringLiteral("gold")});
               })
            << "/v1/player/history" << QByteArray("GET")
            << QByteArray("/v1/player/history?year=2025&seasonId=s%201&gameModeKey=blitz&leagueCode=gold")
            << QByteArray() << list;
        // Each reserved character is encoded exactly once: "/" gives %2F, the space %20 and "%"
        // itself %25. An unencoded slash would split the id into two path segments.
        QTest::newRow("history detail, id in one segment")
            << call([](RatingApi& api) { return api.historyDetail(QStringLiteral("r/1 %"), kToken); })
            << "/v1/player/history/r/1 %" << QByteArray("GET") << QByteArray("/v1/player/history/r%2F1%20%25")
            << QByteArray() << map;
        // The defaults are not left for the service to fill in: scope and aroundMe=true are
        // written into the query even when the caller passes only the token.
        QTest::newRow("leaderboard defaults")
            << call([](RatingApi& api) { return api.leaderboard(kToken); })
            << "/v1/player/ratings/leaderboard" << QByteArray("GET")
            << QByteArray("/v1/player/ratings/leaderboard?scopeType=GLOBAL&scopeKey=global&aroundMe=true")
            << QByteArray() << map;
        // false is sent as aroundMe=false. Dropping it would look the same as not saying anything
        // about it.
        QTest::newRow("leaderboard of a league, not around me")
            << call([](RatingApi& api) {
                   return api.leaderboard(kToken, QStringLiteral("LEAGUE"), QStringLiteral("premier_a"),
                                          false);
               })
            << "/v1/player/ratings/leaderboard" << QByteArray("GET")
            << QByteArray("/v1/player/ratings/leaderboard?scopeType=LEAGUE&scopeKey=premier_a&aroundMe=false")
            << QByteArray() << map;
        QTest::newRow("leagues") << call([](RatingApi& api) { return api.leagues(kToken); })
                                 << "/v1/player/leagues" << QByteArray("GET")
                                 << QByteArray("/v1/player/leagues") << QByteArray() << map;
        QTest::newRow("age leagues") << call([](RatingApi& api) { return api.ageLeagues(kToken); })
                                     << "/v1/player/age-leagues" << QByteArray("GET")
                                     << QByteArray("/v1/player/age-leagues") << QByteArray() << map;
        QTest::newRow("apply, code with a slash and a space")
            << call([](RatingApi& api) {
                   return api.applyToLeague(QStringLiteral("club/a b"), QStringLiteral("Хочу играть"),
                                            kToken);
               })
            << "/v1/player/leagues/club/a b/applications" << QByteArray("POST")
            << QByteArray("/v1/player/leagues/club%2Fa%20b/applications")
            << QByteArray(R"({"message":"Хочу играть"})") << map;
        // This POST has nothing to say but still carries "{}", so it also has to declare a JSON
        // content type like the other POST.
        QTest::newRow("withdraw sends an empty object")
            << call([](RatingApi& api) {
                   return api.withdrawLeagueApplication(QStringLiteral("app/7"), kToken);
               })
            << "/v1/player/league-applications/app/7/withdraw" << QByteArray("POST")
            << QByteArray("/v1/player/league-applications/app%2F7/withdraw") << QByteArray("{}") << map;
        QTest::newRow("seasons") << call([](RatingApi& api) { return api.seasons(kToken); })
                                 << "/v1/player/seasons" << QByteArray("GET")
                                 << QByteArray("/v1/player/seasons") << QByteArray() << list;
    }
    void requestsCarryTheirPathQueryAndBody() {
        QFETCH(Call, operation);
        QFETCH(QString, path);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, answer);

        StubService service;
        service.on(path, StubService::Reply{200, answer});
        RatingApi api(localConfig(service.port()), testHttp());
        // awaitTask() lets the call's exception out, so a refused or unreadable answer fails the
        // row here, before the request is inspected.
        awaitTask(operation(api));

        // Guards constFirst() below, since QCOMPARE leaves the test on a mismatch, and also shows
        // that one call makes just one request.
        QCOMPARE(service.requests().size(), 1);
        const StubService::Request& request = service.requests().constFirst();
        QCOMPARE(request.method, method);
        QCOMPARE(request.target, target);
        QCOMPARE(request.header("authorization"), QByteArray("Bearer tok-1"));
        QCOMPARE(request.body, body);
        // Compares two truth values, so it works both ways: a POST must have the JSON content type
        // and a GET must not.
        QCOMPARE(request.header("content-type").startsWith("application/json"), method == "POST");
    }

    // Both calls pass the same league code, so a difference between the bodies can come only from
    // the request id generated inside chooseAgeLeague().
    void choosingAnAgeLeagueSendsAFreshRequestIdEachTime() {
        StubService service;
        service.on(QStringLiteral("/v1/player/age-leagues/a/b/select"), StubService::Reply{200, "{}"});
        RatingApi api(localConfig(service.port()), testHttp());
        awaitTask(api.chooseAgeLeague(QStringLiteral("a/b"), kToken));
        awaitTask(api.chooseAgeLeague(QStringLiteral("a/b"), kToken));

        QCOMPARE(service.requests().size(), 2);
        QCOMPARE(service.requests().at(0).target, QByteArray("/v1/player/age-leagues/a%2Fb/select"));
        const QString first = service.requests().at(0).json().value("requestId").toString();
        const QString second = service.requests().at(1).json().value("requestId").toString();
        // requestId is the body's only field; the league code travels in the path alone.
        QCOMPARE(service.requests().at(0).json().size(), 1);
        QVERIFY(!first.isEmpty());
        QVERIFY(first != second);
    }

    // "outcome" is "ok" or the name of the exception expected from the call. The same status can
    // mean different things on different paths, which is why the rows repeat 404.
    void answersAndRefusals_data() {
        QTest::addColumn<Call>("operation");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("outcome");

        // call() drops results, so this operation checks its own: anything but {"enabled": false}
        // throws, and the text then turns up as the outcome in place of "ok". The return type is
        // written out because a coroutine lambda cannot have it deduced.
        const auto ageLeagues = call([](RatingApi& api) -> QCoro::Task<QJsonObject> {
            const QJsonObject answer = co_await api.ageLeagues(kToken);
            if (answer != QJsonObject{{"enabled", false}})
                throw std::runtime_error("unexpected answer");
            co_return answer;
        });
        const auto leagues = call([](RatingApi& api) { return api.leagues(kToken); });
        const auto summary = call([](RatingApi& api) { return api.summary(kToken); });
        // A 404 on this path means that the feature is off, and it is turned into a normal answer.
        // The stub sends "{}", so the "enabled": false the operation sees is supplied by
        // RatingApi. A 500 on the same path is still a failure.
        QTest::newRow("age leagues off")
            << ageLeagues << "/v1/player/age-leagues" << 404 << QByteArray("{}") << "ok";
        QTest::newRow("age leagues failing")
            << ageLeagues << "/v1/player/age-leagues" << 500 << QByteArray("{}") << "RatingFailure";
        // The same status and body as for the age leagues, yet here it raises RatingFailure: the
        // lenient reading of 404 does not extend to leagues().
        QTest::newRow("a 404 elsewhere is a refusal")
            << leagues << "/v1/player/leagues" << 404 << QByteArray("{}") << "RatingFailure";
        QTest::newRow("refusal with a body") << summary << "/v1/player/ratings/summary" << 400
                                             << QByteArray(R"({"code":"X"})") << "RatingFailure";
        // Status 200 and valid JSON are not enough, because the top-level kind must match too.
        // Text that does not parse at all is told apart as FormatError in the last row.
        QTest::newRow("array where an object belongs")
            << leagues << "/v1/player/leagues" << 200 << QByteArray("[]") << "TypeError";
        QTest::newRow("object where an array belongs")
            << summary << "/v1/player/ratings/summary" << 200 << QByteArray("{}") << "TypeError";
        QTest::newRow("not JSON") << summary << "/v1/player/ratings/summary" << 200 << QByteArray("<html>")
                                  << "FormatError";
    }
    void answersAndRefusals() {
        QFETCH(Call, operation);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, outcome);

        StubService service;
        service.on(path, StubService::Reply{status, answer});
        RatingApi api(localConfig(service.port()), testHttp());
        // Stays "ok" unless one of the handlers below replaces it, so a call that wrongly succeeds
        // is reported as a mismatch too.
        QString seen = QStringLiteral("ok");
        try {
            awaitTask(operation(api));
        } catch (const RatingFailure&) {
            seen = QStringLiteral("RatingFailure");
        } catch (const TypeError&) {
            seen = QStringLiteral("TypeError");
        } catch (const FormatError&) {
            seen = QStringLiteral("FormatError");
        } catch (const std::exception& error) {
            // The general handler stands last so that it cannot take the exceptions named above
            // it. Its text becomes the outcome, which puts an unexpected error's message into the
            // failure report.
            seen = QString::fromUtf8(error.what());
        }
        QCOMPARE(seen, outcome);
    }
};

QTEST_GUILESS_MAIN(TestRatingApi)
#include "test_rating_api.moc"
