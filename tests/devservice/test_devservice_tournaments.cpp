// The tournament endpoints of the devservice, driven over HTTP: the seeded world, strict requests,
// enrolment rules, controls, and a world that stays fresh as the clock moves.
#include "dev_http.h"
#include "dev_service.h"
#include "dev_sign_in.h"

#include <QDateTime>
#include <QJsonArray>
#include <QtTest>

using namespace devservice;

namespace {

const QString kCatalogue = QStringLiteral("/v1/player/tournaments");

// Takes the system clock, not the service's, and scales it: 1734300000000 ms becomes
// 1734300000000000. The last three digits are therefore zeros, and two calls within one
// millisecond give the same id.
QByteArray microseconds() {
    return QByteArray::number(QDateTime::currentMSecsSinceEpoch() * 1000);
}

} // namespace

// Most tests page through the catalogue with everything(), pick a tournament by its properties
// rather than by a fixed id, and then act on it through command() or enroll(). Where HTTP is not
// enough, they reach into the service object directly, for instance to clear a profile's city or
// to open a game. Since init() replaces the service, such changes do not reach the next test.
class TestDevserviceTournaments : public QObject {
    Q_OBJECT

    std::unique_ptr<DevService> m_service;
    std::unique_ptr<DevHttp> m_http;
    QString m_token;

    // Posts with a client of its own, because the request id is set as a default header and on the
    // shared client it would go out with later requests too. An empty requestId sends no header at
    // all, which leaving a tournament requires.
    HttpAnswer command(const QString& path, const QString& token, const QByteArray& requestId = {},
                       const QByteArray& body = "{}", const QByteArray& contentType = "application/json") {
        DevHttp http(m_service->baseUrl());
        if (!requestId.isEmpty())
            http.defaultHeaders.append({"x-request-id", requestId});
        return http.postRaw(path, body, contentType, token);
    }
    // The default argument is evaluated at each call, so leaving requestId out means a new
    // request. To repeat a request, pass the same id explicitly.
    HttpAnswer enroll(const QString& id, const QString& token, const QByteArray& requestId = microseconds()) {
        return command(kCatalogue + "/" + id + "/enroll", token, requestId);
    }

    // Every tournament the player sees, page after page.
    QList<QJsonObject> everything(const QString& token, const QString& query = {}) {
        QList<QJsonObject> all;
        QString cursor;
        // The page limit ends the walk even if the service keeps handing out cursors, as it does
        // in the cursor-loop mode that controls() switches on.
        for (int pages = 0; pages < 100; ++pages) {
            // With a query, the second page is asked as "?status=REGISTRATION_OPEN&cursor=...";
            // without one, as "?cursor=...", with no stray ampersand.
            QString path = kCatalogue + "?" + query;
            if (!cursor.isEmpty())
                path += (query.isEmpty() ? "" : "&") + QStringLiteral("cursor=") + cursor;
            // Any answer but 200 discards the pages read so far and returns an empty list, so a
            // caller sees either the walk's whole result or nothing, not a part that looks
            // complete.
            const HttpAnswer page = m_http->get(path, token);
            if (page.status != 200)
                return {};
            for (const QJsonValue& tournament : page.json.value("tournaments").toArray())
                all.append(tournament.toObject());
            // The last page has no next cursor; a missing value reads as an empty string and ends
            // the loop.
            cursor = page.json.value("nextCursor").toString();
            if (cursor.isEmpty())
                break;
        }
        return all;
    }

    // Finds a tournament for which this is the one and only reason. One with two reasons is passed
    // over, since a refusal could then name the other. Returns an empty object if there is none,
    // which callers have to check.
    QJsonObject withReason(const QString& reason) {
        for (const QJsonObject& tournament : everything(m_token)) {
            if (tournament.value("eligibility").toObject().value("reasonCodes").toArray() ==
                QJsonArray{reason})
                return tournament;
        }
        return {};
    }

private Q_SLOTS:
    void init() {
        m_service = std::make_unique<DevService>();
        QVERIFY(m_service->listen() != 0);
        m_http = std::make_unique<DevHttp>(m_service->baseUrl());
        m_token = devAccessToken(*m_http);
        QVERIFY(!m_token.isEmpty());
    }

