// The rating, league and award endpoints of the devservice, driven over HTTP: strict requests, the seeded
// history and tables, applications and their decisions, the age-league regime, and a game finished by the
// engine that shows up in the player's results, totals and awards.
#include "demo_questions.h"
#include "dev_http.h"
#include "dev_service.h"
#include "dev_sign_in.h"
#include "league_catalogue.h"
#include "rating_routes.h"
#include "rating_seed.h"
#include "result_recorder.h"

#include <QJsonArray>
#include <QtTest>

using namespace devservice;

namespace {

const QString kHistory = QStringLiteral("/v1/player/history");
const QString kLeaderboard = QStringLiteral("/v1/player/ratings/leaderboard");
const QString kSummary = QStringLiteral("/v1/player/ratings/summary");
const QString kLeagues = QStringLiteral("/v1/player/leagues");
const QString kAgeLeagues = QStringLiteral("/v1/player/age-leagues");

// A body that is not a JSON array, an error object for instance, comes back as an empty array.
// Callers that need entries therefore check the size or status, or use a value that an empty list
// could not supply.
QJsonArray arrayOf(const HttpAnswer& answer) {
    return QJsonDocument::fromJson(answer.body).array();
}

// The key is percent-encoded, so "a/b c%" goes out as "a%2Fb%20c%25". All three values are given
// to one arg() call because it substitutes in a single pass. With chained calls the "%20" and
// "%25" inside an encoded key could be read as further place markers. The scope type is inserted
// as it is, so it must need no encoding.
QString board(const QString& scopeType, const QString& scopeKey, bool aroundMe) {
    return kLeaderboard + QStringLiteral("?scopeType=%1&scopeKey=%2&aroundMe=%3")
                              .arg(scopeType, QString::fromLatin1(QUrl::toPercentEncoding(scopeKey)),
                                   aroundMe ? "true" : "false");
}

// Returns the first entry with the code. A missing league gives an empty object, whose fields read
// as undefined, so checks such as isObject() or a comparison with an expected text fail without a
// separate lookup check.
QJsonObject findCode(const QJsonArray& leagues, const QString& code) {
    for (const QJsonValue& league : leagues) {
        if (league.toObject().value("code").toString() == code)
            return league.toObject();
    }
    return {};
}

// numerator/denominator texts added up exactly.
ExactScore exactOf(const QJsonValue& value) {
    // Both parts travel as text and are parsed to 64-bit integers, so scores can be summed and
    // compared as fractions without the rounding a double would bring.
    const QJsonObject exact = value.toObject();
    return ExactScore::of(exact.value("numerator").toString().toLongLong(),
                          exact.value("denominator").toString().toLongLong());
}

} // namespace

// Each test function, and each data row of one, runs against a service newly built by init().
// Tests may therefore change ratings, profiles, the clock or applications without putting them
// back. Most checks go over HTTP; m_service is used to arrange state, to move the clock and to
// confirm what was stored.
class TestDevserviceRatings : public QObject {
    Q_OBJECT

    std::unique_ptr<DevService> m_service;
    // Declared after the service, so on destruction the client goes first and does not outlive the
    // server it talks to.
    std::unique_ptr<DevHttp> m_http;
    // Access token of the demo player, which get() and post() send by default.
    QString m_token;
    // Account id of the same player, for checks that go to the service objects directly or look
    // for the player's own row.
    QString m_accountId;