    // Other tests look for tournaments in a particular state and depend on the seeded world having
    // them. This one gathers statuses, modes and reasons over the whole catalogue and compares the
    // sets, so a lost case shows up here by name.
    void seededWorldCoversEveryCase() {
        QSet<QString> statuses;
        QSet<QString> modes;
        QSet<QString> reasons;
        // Each flag needs just one tournament to turn true; they are checked together after the
        // loop.
        bool restricted = false, open = false, unlimited = false, withoutRules = false;
        const QList<QJsonObject> all = everything(m_token);
        QVERIFY(all.size() > 40);
        for (const QJsonObject& tournament : all) {
            statuses.insert(tournament.value("status").toString());
            modes.insert(tournament.value("gameModeLabel").toString());
            for (const QJsonValue& reason :
                 tournament.value("eligibility").toObject().value("reasonCodes").toArray())
                reasons.insert(reason.toString());
            restricted |= !tournament.value("allowedLeagueCodes").toArray().isEmpty();
            open |= tournament.value("allowedLeagueCodes").toArray().isEmpty();
            // An unlimited tournament leaves the capacity field out instead of sending zero or
            // null.
            unlimited |= !tournament.contains("capacity");
            const HttpAnswer materials = m_http->get(
                "/v1/player/materials?tournamentId=" + tournament.value("tournamentId").toString(), m_token);
            QCOMPARE(materials.status, 200);
            // Searches the raw body with the quotes included, so a longer word that merely
            // contains RULES does not count.
            withoutRules |= !materials.body.contains("\"RULES\"");
        }
        // Set equality works both ways: each known status must occur, and a status outside the
        // list fails too.
        QCOMPARE(statuses,
                 QSet<QString>(TournamentWorld::statuses().begin(), TournamentWorld::statuses().end()));
        // Both spellings of quick choice are wanted, and so is a tournament with an empty or
        // absent label, which reads as "".
        for (const char* mode : {"individual", "team", "erudit-marathon", "quick-choice", "quick_choice", ""})
            QVERIFY2(modes.contains(QString::fromLatin1(mode)), mode);
        QVERIFY(restricted && open && unlimited && withoutRules);

        // Once the city is gone from the profile, every tournament asks to complete it.
        m_service->profiles().of(m_service->accounts().byEmail(demo::kPlayerEmail)->id).city.clear();
        for (const QJsonObject& tournament : everything(m_token)) {
            const QJsonObject eligibility = tournament.value("eligibility").toObject();
            QVERIFY(eligibility.value("reasonCodes").toArray().contains("PROFILE_INCOMPLETE"));
            QCOMPARE(eligibility.value("eligible"), QJsonValue(false));
            // Added by hand, since this pass checks the code instead of collecting it; the other
            // codes have to come from the first pass. Being inside the loop, it is not added when
            // the catalogue comes back empty.
            reasons.insert("PROFILE_INCOMPLETE");
        }
        const QSet<QString> every{"ALREADY_REGISTERED",  "AUTHOR_PARTICIPATION_FORBIDDEN",
                                  "UPGRADE_REQUIRED",    "SUBSCRIPTION_REQUIRED",
                                  "PROFILE_INCOMPLETE",  "TOURNAMENT_IDENTITY_CONFIRMATION_REQUIRED",
                                  "REGISTRATION_CLOSED", "CAPACITY_REACHED",
                                  "AGE_RESTRICTED"};
        // An exact match, so a new reason code in the seeded world has to be added to the list
        // above as well.
        QCOMPARE(reasons, every);
    }

    // Asked without a token, the catalogue still answers 200 but leaves out the fields that depend
    // on who is asking.
    void publicCatalogueHasNoPlayerKeys() {
        const HttpAnswer page = m_http->get(kCatalogue);
        QCOMPARE(page.status, 200);
        const QJsonObject first = page.json.value("tournaments").toArray().first().toObject();
        QVERIFY(first.contains("status"));
        QVERIFY(!first.contains("registrationStatus") && !first.contains("eligibility"));
        // The first page shows what is on now and next, not the archive.
        QVERIFY(first.value("status") != QLatin1String("FINISHED"));
    }