    // Signed in as the demo player. A request without a token, or with another player's, has to go
    // through m_http.
    HttpAnswer get(const QString& path) { return m_http->get(path, m_token); }
    // Sends the bytes unchanged, so a test can post bodies that break the rules. An empty token
    // means the demo player's, so this helper cannot make an unauthenticated request.
    HttpAnswer post(const QString& path, const QByteArray& body, const QString& token = {}) {
        return m_http->postRaw(path, body, "application/json", token.isEmpty() ? m_token : token);
    }
    // The summary entry of a scope, or an empty object.
    QJsonObject summaryEntry(const QString& scopeType, const QString& scopeKey) {
        // The summary is requested again on each call, so the same expression before and after a
        // game gives the old and the new total.
        for (const QJsonValue& entry : arrayOf(get(kSummary))) {
            if (entry.toObject().value("scopeType").toString() == scopeType &&
                entry.toObject().value("scopeKey").toString() == scopeKey)
                return entry.toObject();
        }
        return {};
    }
    // Finds an award by its stable code among both earned and available ones, requested afresh
    // each time. An unknown code gives an empty object, whose progress reads as 0.
    QJsonObject award(const QString& stableCode) {
        for (const QJsonValue& award :
             get("/v1/player/gamification?filter=ALL").json.value("achievements").toArray()) {
            if (award.toObject().value("stableCode").toString() == stableCode)
                return award.toObject();
        }
        return {};
    }
    // Season id of the quarter that holds the service's own time, not the machine's. It follows
    // clock().advance() and can be used as a scope key as well as compared with a result's
    // seasonId.
    QString activeQuarter() const {
        return m_service->ratings().calendar().quarterOf(m_service->clock().now());
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row. The order matters: the
    // service must listen before its base URL can be given to the client, and the client is needed
    // to sign in. If a check here fails, Qt Test does not run the test body.
    void init() {
        m_service = std::make_unique<DevService>();
        QVERIFY(m_service->listen() != 0);
        m_http = std::make_unique<DevHttp>(m_service->baseUrl());
        m_token = devAccessToken(*m_http);
        QVERIFY(!m_token.isEmpty());
        // The account is looked up by the address used for the demo sign-in, so the id and the
        // token belong to the same player.
        m_accountId = m_service->accounts().byEmail(QString::fromLatin1(demo::kPlayerEmail))->id;
    }

    // One row is one request with the status and error code it must get. Malformed input is
    // answered with 400, an unknown name with 404, and a well-formed request that the current
    // state or the kind of league rules out with 409. Since each row gets a fresh service, the
    // order of the rows does not matter.
    void strictRequests_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        // These locals hide the member functions get() and post() inside this function; here they
        // are just the method column.
        const QByteArray get("GET"), post("POST");
        // The demo player's seeded application to this league is already rejected and so does not
        // block a new one. The rows that use this path are refused for their body and not for a
        // pending application.
        const QString apply = QStringLiteral("/v1/player/leagues/campus/applications");
        QTest::newRow("summary by POST")
            << post << kSummary << QByteArray("{}") << 405 << "METHOD_NOT_ALLOWED";
        QTest::newRow("summary with a query")
            << get << kSummary + "?scope=GLOBAL" << QByteArray() << 400 << "UNKNOWN_QUERY_PARAMETER";
        QTest::newRow("two-digit year")
            << get << kHistory + "?year=24" << QByteArray() << 400 << "INVALID_YEAR";
        QTest::newRow("year with a letter")
            << get << kHistory + "?year=20x4" << QByteArray() << 400 << "INVALID_YEAR";
        // A filter that is present but empty is an error. It is not treated like a filter that was
        // left out.
        QTest::newRow("empty season filter")
            << get << kHistory + "?seasonId=" << QByteArray() << 400 << "INVALID_QUERY_PARAMETER";
        QTest::newRow("unknown history filter")
            << get << kHistory + "?mode=blitz" << QByteArray() << 400 << "UNKNOWN_QUERY_PARAMETER";
        QTest::newRow("unknown result")
            << get << kHistory + "/rr-999999" << QByteArray() << 404 << "RESULT_NOT_FOUND";
        // Scope type, scope key and aroundMe are all required. This row and the next leave out one
        // each and expect the same code.
        QTest::newRow("leaderboard without aroundMe")
            << get << kLeaderboard + "?scopeType=GLOBAL&scopeKey=global" << QByteArray() << 400
            << "QUERY_PARAMETER_REQUIRED";
        QTest::newRow("leaderboard without scope key")
            << get << kLeaderboard + "?scopeType=GLOBAL&aroundMe=true" << QByteArray() << 400
            << "QUERY_PARAMETER_REQUIRED";
        QTest::newRow("unknown scope type")
            << get << board("WEEKLY", "global", true) << QByteArray() << 400 << "INVALID_SCOPE_TYPE";
        // Written out by hand because board() can only produce "true" or "false".
        QTest::newRow("aroundMe as yes")
            << get << kLeaderboard + "?scopeType=GLOBAL&scopeKey=global&aroundMe=yes" << QByteArray() << 400
            << "INVALID_AROUND_ME";
        // The scope type is valid here, so the unknown key gives 404, unlike the 400 for an
        // unknown type above.
        QTest::newRow("global scope under another key")
            << get << board("GLOBAL", "world", true) << QByteArray() << 404 << "SCOPE_NOT_FOUND";
        QTest::newRow("unknown league table")
            << get << board("LEAGUE", "chess", true) << QByteArray() << 404 << "LEAGUE_NOT_FOUND";
        QTest::newRow("unknown season table")
            << get << board("SEASON_GLOBAL", "1999-q1", true) << QByteArray() << 404 << "SCOPE_NOT_FOUND";
        // A season on its own does not name a season league table: the key lacks its league part,
        // and the answer is the same as for an unknown scope.
        QTest::newRow("season league without league")
            << get << board("SEASON_LEAGUE", "2026-q1", true) << QByteArray() << 404 << "SCOPE_NOT_FOUND";
        // A missing filter and a wrongly written one share the code INVALID_FILTER, and the next
        // row shows that the value is case-sensitive.
        QTest::newRow("awards without filter")
            << get << QStringLiteral("/v1/player/gamification") << QByteArray() << 400 << "INVALID_FILTER";
        QTest::newRow("awards with a lower-case filter")
            << get << QStringLiteral("/v1/player/gamification?filter=all") << QByteArray() << 400
            << "INVALID_FILTER";
        // The message key must be there, must be a string and must be the only key. An empty
        // string is still a valid message, as the rows for other leagues and the application test
        // use it.
        QTest::newRow("application without message")
            << post << apply << QByteArray("{}") << 400 << "INVALID_REQUEST";
        QTest::newRow("application with a number")
            << post << apply << QByteArray(R"({"message":5})") << 400 << "INVALID_REQUEST";
        QTest::newRow("application with another key")
            << post << apply << QByteArray(R"({"message":"","team":"x"})") << 400 << "INVALID_REQUEST";
        // 1001 characters are too many. The body is otherwise well formed, so the length has a
        // code of its own instead of INVALID_REQUEST.
        QTest::newRow("application too long")
            << post << apply << (R"({"message":")" + QByteArray(1001, 'a') + R"("})") << 400
            << "MESSAGE_TOO_LONG";
        QTest::newRow("application to an unknown league")
            << post << QStringLiteral("/v1/player/leagues/chess/applications")
            << QByteArray(R"({"message":""})") << 404 << "LEAGUE_NOT_FOUND";
        // This league exists but is not joined by application, hence 409 where the unknown league
        // above gets 404. The two rows after it cover special leagues that take no applications
        // either.
        QTest::newRow("application to a standard league")
            << post << QStringLiteral("/v1/player/leagues/gold/applications")
            << QByteArray(R"({"message":""})") << 409 << "APPLICATIONS_NOT_ACCEPTED";
        QTest::newRow("application to an organiser's league")
            << post << QStringLiteral("/v1/player/leagues/school_cup/applications")
            << QByteArray(R"({"message":""})") << 409 << "APPLICATIONS_NOT_ACCEPTED";
        QTest::newRow("application to an open city club")
            << post << QStringLiteral("/v1/player/leagues/kazan_club/applications")
            << QByteArray(R"({"message":""})") << 409 << "APPLICATIONS_NOT_ACCEPTED";
        // Relies on the seeded application la-1002, which is still pending for this league.
        QTest::newRow("second application while one is pending")
            << post << QStringLiteral("/v1/player/leagues/erudit_club/applications")
            << QByteArray(R"({"message":"ещё раз"})") << 409 << "APPLICATION_PENDING";
        // la-1002 could be withdrawn, so the extra key in the body is what gets the request
        // refused. Withdrawal takes an empty object.
        QTest::newRow("withdrawal with a reason")
            << post << QStringLiteral("/v1/player/league-applications/la-1002/withdraw")
            << QByteArray(R"({"reason":"x"})") << 400 << "INVALID_REQUEST";
        QTest::newRow("withdrawal of an unknown application")
            << post << QStringLiteral("/v1/player/league-applications/la-9/withdraw") << QByteArray("{}")
            << 404 << "APPLICATION_NOT_FOUND";
        // la-1001 is seeded as rejected. The application is found, but only a pending one can be
        // withdrawn.
        QTest::newRow("withdrawal of a decided application")
            << post << QStringLiteral("/v1/player/league-applications/la-1001/withdraw") << QByteArray("{}")
            << 409 << "APPLICATION_NOT_PENDING";
        // A missing requestId is a malformed request, while the empty one in the next row has its
        // own code, REQUEST_ID_REQUIRED.
        QTest::newRow("choice without request id")
            << post << QStringLiteral("/v1/player/age-leagues/higher/select") << QByteArray("{}") << 400
            << "INVALID_REQUEST";
        QTest::newRow("choice with an empty request id")
            << post << QStringLiteral("/v1/player/age-leagues/higher/select")
            << QByteArray(R"({"requestId":""})") << 400 << "REQUEST_ID_REQUIRED";
        // "gold" is a real code, but of a standard league. The age-league endpoint looks among age
        // leagues and so reports it as not found.
        QTest::newRow("choice of an unknown league")
            << post << QStringLiteral("/v1/player/age-leagues/gold/select")
            << QByteArray(R"({"requestId":"r"})") << 404 << "LEAGUE_NOT_FOUND";
        // The player's base league is young_adult, and leagues below the base are not open to
        // choice. The league exists, so the answer is 409 and not 404.
        QTest::newRow("choice of a younger league")
            << post << QStringLiteral("/v1/player/age-leagues/student/select")
            << QByteArray(R"({"requestId":"r"})") << 409 << "LEAGUE_NOT_SELECTABLE";
    }
    void strictRequests() {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        // The body column is ignored for GET rows; any other method value is sent as a POST.
        const HttpAnswer answer = method == "GET" ? get(path) : post(path, body);
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.code(), code);
        // A 405 answer is compared by status and code alone; the other refusals must also carry a
        // title and a correlation id.
        if (status != 405) {
            QVERIFY(!answer.text("title").isEmpty());
            QVERIFY(answer.header("x-correlation-id").startsWith("corr-"));
        }
    }

    // The path doubles as the row name, so a failure names the endpoint. The refusal has to come
    // before any lookup, which is why it does not matter whether the result id in the list exists.
    void everyEndpointWantsTheBearer_data() {
        QTest::addColumn<QString>("path");
        for (const QString& path :
             {kSummary, kHistory, kHistory + "/rr-000001", board("GLOBAL", "global", true), kLeagues,
              kAgeLeagues, QStringLiteral("/v1/player/seasons"),
              QStringLiteral("/v1/player/gamification?filter=ALL")})
            QTest::newRow(qPrintable(path)) << path;
    }
    void everyEndpointWantsTheBearer() {
        QFETCH(QString, path);
        // Goes round the get() helper, which would add the demo player's token.
        const HttpAnswer answer = m_http->get(path);
        QCOMPARE(answer.status, 401);
        QCOMPARE(answer.code(), QStringLiteral("AUTHORIZATION_REQUIRED"));
    }

    // Codes and ids with "/", a space or "%" reach the endpoint as one segment, and the refusal names them.
    void encodedSegmentsReachTheEndpoint() {
        // Each special character would break an unencoded path in its own way: the slash would
        // split the segment, and the space and the bare percent sign are not valid there. Encoded,
        // the code is "a%2Fb%20c%25". The message must end with the original text, which shows
        // that the segment was decoded exactly once.
        const QString code = QStringLiteral("a/b c%");
        const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(code));
        const HttpAnswer apply =
            post("/v1/player/leagues/" + segment + "/applications", R"({"message":"x"})");
        QCOMPARE(apply.status, 404);
        QCOMPARE(apply.code(), QStringLiteral("LEAGUE_NOT_FOUND"));
        QVERIFY2(apply.text("message").endsWith(code), qPrintable(apply.text("message")));

        // The request id is valid, so the refusal comes from the league code.
        const HttpAnswer choice =
            post("/v1/player/age-leagues/" + segment + "/select", R"({"requestId":"r1"})");
        QCOMPARE(choice.code(), QStringLiteral("LEAGUE_NOT_FOUND"));
        QVERIFY(choice.text("message").endsWith(code));

        const HttpAnswer withdrawal = post("/v1/player/league-applications/" + segment + "/withdraw", "{}");
        QCOMPARE(withdrawal.code(), QStringLiteral("APPLICATION_NOT_FOUND"));
        QVERIFY(withdrawal.text("message").endsWith(code));

        const HttpAnswer result = get(kHistory + "/" + segment);
        QCOMPARE(result.code(), QStringLiteral("RESULT_NOT_FOUND"));
        QVERIFY(result.text("message").endsWith(code));

        // board() encodes the key itself, so it is given the plain code. Passing the encoded
        // segment would encode it twice.
        const HttpAnswer table = get(board("LEAGUE", code, false));
        QCOMPARE(table.code(), QStringLiteral("LEAGUE_NOT_FOUND"));
        QVERIFY(table.text("message").endsWith(code));
    }

    // Another player's application and results are as unknown as ones that never existed.
    void anotherPlayersRecordsAreNotFound() {
        // Access token of a second seeded player, used below on records of the demo player.
        const QString mark = devAccessToken(*m_http, demo::kHighContrastEmail);
        QVERIFY(!mark.isEmpty());
        const QString demoResult =
            arrayOf(get(kHistory)).first().toObject().value("resultRevisionId").toString();
        // The owner can read the result, so the 404 that follows for the same id is due to the
        // other account and not to a wrong id.
        QCOMPARE(get(kHistory + "/" + demoResult).status, 200);
        const HttpAnswer foreign = m_http->get(kHistory + "/" + demoResult, mark);
        QCOMPARE(foreign.status, 404);
        QCOMPARE(foreign.code(), QStringLiteral("RESULT_NOT_FOUND"));

        const HttpAnswer withdrawal = post("/v1/player/league-applications/la-1002/withdraw", "{}", mark);
        QCOMPARE(withdrawal.status, 404);
        QCOMPARE(withdrawal.code(), QStringLiteral("APPLICATION_NOT_FOUND"));
        // Read from the service itself, to show that the refused withdrawal left the owner's
        // application as it was.
        QCOMPARE(m_service->leagues().application("la-1002")->status, QStringLiteral("PENDING"));
    }

    void seededHistoryIsNewestFirstAndVaried() {
        const QJsonArray history = arrayOf(get(kHistory));
        QVERIFY2(history.size() >= 25, qPrintable(QString::number(history.size())));
        // Sets drop duplicates, so their sizes count distinct values. Comparing the number of
        // revision ids with the length of the history then proves that no id occurs twice.
        QSet<QString> seasons, modes, leagues, revisions;
        int unrated = 0, withoutDelta = 0;
        // Starts invalid, so the first entry has nothing to be compared with. After the loop it
        // holds the finish time of the oldest entry, which the last check of this function needs.
        QDateTime previous;
        for (const QJsonValue& value : history) {
            const QJsonObject entry = value.toObject();
            const QDateTime finished =
                QDateTime::fromString(entry.value("finishedAt").toString(), Qt::ISODateWithMs);
            QVERIFY(finished.isValid());
            // Equal finish times are allowed; a later entry must just not be newer than the one
            // before it.
            QVERIFY(!previous.isValid() || finished <= previous);
            previous = finished;
            seasons.insert(entry.value("seasonId").toString());
            modes.insert(entry.value("gameModeKey").toString());
            leagues.insert(entry.value("leagueCode").toString());
            revisions.insert(entry.value("resultRevisionId").toString());
            QVERIFY(!entry.value("tournamentTitle").toString().isEmpty());
            QVERIFY(entry.value("place").toInt() >= 1);
            QCOMPARE(entry.value("totalScore").toDouble(),
                     exactOf(entry.value("totalScoreExact")).toDouble());
            const QString state = entry.value("ratingState").toString();
            QVERIFY(state == QLatin1String("APPLIED") || state == QLatin1String("NOT_APPLIED"));
            // The two counts are separate because they answer different questions: whether the
            // result counted for the rating, and whether a delta was sent. An applied result must
            // have a delta; for a result that was not applied, this loop accepts either.
            unrated += state == QLatin1String("NOT_APPLIED") ? 1 : 0;
            withoutDelta += entry.contains("ratingDelta") ? 0 : 1;
            QVERIFY(state == QLatin1String("NOT_APPLIED") || entry.contains("ratingDelta"));
        }
        QCOMPARE(revisions.size(), history.size());
        QVERIFY(seasons.size() >= 6);
        QVERIFY(modes.size() >= 4);
        QVERIFY(leagues.size() >= 2);
        QVERIFY(unrated >= 2);
        QVERIFY(withoutDelta >= 1);
        // Two years of play.
        QVERIFY(previous < m_service->clock().now().addDays(-600));
    }

    // Each filter keeps exactly the entries that match it; the value is taken from the oldest entry.
    void historyFilters_data() {
        // The column lists query keys, not values. historyFilters() takes the values from the
        // seeded data, so the rows stay valid when the seed's dates move.
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("year") << QStringList{"year"};
        QTest::newRow("season") << QStringList{"seasonId"};
        QTest::newRow("game mode") << QStringList{"gameModeKey"};
        QTest::newRow("league") << QStringList{"leagueCode"};
        QTest::newRow("season and game mode") << QStringList{"seasonId", "gameModeKey"};
        QTest::newRow("all four") << QStringList{"year", "seasonId", "gameModeKey", "leagueCode"};
    }
    void historyFilters() {
        QFETCH(QStringList, keys);
        const QJsonArray all = arrayOf(get(kHistory));
        const QJsonObject oldest = all.last().toObject();
        // An entry has no year field, so the year is the first four characters of its ISO finish
        // time: "2025-03-01T10:00:00.000Z" gives "2025". The other filters have the same name as
        // the field they match.
        const auto valueOf = [](const QJsonObject& entry, const QString& key) {
            return key == QLatin1String("year") ? entry.value("finishedAt").toString().left(4)
                                                : entry.value(key).toString();
        };
        QUrlQuery query;
        for (const QString& key : keys)
            query.addQueryItem(key, valueOf(oldest, key));
        // The expected list is filtered from the full history in its original order, so the
        // comparison below checks the order and the complete entries as well as which ones were
        // kept.
        QJsonArray expected;
        for (const QJsonValue& entry : all) {
            bool keep = true;
            // Several filters combine as "and": one mismatch is enough to drop the entry.
            for (const QString& key : keys)
                keep = keep && valueOf(entry.toObject(), key) == valueOf(oldest, key);
            if (keep)
                expected.append(entry);
        }
        QVERIFY(!expected.isEmpty());
        // A filter the service ignored would return the full history. Requiring each single filter
        // to drop something makes that visible; a combination can only be narrower than its parts.
        if (keys.size() == 1)
            QVERIFY2(expected.size() < all.size(), "the filter must leave something out");
        const HttpAnswer filtered = get(kHistory + "?" + query.toString(QUrl::FullyEncoded));
        QCOMPARE(filtered.status, 200);
        QCOMPARE(arrayOf(filtered), expected);
    }

    void historyDetailAddsUp() {
        const QJsonObject entry = arrayOf(get(kHistory)).first().toObject();
        const HttpAnswer answer = get(kHistory + "/" + entry.value("resultRevisionId").toString());
        QCOMPARE(answer.status, 200);
        const QJsonObject detail = answer.json;
        // The detail must repeat every field of the list entry with the same value, so a field
        // added to the list has to appear here too.
        for (auto it = entry.begin(); it != entry.end(); ++it)
            QCOMPARE(detail.value(it.key()), it.value());

        const QJsonArray standings = detail.value("standings").toArray();
        QVERIFY(standings.size() >= 6 && standings.size() <= 10);
        int own = 0;
        int previousPlace = 0;
        for (const QJsonValue& value : standings) {
            const QJsonObject row = value.toObject();
            // Places may repeat for a tie but may not go down. Starting from 0 lets any first
            // place through.
            QVERIFY(row.value("place").toInt() >= previousPlace);
            previousPlace = row.value("place").toInt();
            QVERIFY(!row.value("displayName").toString().isEmpty());
            if (row.value("own").toBool()) {
                ++own;
                // The player's own row in the standings must agree with the history entry, both in
                // place and in the exact score.
                QCOMPARE(row.value("place"), entry.value("place"));
                QCOMPARE(row.value("totalScoreExact"), entry.value("totalScoreExact"));
                QCOMPARE(row.value("displayName").toString(), QStringLiteral("Алина Соколова"));
            }
        }
        QCOMPARE(own, 1);

        // Review questions must come from the demo pack, so its texts are collected for the lookup
        // below.
        QStringList pack;
        for (const DemoQuestion& question : demoQuestions())
            pack.append(question.text);
        const QJsonArray review = detail.value("answerReview").toArray();
        QVERIFY(!review.isEmpty());
        QHash<QString, int> outcomes;
        ExactScore sum;
        for (int i = 0; i < review.size(); ++i) {
            const QJsonObject item = review.at(i).toObject();
            QCOMPARE(item.value("questionNumber").toInt(), i + 1);
            QVERIFY(pack.contains(item.value("questionText").toString()));
            const QString outcome = item.value("outcome").toString();
            ++outcomes[outcome];
            // An answer key is sent exactly when something was answered; a skipped question has no
            // such field at all.
            QCOMPARE(item.contains("selectedAnswerKey"), outcome != QLatin1String("NO_ANSWER"));
            // With no answer the selected key is undefined and so unequal to the correct one,
            // which fits NO_ANSWER. One comparison therefore covers all three outcomes.
            QCOMPARE(item.value("selectedAnswerKey") == item.value("correctAnswerKey"),
                     outcome == QLatin1String("CORRECT"));
            QVERIFY(!item.value("correctAnswerText").toString().isEmpty());
            sum = sum + exactOf(item.value("earnedPointsExact"));
        }
        // The points of the single questions must add up to the total as fractions; a sum of
        // doubles could hide or invent a small difference.
        QCOMPARE(sum, exactOf(detail.value("totalScoreExact")));
        QCOMPARE(detail.value("correctAnswers").toInt(), outcomes.value("CORRECT"));
        QCOMPARE(detail.value("incorrectAnswers").toInt(), outcomes.value("INCORRECT"));
        QCOMPARE(detail.value("skippedAnswers").toInt(), outcomes.value("NO_ANSWER"));
        // Basis points are rounded down by integer division: 7 correct of 12 give 70000 / 12 =
        // 5833. The review was checked above to be non-empty, so the divisor is not 0.
        QCOMPARE(detail.value("accuracyBasisPoints").toInt(),
                 outcomes.value("CORRECT") * 10000 / review.size());
    }

    // The summary names every scope of the player, and each place is the one its table shows.
    void summaryAgreesWithTheTables() {
        // Each summary entry is followed to its own table, using the type and key just as the
        // summary gives them. This also proves that those pairs are accepted by the leaderboard.
        const QJsonArray summary = arrayOf(get(kSummary));
        QSet<QString> types;
        for (const QJsonValue& value : summary) {
            const QJsonObject entry = value.toObject();
            const QString type = entry.value("scopeType").toString();
            const QString key = entry.value("scopeKey").toString();
            types.insert(type);
            const QJsonObject me = get(board(type, key, true)).json.value("me").toObject();
            QCOMPARE(me.value("place"), entry.value("place"));
            QCOMPARE(me.value("total"), entry.value("total"));
            QCOMPARE(me.value("accountId").toString(), m_accountId);
        }
        // The exact set is compared. SEASON is absent because it is a second name for the
        // SEASON_GLOBAL tables and the summary does not list it.
        QCOMPARE(types, (QSet<QString>{"GLOBAL", "LEAGUE", "SEASON_GLOBAL", "SEASON_LEAGUE"}));
        QVERIFY(!summaryEntry("LEAGUE", "young_adult").isEmpty());
        QVERIFY(!summaryEntry("SEASON_GLOBAL", activeQuarter()).isEmpty());
    }

    void leaderboardTopAndAroundMe() {
        // The table must hold more rows than the seeded rivals alone, which leaves room for the
        // demo player.
        QVERIFY(m_service->ratings().ranking("GLOBAL", "global").size() > kSeededRivals);
        const QJsonObject around = get(board("GLOBAL", "global", true)).json;
        const QJsonObject me = around.value("me").toObject();
        const int place = me.value("place").toInt();
        // The index arithmetic below needs a player well past place 105. Nearer the top, the rows
        // around the player would overlap the first hundred and the list would be shorter.
        QVERIFY2(place > 1000, "the demo player stands deep in the table");
        const QJsonArray items = around.value("items").toArray();
        // 100 top rows, 5 above the player, the player, and 5 below make 111.
        QCOMPARE(items.size(), qsizetype(RatingRoutes::kTopRows + 2 * RatingRoutes::kAroundRows + 1));
        QJsonObject previous;
        for (int i = 0; i < items.size(); ++i) {
            const QJsonObject item = items.at(i).toObject();
            // The first hundred rows are places 1 to 100, then the list jumps to the player's
            // surroundings. For a player at place 1500, index 100 is place 1495, index 105 is 1500
            // and index 110 is 1505.
            const int expectedPlace = i < 100 ? i + 1 : place - 5 + (i - 100);
            QCOMPARE(item.value("place").toInt(), expectedPlace);
            for (const char* key : {"displayName", "city", "avatarKey", "accountId"})
                QVERIFY2(!item.value(key).toString().isEmpty(), key);
            QVERIFY(item.value("tournamentsPlayed").toInt() > 0);
            // Total descending, then account id: no two rows share a place.
            if (!previous.isEmpty()) {
                const int before = previous.value("total").toInt(), now = item.value("total").toInt();
                // This also holds across the jump from row 100 to the player's surroundings, since
                // both parts come from the same ordering.
                QVERIFY(before > now || (before == now && previous.value("accountId").toString() <
                                                              item.value("accountId").toString()));
            }
            previous = item;
        }
        // Five rows stand between the top hundred and the player, so the player's own row is at
        // index 105.
        const QJsonObject own = items.at(100 + 5).toObject();
        QCOMPARE(own.value("accountId").toString(), m_accountId);
        QCOMPARE(own.value("total"), me.value("total"));
        QCOMPARE(own.value("displayName").toString(), QStringLiteral("Алина Соколова"));

        const QJsonObject top = get(board("GLOBAL", "global", false)).json;
        QCOMPARE(top.value("items").toArray().size(), 100);
        // The own entry is sent with aroundMe=false too; the parameter affects only the extra
        // rows.
        QCOMPARE(top.value("me").toObject(), me);
        const QJsonArray topItems = top.value("items").toArray();
        for (int i = 0; i < 100; ++i)
            QCOMPARE(topItems.at(i), items.at(i));
    }

    // A player in the top hundred gets no extra rows, and one with no row gets a null own entry.
    void leaderboardEdges() {
        const QJsonObject fifth =
            get(board("GLOBAL", "global", false)).json.value("items").toArray().at(4).toObject();
        // One point more than the fifth row puts the player above it and everyone below it. At
        // most four rows can then stand higher, so the place is 5 or better however ties are
        // broken.
        m_service->ratings().seedRow("GLOBAL", "global", m_accountId, fifth.value("total").toInt() + 1, 1);
        const QJsonObject high = get(board("GLOBAL", "global", true)).json;
        // The player is already among the top rows, so asking for the surroundings adds nothing
        // and repeats nobody.
        QCOMPARE(high.value("items").toArray().size(), 100);
        QVERIFY(high.value("me").toObject().value("place").toInt() <= 5);

        // The player's application here was rejected, so there is no own row. The entry is sent as
        // null, and the rest of the table is still listed.
        const QJsonObject none = get(board("LEAGUE", "campus", true)).json;
        QVERIFY(none.value("me").isNull());
        QVERIFY(!none.value("items").toArray().isEmpty());
    }

    // withMe says whether the demo player must have a row. The rows cover the different ways into
    // a league: by rating, by city, by application and by age.
    void leagueTablesHoldTheirPlayers_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("withMe");
        QTest::newRow("standard league by rating") << "gold" << true;
        QTest::newRow("open city club") << "kazan_club" << true;
        QTest::newRow("league by application") << "campus" << false;
        QTest::newRow("own age league") << "young_adult" << true;
        QTest::newRow("another age league") << "masters" << false;
    }
    void leagueTablesHoldTheirPlayers() {
        QFETCH(QString, code);
        QFETCH(bool, withMe);
        const QJsonObject table = get(board("LEAGUE", code, true)).json;
        QCOMPARE(table.value("me").isObject(), withMe);
        const QJsonArray items = table.value("items").toArray();
        QVERIFY(!items.isEmpty());
        // Each lookup yields null when the code is not in its list, and the checks in the loop
        // depend on what was found. A code found in neither is checked just for the own entry and
        // for having rows.
        const StandardLeague* standard = standardLeague(code);
        const SpecialLeague* special = specialLeague(code);
        for (const QJsonValue& value : items) {
            const QJsonObject item = value.toObject();
            const int total = item.value("total").toInt();
            // The rating bounds are inclusive. The maximum is optional, and without one the league
            // is open at the top.
            if (standard)
                QVERIFY(total >= standard->minRating &&
                        (!standard->maxRating || total <= *standard->maxRating));
            // In an open city club the city decides who belongs, so each row must show the club's
            // city. Other special leagues need a recorded membership, which the next check reads
            // from the service.
            if (special && !special->openCity.isEmpty())
                QCOMPARE(item.value("city").toString(), special->openCity);
            if (special && special->openCity.isEmpty())
                QVERIFY(m_service->leagues().memberSince(item.value("accountId").toString(), code).isValid());
        }
    }

    void seasonsCoverEveryStateAndEachHasATable() {
        const QJsonArray seasons = arrayOf(get("/v1/player/seasons"));
        QHash<QString, int> states;
        for (const QJsonValue& value : seasons) {
            const QJsonObject season = value.toObject();
            const QString state = season.value("state").toString();
            ++states[state];
            QVERIFY(!season.value("name").toString().isEmpty());
            // The timestamps are compared as text, which gives the time order as long as both are
            // written in the same ISO format and zone.
            QVERIFY(season.value("startsAt").toString() < season.value("endsAt").toString());
            const HttpAnswer table = get(board("SEASON_GLOBAL", season.value("id").toString(), true));
            QCOMPARE(table.status, 200);
            const QJsonArray items = table.json.value("items").toArray();
            // A planned season has a table that answers with 200 and no rows, while in any other
            // state there must be rows. A season that has not begun is thus not reported as an
            // unknown scope.
            QCOMPARE(items.isEmpty(), state == QLatin1String("PLANNED"));
            if (state == QLatin1String("PLANNED"))
                QVERIFY(table.json.value("me").isNull());
        }
        // One or two seasons may be active at once, so code that reads this list must not rely on
        // a single active one.
        QVERIFY(states.value("ACTIVE") >= 1 && states.value("ACTIVE") <= 2);
        QVERIFY(states.value("CLOSED") >= 1 && states.value("ARCHIVED") >= 1 && states.value("PLANNED") >= 1);
        // The SEASON scope names the same tables.
        QCOMPARE(get(board("SEASON", activeQuarter(), true)).json,
                 get(board("SEASON_GLOBAL", activeQuarter(), true)).json);
    }

    void catalogueListsEveryKindOfLeague() {
        const QJsonObject catalogue = get(kLeagues).json;
        const int total = catalogue.value("ratingTotal").toInt();
        // The catalogue and the summary must report the same global total, since that total
        // decides the standard league.
        QCOMPARE(total, summaryEntry("GLOBAL", "global").value("total").toInt());
        const QJsonArray leagues = catalogue.value("leagues").toArray();
        QHash<QString, int> kinds;
        QStringList codes;
        int standardMembers = 0;
        for (const QJsonValue& value : leagues) {
            const QJsonObject league = value.toObject();
            ++kinds[league.value("kind").toString()];
            codes.append(league.value("code").toString());
            // A standard league carries a membership when the player's total lies within its
            // bounds. An absent maxRating means there is no upper limit. Counting the hits and
            // expecting 1 below shows that the leagues do not overlap at this total.
            if (league.value("kind") == QLatin1String("STANDARD") && league.contains("membership")) {
                ++standardMembers;
                QVERIFY(total >= league.value("minRating").toInt());
                QVERIFY(!league.contains("maxRating") || total <= league.value("maxRating").toInt());
                QCOMPARE(league.value("badgeKey").toString(), "league-" + league.value("code").toString());
            }
        }
        QCOMPARE(standardMembers, 1);
        QCOMPARE(kinds.value("STANDARD"), 7);
        QVERIFY(kinds.value("SPECIAL") >= 3);
        QCOMPARE(kinds.value("AGE"), 10);
        // Codes must differ across all kinds, because a LEAGUE table is addressed by its code
        // alone, without the kind.
        QCOMPARE(QSet<QString>(codes.begin(), codes.end()).size(), codes.size());
        // The tournament catalogue's league filter reads the age leagues' codes and names from here.
        QCOMPARE(findCode(leagues, "premier_b").value("name").toString(), QStringLiteral("Премьер-лига «Б»"));
        // The oldest age league has no upper age, and the field is left out instead of being sent
        // with a filler value.
        QVERIFY(!findCode(leagues, "masters").contains("maxAge"));
        QCOMPARE(findCode(leagues, "young_adult").value("membership").isObject(), true);
        QCOMPARE(findCode(leagues, "kazan_club").value("membership").isObject(), true);
        // The two seeded applications, one rejected and one pending, are compared as whole
        // objects, so an extra field would fail. Other tests rely on these ids and states.
        QCOMPARE(findCode(leagues, "campus").value("application").toObject(),
                 QJsonObject({{"id", "la-1001"}, {"status", "REJECTED"}}));
        QCOMPARE(findCode(leagues, "erudit_club").value("application").toObject(),
                 QJsonObject({{"id", "la-1002"}, {"status", "PENDING"}}));
    }

    void applicationsAreDecidedWithdrawnAndMadeAgain() {
        // Reads the catalogue again on each call, so it shows the state after the latest decision.
        const auto applicationOf = [this](const QString& code) {
            return findCode(get(kLeagues).json.value("leagues").toArray(), code)
                .value("application")
                .toObject();
        };
        // A rejected application may be made again, as a new one.
        const HttpAnswer made =
            post("/v1/player/leagues/campus/applications", R"({"message":"Магистратура КФУ"})");
        QCOMPARE(made.status, 200);
        const QString first = made.text("id");
        QVERIFY(first != QLatin1String("la-1001"));
        // The complete answer is compared. The order of keys does not matter in a JSON object, but
        // a missing or additional key does.
        QCOMPARE(made.json, QJsonObject({{"id", first},
                                         {"status", "PENDING"},
                                         {"leagueCode", "campus"},
                                         {"message", "Магистратура КФУ"}}));
        QCOMPARE(applicationOf("campus").value("status").toString(), QStringLiteral("PENDING"));

        const HttpAnswer withdrawn = post("/v1/player/league-applications/" + first + "/withdraw", "{}");
        QCOMPARE(withdrawn.json, QJsonObject({{"id", first}, {"status", "WITHDRAWN"}}));
        // A withdrawn application is settled, so withdrawing it a second time is refused.
        QCOMPARE(post("/v1/player/league-applications/" + first + "/withdraw", "{}").code(),
                 QStringLiteral("APPLICATION_NOT_PENDING"));

        // A withdrawn application does not stand in the way of a new one, and an empty message is
        // accepted.
        const QString second = post("/v1/player/leagues/campus/applications", R"({"message":""})").text("id");
        // The development routes decide an application as an administrator would, and are called
        // here without a player's token.
        QCOMPARE(m_http->post("/__dev/ratings/applications/" + second + "/reject", {}).status, 200);
        QCOMPARE(applicationOf("campus").value("status").toString(), QStringLiteral("REJECTED"));
        // A decision is final: a rejected application cannot be approved later and gives 409,
        // while an unknown id gives 404.
        QCOMPARE(m_http->post("/__dev/ratings/applications/" + second + "/approve", {}).status, 409);
        QCOMPARE(m_http->post("/__dev/ratings/applications/la-9/approve", {}).status, 404);

        const QString third = post("/v1/player/leagues/campus/applications", R"({"message":""})").text("id");
        const QJsonArray listed =
            m_http->get("/__dev/ratings/applications").json.value("applications").toArray();
        // Applications are listed in the order they were made, so the newest is last. The list
        // also names the applicant's address.
        QCOMPARE(listed.last().toObject().value("id").toString(), third);
        QCOMPARE(listed.last().toObject().value("email").toString(), QString::fromLatin1(demo::kPlayerEmail));
        // Calling the service directly follows the same rule as the route: the first decision
        // returns true, and a second one returns false because the application is no longer
        // pending.
        QVERIFY(m_service->decideLeagueApplication(third, true));
        QVERIFY(!m_service->decideLeagueApplication(third, true));

        const QJsonObject campus = findCode(get(kLeagues).json.value("leagues").toArray(), "campus");
        QVERIFY(campus.value("membership").isObject());
        // Approval turned the application into a membership, and a member's new application is
        // refused with its own code.
        QCOMPARE(post("/v1/player/leagues/campus/applications", R"({"message":""})").code(),
                 QStringLiteral("ALREADY_MEMBER"));
        // A member stands in the league's table.
        QVERIFY(get(board("LEAGUE", "campus", true)).json.value("me").isObject());
    }

    void ageLeagueChoiceIsIdempotent() {
        const QJsonObject before = get(kAgeLeagues).json;
        QCOMPARE(before.value("enabled"), QJsonValue(true));
        QCOMPARE(before.value("baseLeagueCode").toString(), QStringLiteral("young_adult"));
        QCOMPARE(before.value("profileComplete"), QJsonValue(true));
        QCOMPARE(before.value("current").toObject().value("leagueCode").toString(),
                 QStringLiteral("young_adult"));
        QStringList selectable;
        for (const QJsonValue& league : before.value("leagues").toArray()) {
            if (league.toObject().value("selectable").toBool())
                selectable.append(league.toObject().value("code").toString());
        }
        // The list is compared in order: the base league first, then the older ones. Leagues below
        // the base, such as student, are not selectable.
        QCOMPARE(selectable,
                 (QStringList{"young_adult", "higher", "premier_b", "premier_a", "super", "masters"}));

        // The request id is what makes the choice repeatable: the answer is kept under it, as the
        // next request shows.
        const HttpAnswer chosen = post("/v1/player/age-leagues/higher/select", R"({"requestId":"choice-1"})");
        QCOMPARE(chosen.status, 200);
        QCOMPARE(chosen.text("leagueCode"), QStringLiteral("higher"));
        // The choice must reach the stored profile as well as the answer.
        QCOMPARE(m_service->profiles().profileOf(m_accountId).leagueCode, QStringLiteral("higher"));
        // The same request again, even naming another league, is answered as the first and changes nothing.
        const HttpAnswer repeated =
            post("/v1/player/age-leagues/masters/select", R"({"requestId":"choice-1"})");
        QCOMPARE(repeated.json, chosen.json);
        QCOMPARE(m_service->profiles().profileOf(m_accountId).leagueCode, QStringLiteral("higher"));
        QCOMPARE(get(kAgeLeagues).json.value("current").toObject().value("leagueCode").toString(),
                 QStringLiteral("higher"));
        // The chosen league at once appears among the scopes of the summary.
        QVERIFY(!summaryEntry("LEAGUE", "higher").isEmpty());

        // A new request id is a new choice. Going back to the base league is allowed, since it is
        // in the selectable list.
        QCOMPARE(post("/v1/player/age-leagues/young_adult/select", R"({"requestId":"choice-2"})")
                     .text("leagueCode"),
                 QStringLiteral("young_adult"));
        QCOMPARE(m_service->profiles().profileOf(m_accountId).leagueCode, QStringLiteral("young_adult"));
    }

    void ageLeagueChoiceRefusals_data() {
        QTest::addColumn<QString>("arrangement");
        QTest::addColumn<QString>("code");
        QTest::newRow("locked by an administrator") << "lock"
                                                    << "LEAGUE_LOCKED";
        QTest::newRow("profile without a city") << "incomplete"
                                                << "PROFILE_INCOMPLETE";
    }
    void ageLeagueChoiceRefusals() {
        QFETCH(QString, arrangement);
        QFETCH(QString, code);
        // The lock is set through a development route. The other case clears the city in the
        // stored profile directly, through the reference the service returns, to make the profile
        // incomplete.
        if (arrangement == QLatin1String("lock")) {
            QCOMPARE(m_http
                         ->post("/__dev/ratings/age-leagues/lock",
                                {{"email", QString::fromLatin1(demo::kPlayerEmail)}, {"locked", true}})
                         .status,
                     200);
        } else {
            m_service->profiles().of(m_accountId).city.clear();
        }
        const QJsonObject answer = get(kAgeLeagues).json;
        QCOMPARE(answer.value("current").toObject().value("adminLocked").toBool(), arrangement == "lock");
        QCOMPARE(answer.value("profileComplete").toBool(), arrangement != "incomplete");
        // Either obstacle closes all leagues, the player's current one included.
        for (const QJsonValue& league : answer.value("leagues").toArray())
            QCOMPARE(league.toObject().value("selectable"), QJsonValue(false));
        const HttpAnswer refused = post("/v1/player/age-leagues/higher/select", R"({"requestId":"r"})");
        QCOMPARE(refused.status, 409);
        QCOMPARE(refused.code(), code);
        // The refused choice must not have changed the stored league.
        QCOMPARE(m_service->profiles().profileOf(m_accountId).leagueCode, QStringLiteral("young_adult"));
        if (arrangement == QLatin1String("lock")) {
            QVERIFY(m_service->setAgeLeagueLocked(m_accountId, false));
            // The request id is the same as in the refused attempt. It succeeds after the unlock,
            // so a refusal is not remembered as the answer to that id; only then can a client
            // simply retry.
            QCOMPARE(post("/v1/player/age-leagues/higher/select", R"({"requestId":"r"})").status, 200);
        }
    }

    void ageLeaguesCanBeSwitchedOff() {
        // The switch applies to the whole service, not to one player. Both reading the age leagues
        // and choosing one then answer 404.
        QCOMPARE(m_http->post("/__dev/ratings/age-leagues", {{"enabled", false}}).status, 200);
        const HttpAnswer off = get(kAgeLeagues);
        QCOMPARE(off.status, 404);
        QCOMPARE(off.code(), QStringLiteral("AGE_LEAGUES_DISABLED"));
        QCOMPARE(post("/v1/player/age-leagues/higher/select", R"({"requestId":"r"})").status, 404);
        // The catalogue still has the standard and special leagues.
        QCOMPARE(get(kLeagues).status, 200);
        // The flag must be a JSON boolean; a text is refused with 400.
        QCOMPARE(m_http->post("/__dev/ratings/age-leagues", {{"enabled", "no"}}).status, 400);
        m_service->setAgeLeaguesEnabled(true);
        QCOMPARE(get(kAgeLeagues).status, 200);
    }

    void awardsFollowTheFilter() {
        const QJsonArray all = get("/v1/player/gamification?filter=ALL").json.value("achievements").toArray();
        const QJsonArray earned =
            get("/v1/player/gamification?filter=EARNED").json.value("achievements").toArray();
        const QJsonArray available =
            get("/v1/player/gamification?filter=AVAILABLE").json.value("achievements").toArray();
        QCOMPARE(all.size(), 18);
        // Every award is either earned or available, so the two filtered lists together must be as
        // long as the full one.
        QCOMPARE(earned.size() + available.size(), all.size());
        QVERIFY(!earned.isEmpty() && !available.isEmpty());
        for (const QJsonValue& value : earned) {
            // This local hides the member function award() within the loop; the call after the
            // loops reaches the function again.
            const QJsonObject award = value.toObject();
            QVERIFY(award.contains("earnedAt"));
            QCOMPARE(award.value("progress").toObject().value("completed"), QJsonValue(true));
        }
        bool secretHidden = false;
        for (const QJsonValue& value : available) {
            const QJsonObject award = value.toObject();
            QVERIFY(!award.contains("earnedAt"));
            const QJsonObject progress = award.value("progress").toObject();
            // An available award must be short of its target, the counterpart of completed being
            // true for an earned one.
            QVERIFY(progress.value("current").toInt() < progress.value("target").toInt());
            // A hidden award that has not been earned is listed, but under a neutral title that
            // does not give it away.
            if (award.value("visibility") == QLatin1String("HIDDEN_UNTIL_EARNED"))
                secretHidden = award.value("title").toString() == QStringLiteral("Секретное достижение");
        }
        QVERIFY(secretHidden);
        // Awards issued under older badge keys keep them.
        QCOMPARE(award("speed_streak").value("badge").toObject().value("key").toString(),
                 QStringLiteral("badge-speed"));
    }

    // A game the engine finishes is filed for every seat: the player's newest result with the questions
    // asked, the totals of every scope, and the awards' progress; bots get rows of their own.
    void finishedGameIsFiled_data() {
        // Both rows play the same game. The friendly one must still be filed in the history and
        // count towards the awards, while ratings stay as they are.
        QTest::addColumn<bool>("rated");
        QTest::newRow("rated") << true;
        QTest::newRow("friendly") << false;
    }
    void finishedGameIsFiled() {
        QFETCH(bool, rated);
        const QList<DemoQuestion>& pack = demoQuestions();
        Tournament shape;
        shape.title = QStringLiteral("Кубок проверки");
        // All times derive from the service clock. Registration opens a day before the start and
        // closes a minute before it, so the tournament is in its registration period when it is
        // added.
        shape.startAt = m_service->clock().now().addSecs(600);
        shape.registrationOpensAt = shape.startAt.addDays(-1);
        shape.registrationClosesAt = shape.startAt.addSecs(-60);
        shape.questionCount = 3;
        shape.answerSeconds = 15;
        shape.rated = rated;
        // One player and three bots make four seats, the number the rating delta and the standings
        // are checked against below.
        shape.playerIds = {m_accountId};
        shape.bots = {{"Бот Аркадий", {}}, {"Бот Вера", {}}, {"Бот Глеб", {}}};
        const QString id = m_service->tournaments().add(shape).id;

        // These values must be read before the game is opened, as later checks compare against
        // them. The quarter's total is 0 if the player has no entry for it yet.
        const QJsonObject globalBefore = summaryEntry("GLOBAL", "global");
        const QJsonObject leagueBefore = summaryEntry("LEAGUE", "young_adult");
        const int quarterBefore = summaryEntry("SEASON_GLOBAL", activeQuarter()).value("total").toInt();
        const int playedBefore = award("tournament_50").value("progress").toObject().value("current").toInt();
        const int correctBefore = award("correct_500").value("progress").toObject().value("current").toInt();

        QVERIFY(m_service->openTournamentGame(id));
        // The session exists once the game has been opened, so it is read after that call. Each
        // player has their own session id.
        const QString session = m_service->tournaments().byId(id)->gameSessions.value(m_accountId);
        // The question instance id is built from the tournament id and the question number counted
        // from 1. Each answer gets its own request id.
        const auto answer = [&](int number, const QString& key) {
            return m_service->games().submit(
                m_accountId, QStringLiteral("req-%1").arg(number),
                {{"sessionId", session},
                 {"questionInstanceId", QStringLiteral("qi_%1_%2").arg(id).arg(number)},
                 {"action", QJsonObject{{"kind", "ANSWER"}, {"optionKey", key}}}});
        };
        const QStringList keys{"a", "b", "c", "d"};
        // The pack stores the correct option as an index, which this list turns into the option
        // key: index 2 becomes "c".
        QCOMPARE(answer(1, keys.at(pack.at(0).correct)), GameEngine::AnswerStatus::accepted);
        // 20 seconds is longer than the 15 allowed for an answer. Moving the clock changes nothing
        // by itself; tick() makes the engine act on the new time, and question 2 has to be open
        // before it can be answered.
        m_service->clock().advance(20);
        m_service->games().tick();
        // The next option, wrapping round after the fourth, is sure to be wrong: correct index 3
        // gives (3 + 1) % 4 = 0, so "a".
        QCOMPARE(answer(2, keys.at((pack.at(1).correct + 1) % 4)), GameEngine::AnswerStatus::accepted);
        // The third question is left unanswered. The clock moves in steps of 10 seconds, at most
        // 200 in all, so a game that gets stuck fails the check below instead of looping for ever.
        for (int step = 0; step < 20 && !m_service->games().finished(id); ++step) {
            m_service->clock().advance(10);
            m_service->games().tick();
        }
        QVERIFY(m_service->games().finished(id));

        const QJsonObject newest = arrayOf(get(kHistory)).first().toObject();
        QCOMPARE(newest.value("tournamentId").toString(), id);
        QCOMPARE(newest.value("tournamentTitle").toString(), shape.title);
        QCOMPARE(newest.value("gameModeKey").toString(), QStringLiteral("classic"));
        QCOMPARE(newest.value("leagueCode").toString(), QStringLiteral("young_adult"));
        QCOMPARE(newest.value("seasonId").toString(), activeQuarter());
        // One correct answer of three: 10000 / 3, rounded down, is 3333.
        QCOMPARE(newest.value("accuracyBasisPoints").toInt(), 3333);
        QCOMPARE(newest.value("ratingState").toString(), QString(rated ? "APPLIED" : "NOT_APPLIED"));
        QCOMPARE(newest.contains("ratingDelta"), rated);
        // A friendly game sends no delta, which reads as 0 here. The total checks below therefore
        // expect unchanged values for it without a separate branch.
        const int delta = newest.value("ratingDelta").toInt();
        if (rated)
            QCOMPARE(delta, ratingDeltaFor(newest.value("place").toInt(), 4));

        const QJsonObject detail = get(kHistory + "/" + newest.value("resultRevisionId").toString()).json;
        const QJsonArray review = detail.value("answerReview").toArray();
        QCOMPARE(review.size(), 3);
        QCOMPARE(review.at(0).toObject().value("outcome").toString(), QStringLiteral("CORRECT"));
        QCOMPARE(review.at(1).toObject().value("outcome").toString(), QStringLiteral("INCORRECT"));
        QCOMPARE(review.at(2).toObject().value("outcome").toString(), QStringLiteral("NO_ANSWER"));
        for (int i = 0; i < 3; ++i) {
            const QJsonObject item = review.at(i).toObject();
            QCOMPARE(item.value("questionText").toString(), pack.at(i).text);
            QCOMPARE(item.value("correctAnswerText").toString(), pack.at(i).options.at(pack.at(i).correct));
        }
        QCOMPARE(review.at(1).toObject().value("selectedAnswerText").toString(),
                 pack.at(1).options.at((pack.at(1).correct + 1) % 4));
        // A correct answer earned more than the question's own value, so the points are not simply
        // that value.
        QVERIFY(exactOf(review.at(0).toObject().value("earnedPointsExact")).toDouble() > pack.at(0).value);
        // The wrong and the missing answer add nothing, so the exact total equals the points of
        // the first question.
        QCOMPARE(exactOf(detail.value("totalScoreExact")),
                 exactOf(review.at(0).toObject().value("earnedPointsExact")));
        const QJsonArray standings = detail.value("standings").toArray();
        QCOMPARE(standings.size(), 4);
        QStringList names;
        for (const QJsonValue& row : standings)
            names.append(row.toObject().value("displayName").toString());
        QVERIFY(names.contains("Бот Вера") && names.contains("Алина Соколова"));

        // A total does not fall below zero: with 10 points and a delta of -15 it would become 0.
        // The same delta goes to the global, the league and the season table.
        QCOMPARE(summaryEntry("GLOBAL", "global").value("total").toInt(),
                 std::max(0, globalBefore.value("total").toInt() + delta));
        QCOMPARE(summaryEntry("LEAGUE", "young_adult").value("total").toInt(),
                 std::max(0, leagueBefore.value("total").toInt() + delta));
        QCOMPARE(summaryEntry("SEASON_GLOBAL", activeQuarter()).value("total").toInt(),
                 std::max(0, quarterBefore + delta));
        // Award progress grows by one finished tournament and one correct answer, for the friendly
        // game too.
        QCOMPARE(award("tournament_50").value("progress").toObject().value("current").toInt(),
                 playedBefore + 1);
        QCOMPARE(award("correct_500").value("progress").toObject().value("current").toInt(),
                 correctBefore + 1);

        // Bots are rated under stable ids, so they stand in the tables like anyone else.
        const std::optional<ScopeRow> bot =
            m_service->ratings().rowOf("GLOBAL", "global", botAccountId(QStringLiteral("Бот Вера")));
        // A rating row for the bot appears after a rated game alone, while its result is filed in
        // either case. The service is fresh for each row, so this game is the bot's whole history.
        QCOMPARE(bot.has_value(), rated);
        const QList<const ResultRevision*> botHistory =
            m_service->ratings().historyOf(botAccountId(QStringLiteral("Бот Вера")));
        QCOMPARE(botHistory.size(), 1);
        QCOMPARE(botHistory.first()->tournamentId, id);
    }

    // A new player has a summary of zero, an empty history and every award still ahead.
    void newcomerStartsEmpty() {
        // The account is added straight to the service and marked as verified before signing in,
        // so no registration steps are needed.
        Account& fresh =
            m_service->accounts().add("fresh@velmarisa.example", demo::kPassword, m_service->clock().now());
        fresh.emailVerified = true;
        const QString freshToken = devAccessToken(*m_http, "fresh@velmarisa.example");
        QVERIFY(!freshToken.isEmpty());
        QCOMPARE(arrayOf(m_http->get(kHistory, freshToken)), QJsonArray());
        const QJsonArray summary = arrayOf(m_http->get(kSummary, freshToken));
        QCOMPARE(summary.size(), 1);
        // The whole object is compared: a newcomer has a global total of 0 and no place field,
        // which matches the null own entry in the table below.
        QCOMPARE(summary.first().toObject(),
                 QJsonObject({{"scopeType", "GLOBAL"}, {"scopeKey", "global"}, {"total", 0}}));
        QVERIFY(m_http->get(board("GLOBAL", "global", true), freshToken).json.value("me").isNull());
        QCOMPARE(m_http->get("/v1/player/gamification?filter=EARNED", freshToken).json.value("achievements"),
                 QJsonValue(QJsonArray()));
        QCOMPARE(m_http->get(kLeagues, freshToken).json.value("ratingTotal").toInt(), 0);
    }
};

// The guiless main sets up a QCoreApplication, which provides the event loop without needing a
// display. The .moc include after it is required because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestDevserviceRatings)
#include "test_devservice_ratings.moc"