    // QtTest builds the rows before init() runs for them, so they cannot hold the token or
    // anything read from that row's service. Paths come from constants and tournamentIdFor().
    void strictRequests_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("post");
        QTest::addColumn<QByteArray>("requestId");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        // Says whether to send the token; the token itself is made afresh by init() for each row.
        QTest::addColumn<bool>("bearer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        // Has to be a tournament the demo player is not enrolled in: the lobby row below expects
        // NOT_REGISTERED for it.
        const QString firstSeeded = kCatalogue + "/" + tournamentIdFor(1001);
        const QString enroll = firstSeeded + "/enroll";
        const QByteArray json = "application/json";
        QTest::newRow("enrolment without request id") << enroll << true << QByteArray() << QByteArray("{}")
                                                      << json << true << 400 << "REQUEST_ID_REQUIRED";
        // An id of the wrong form is answered just like a missing one.
        QTest::newRow("enrolment with a UUID request id")
            << enroll << true << QByteArray("0f8fad5b-d9cb-469f-a165-70867728950e") << QByteArray("{}")
            << json << true << 400 << "REQUEST_ID_REQUIRED";
        // The body must be an empty object. This row has a valid request id and content type, so
        // only the payload can cause the refusal.
        QTest::newRow("enrolment with a payload")
            << enroll << true << microseconds() << QByteArray(R"({"seat":1})") << json << true << 400
            << "INVALID_REQUEST";
        QTest::newRow("enrolment as text")
            << enroll << true << microseconds() << QByteArray("{}") << QByteArray("text/plain") << true << 415
            << "UNSUPPORTED_MEDIA_TYPE";
        // The reverse of enrolment: here the presence of a request id is the error.
        QTest::newRow("leave with a request id")
            << firstSeeded + "/leave" << true << microseconds() << QByteArray("{}") << json << true << 400
            << "UNEXPECTED_REQUEST_ID";
        QTest::newRow("unknown status") << kCatalogue + "?status=OPEN" << false << QByteArray()
                                        << QByteArray() << QByteArray() << true << 400 << "INVALID_STATUS";
        QTest::newRow("foreign cursor") << kCatalogue + "?cursor=page-2" << false << QByteArray()
                                        << QByteArray() << QByteArray() << true << 400 << "INVALID_CURSOR";
        QTest::newRow("unknown query") << kCatalogue + "?page=2" << false << QByteArray() << QByteArray()
                                       << QByteArray() << true << 400 << "UNKNOWN_QUERY_PARAMETER";
        // Unlike the catalogue list, a single tournament is not shown without signing in.
        QTest::newRow("detail without a token") << firstSeeded << false << QByteArray() << QByteArray()
                                                << QByteArray() << false << 401 << "AUTHORIZATION_REQUIRED";
        QTest::newRow("materials without tournament")
            << QStringLiteral("/v1/player/materials") << false << QByteArray() << QByteArray() << QByteArray()
            << true << 400 << "TOURNAMENT_ID_REQUIRED";
        QTest::newRow("lobby of someone else's tournament")
            << firstSeeded + "/lobby" << false << QByteArray() << QByteArray() << QByteArray() << true << 403
            << "NOT_REGISTERED";
        QTest::newRow("unknown tournament")
            << kCatalogue + "/trn-0/spectator-access" << false << QByteArray() << QByteArray() << QByteArray()
            << true << 404 << "TOURNAMENT_NOT_FOUND";
    }
    void strictRequests() {
        QFETCH(QString, path);
        QFETCH(bool, post);
        QFETCH(QByteArray, requestId);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(bool, bearer);
        QFETCH(int, status);
        QFETCH(QString, code);
        const QString token = bearer ? m_token : QString();
        // GET rows ignore the request id, body and content type, which is why those columns are
        // empty there.
        const HttpAnswer answer =
            post ? command(path, token, requestId, body, contentType) : m_http->get(path, token);
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.code(), code);
        // Beyond its code, a refusal must carry a text, a title and a correlation id, whichever
        // check produced it.
        QVERIFY(!answer.text("message").isEmpty());
        QVERIFY(!answer.text("title").isEmpty());
        QVERIFY(answer.header("x-correlation-id").startsWith("corr-"));
    }

    void lastSeatGoesOnce() {
        // A second player is needed to show that the seat is really taken, and later that it is
        // free again.
        const QString mark = devAccessToken(*m_http, demo::kHighContrastEmail);
        QVERIFY(!mark.isEmpty());
        QString id;
        for (const QJsonObject& tournament : everything(m_token, "status=REGISTRATION_OPEN")) {
            // With capacity 16 and 15 registered the difference is 1, so one seat is left. A
            // missing capacity reads as 0, so unlimited tournaments never match. If several match,
            // the last one is used.
            if (tournament.value("capacity").toInt() - tournament.value("registeredCount").toInt() == 1 &&
                tournament.value("eligibility").toObject().value("eligible").toBool())
                id = tournament.value("tournamentId").toString();
        }
        QVERIFY(!id.isEmpty());
        // Kept in a variable because the repeat below must send the same id; two calls without it
        // would be two separate requests.
        const QByteArray requestId = microseconds();
        const HttpAnswer enrolled = enroll(id, m_token, requestId);
        QCOMPARE(enrolled.status, 200);
        // The same request again (its answer was lost) succeeds again without taking a second seat.
        const HttpAnswer repeated = enroll(id, m_token, requestId);
        QCOMPARE(repeated.status, 200);
        QCOMPARE(repeated.json.value("registeredCount"), enrolled.json.value("registeredCount"));
        // The same player with a new request id is no longer a repeat, so the existing
        // registration is reported instead of success.
        QCOMPARE(enroll(id, m_token).code(), QStringLiteral("ALREADY_REGISTERED"));

        const HttpAnswer full = enroll(id, mark);
        QCOMPARE(full.status, 409);
        QCOMPARE(full.code(), QStringLiteral("CAPACITY_REACHED"));
        QCOMPARE(full.text("title"), QStringLiteral("Все места заняты"));

        // Leaving gives the seat back. A second leave is refused, and the player turned away above
        // can now enrol.
        const HttpAnswer left = command(kCatalogue + "/" + id + "/leave", m_token);
        QCOMPARE(left.json.value("registrationStatus").toString(), QStringLiteral("NOT_REGISTERED"));
        QCOMPARE(command(kCatalogue + "/" + id + "/leave", m_token).code(), QStringLiteral("NOT_REGISTERED"));
        QCOMPARE(enroll(id, mark).status, 200);
    }

    // The reason is used twice: to find a tournament whose eligibility shows it, and as the error
    // code expected from enrolling there. This ties what the catalogue announces to what enrolment
    // enforces.
    void refusedEnrolmentsNameTheirReason_data() {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("status");
        // The tournament's own state, full or closed, gives 409; a bar on this player gives 403;
        // only the required upgrade has 426.
        QTest::newRow("capacity") << "CAPACITY_REACHED" << 409;
        QTest::newRow("age") << "AGE_RESTRICTED" << 403;
        QTest::newRow("author") << "AUTHOR_PARTICIPATION_FORBIDDEN" << 403;
        QTest::newRow("upgrade") << "UPGRADE_REQUIRED" << 426;
        QTest::newRow("subscription") << "SUBSCRIPTION_REQUIRED" << 403;
        QTest::newRow("identity") << "TOURNAMENT_IDENTITY_CONFIRMATION_REQUIRED" << 403;
        QTest::newRow("not yet open") << "REGISTRATION_CLOSED" << 409;
    }
    void refusedEnrolmentsNameTheirReason() {
        QFETCH(QString, reason);
        QFETCH(int, status);
        const QJsonObject tournament = withReason(reason);
        // Prints the reason, so a gap in the seeded world is not mistaken for a wrong answer from
        // enrolment.
        QVERIFY2(!tournament.isEmpty(), qPrintable(reason));
        const HttpAnswer answer = enroll(tournament.value("tournamentId").toString(), m_token);
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.code(), reason);
    }

    void spectators() {
        QString live;
        QString closed;
        for (const QJsonObject& tournament : everything(m_token)) {
            const QString id = tournament.value("tournamentId").toString();
            const QJsonObject access = m_http->get(kCatalogue + "/" + id + "/spectator-access", m_token).json;
            // Needs a game that is both running and open to spectators; being enabled alone is not
            // enough.
            if (access.value("enabled").toBool() && tournament.value("status") == QLatin1String("RUNNING"))
                live = id;
            // A closed one must also say why, so a failed or empty answer, which reads as not
            // enabled, is not picked by mistake.
            if (!access.value("enabled").toBool() && !access.value("reasonCode").toString().isEmpty())
                closed = id;
        }
        QVERIFY(!live.isEmpty() && !closed.isEmpty());
        // The stream id is the tournament id with a fixed prefix, so it can be worked out here
        // without asking for it.
        QCOMPARE(command(kCatalogue + "/" + live + "/watch", m_token).text("streamId"), "spectator:" + live);
        QCOMPARE(command(kCatalogue + "/" + closed + "/watch", m_token).code(),
                 QStringLiteral("SPECTATING_UNAVAILABLE"));
    }

    void controls() {
        // The method is given in lower case and must still match a GET. With times set to 2, the
        // next two requests fail and the third goes through.
        const HttpAnswer armed = m_http->post("/__dev/fail-next", {{"method", "get"},
                                                                   {"path", "/v1/player/leagues"},
                                                                   {"status", 502},
                                                                   {"code", "UPSTREAM"},
                                                                   {"times", 2}});
        QCOMPARE(armed.status, 200);
        for (int i = 0; i < 2; ++i) {
            const HttpAnswer failed = m_http->get(QStringLiteral("/v1/player/leagues"), m_token);
            QCOMPARE(failed.status, 502);
            QCOMPARE(failed.code(), QStringLiteral("UPSTREAM"));
            QVERIFY(!failed.text("title").isEmpty());
            QVERIFY(!failed.header("x-correlation-id").isEmpty());
        }
        // This is the third request. Were the failure still armed, the answer would have no
        // leagues and the count would be 0 instead of 10.
        int ageLeagues = 0;
        for (const QJsonValue& league :
             m_http->get(QStringLiteral("/v1/player/leagues"), m_token).json.value("leagues").toArray())
            ageLeagues += league.toObject().value("kind") == QLatin1String("AGE") ? 1 : 0;
        QCOMPARE(ageLeagues, 10);
        // A path alone is not enough to arm a failure.
        QCOMPARE(m_http->post("/__dev/fail-next", {{"path", "/v1/player/leagues"}}).status, 400);

        QCOMPARE(m_http->post("/__dev/tournaments/cursor-loop", {{"enabled", true}}).status, 200);
        const HttpAnswer first = m_http->get(kCatalogue, m_token);
        const QString cursor = first.text("nextCursor");
        // In this mode a page names as next the very cursor it was asked with, so a client that
        // follows cursors blindly would never finish.
        QCOMPARE(m_http->get(kCatalogue + "?cursor=" + cursor, m_token).text("nextCursor"), cursor);
        QCOMPARE(m_http->post("/__dev/tournaments/cursor-loop", {{"enabled", false}}).status, 200);
        // The same cursor no longer leads back to itself once the mode is off, so the switch works
        // in both directions.
        QVERIFY(m_http->get(kCatalogue + "?cursor=" + cursor, m_token).text("nextCursor") != cursor);

        QCOMPARE(m_http->post("/__dev/tournaments/trn-0/open-game", {}).status, 404);
    }

    void activeGameIsTheLatestStarted() {
        const QJsonObject before = m_http->get(QStringLiteral("/v1/player/realtime/active"), m_token).json;
        QCOMPARE(before.value("active"), QJsonValue(true)); // the seeded evening game is running
        // A game the player is enrolled in but which is not the active one yet; opening it should
        // move the active game over to it.
        const QJsonObject upcoming = withReason("ALREADY_REGISTERED");
        QVERIFY(!upcoming.isEmpty());
        const QString id = upcoming.value("tournamentId").toString();
        QVERIFY(m_service->openTournamentGame(id));
        // Read from the service object, while the earlier state came over HTTP; the differing
        // session id shows that a new session took over.
        const QJsonObject now = m_service->activeGame(m_service->accounts().byEmail(demo::kPlayerEmail)->id);
        QCOMPARE(now.value("tournamentId").toString(), id);
        QVERIFY(now.value("sessionId") != before.value("sessionId"));

        const QString mark = devAccessToken(*m_http, demo::kHighContrastEmail);
        // Compares the whole object: a player without a game gets the flag and no leftover session
        // or tournament fields.
        QCOMPARE(m_http->get(QStringLiteral("/v1/player/realtime/active"), mark).json,
                 QJsonObject({{"active", false}}));
        QCOMPARE(m_http->get(QStringLiteral("/v1/player/realtime/active")).status, 401);
    }

    void demoGamesPlayBothModules() {
        // Every game the demo player is enrolled in names its module; between them they show both.
        // The game already running when the world is seeded is a marathon.
        QCOMPARE(m_http->get(QStringLiteral("/v1/player/realtime/active"), m_token).text("moduleId"),
                 QStringLiteral("erudit-marathon"));
        const QString accountId = m_service->accounts().byEmail(demo::kPlayerEmail)->id;
        QSet<QString> modules;
        for (const QJsonObject& tournament : everything(m_token)) {
            if (tournament.value("registrationStatus").toString() != QLatin1String("REGISTERED"))
                continue;
            const QString id = tournament.value("tournamentId").toString();
            // Opening the game gives the enrolled account a session, which the next line looks up
            // by account id.
            m_service->openTournamentGame(id);
            const QString session = m_service->tournaments().byId(id)->gameSessions.value(accountId);
            const HttpAnswer state = m_http->get("/v1/player/game-runtime/sessions/" + session, m_token);
            QCOMPARE(state.status, 200);
            QCOMPARE(state.text("tournamentId"), id);
            const QString module = state.text("moduleId");
            // Labels come in several spellings: "quick_choice" becomes "quick-choice" and can be
            // compared with the module id. A label such as "team" names no module, so its module
            // is only collected, not compared.
            const QString mode = tournament.value("gameModeLabel").toString().toLower().replace('_', '-');
            if (mode == QLatin1String("erudit-marathon") || mode == QLatin1String("quick-choice"))
                QCOMPARE(module, mode);
            modules.insert(module);
        }
        QVERIFY(modules.contains("erudit-marathon"));
        QVERIFY(modules.contains("quick-choice"));
    }

    void worldStaysFresh() {
        // Taken before the clock moves, as the baseline for the growth check at the end.
        const qsizetype seeded = m_service->tournaments().size();
        // Three days, 259200 seconds, pass on the service's clock only; nothing waits in real
        // time.
        QCOMPARE(m_http->post("/__dev/clock/advance", {{"seconds", 3 * 24 * 3600}}).status, 200);
        // Start times have to be compared with the service's clock, since the system clock is now
        // three days behind it.
        const QDateTime now = m_service->clock().now();
        m_token = devAccessToken(*m_http, demo::kPlayerEmail, QString(48, u'd')); // the old token has expired
        int soon = 0;
        for (const QJsonObject& tournament : everything(m_token)) {
            const QDateTime start =
                QDateTime::fromString(tournament.value("startAt").toString(), Qt::ISODateWithMs);
            // Counts games that start within the next 30 minutes, both ends excluded, and that the
            // player may join; a game already started or closed to the player does not help.
            if (start > now && start < now.addSecs(30 * 60) &&
                tournament.value("eligibility").toObject().value("eligible").toBool())
                ++soon;
        }
        QVERIFY2(soon >= 2, "games keep starting every few minutes");
        // Old scheduled games nobody played are forgotten, so the catalogue does not grow without bound.
        QVERIFY(m_service->tournaments().size() < seeded + 40);
    }
};

QTEST_GUILESS_MAIN(TestDevserviceTournaments)
#include "test_devservice_tournaments.moc"
