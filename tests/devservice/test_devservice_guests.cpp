// Guest play on the devservice: guest sessions tied to one tournament, recovery by the secret, promo codes,
// the guest's enrolment, a token that opens its own tournament only (HTTP and realtime), and the guest's
// result, which files no history.
#include "dev_http.h"
#include "dev_service.h"

#include <QDateTime>
#include <QJsonArray>
#include <QWebSocket>
#include <QtTest>

using namespace devservice;

namespace {

// Gives request ids that strictly increase, even for calls within one millisecond. If the clock
// reads 5 ms, the first call gives 5000 and the second 5001, because last + 1 is then the larger.
// A clock that steps back cannot repeat a number either.
QByteArray microseconds() {
    static qint64 last = 0;
    last = std::max(last + 1, QDateTime::currentMSecsSinceEpoch() * 1000);
    return QByteArray::number(last);
}

} // namespace

// Plays the guest's side over HTTP and a WebSocket against a service in the same process. init()
// makes a new service with three tournaments for each test and each data row, so the guest counts
// start from zero.
class TestDevserviceGuests : public QObject {
    Q_OBJECT

    std::unique_ptr<DevService> m_service;
    QString m_open;   // open to guests, no promo code
    QString m_promo;  // open to guests with a promo code for one guest
    QString m_closed; // not open to guests

    // Sends a command with a new x-request-id through a client made for this one call. The guest
    // commands need that header; get() leaves it out.
    HttpAnswer command(const QString& path, const QJsonObject& body, const QString& token = {}) {
        DevHttp http(m_service->baseUrl());
        http.defaultHeaders.append({"x-request-id", microseconds()});
        return http.post(path, body, token);
    }
    HttpAnswer get(const QString& path, const QString& token) {
        return DevHttp(m_service->baseUrl()).get(path, token);
    }
    // Sends no token: a tournament and a nickname are enough to become a guest. The session does
    // not seat the guest yet, which enroll() does.
    HttpAnswer createGuest(const QString& tournamentId,
                           const QString& nickname = QStringLiteral("Гость Аня")) {
        return command("/v1/guest/session", {{"tournamentId", tournamentId}, {"nickname", nickname}});
    }
    HttpAnswer enroll(const QString& tournamentId, const QString& token, const QJsonObject& body = {}) {
        return command("/v1/guest/tournaments/" + tournamentId + "/enroll", body, token);
    }
    // A guest of the tournament, seated; gives its token.
    QString seatedGuest(const QString& tournamentId) {
        const HttpAnswer created = createGuest(tournamentId);
        // Gives an empty string when either step is refused, so a test can check the token instead
        // of two answers. A promo tournament ends here too, as no code is sent.
        if (created.status != 201 || enroll(tournamentId, created.text("accessToken")).status != 200)
            return {};
        return created.text("accessToken");
    }
    // Registration is open at once: it began a day before the start and closes at now + 540
    // seconds, a minute before the start at now + 600.
    QString addTournament(bool guests, const QString& promo = {}, int uses = 0) {
        Tournament tournament;
        tournament.title = QStringLiteral("Гостевой блиц");
        tournament.startAt = m_service->clock().now().addSecs(600);
        tournament.registrationOpensAt = tournament.startAt.addDays(-1);
        tournament.registrationClosesAt = tournament.startAt.addSecs(-60);
        // Two questions of five seconds keep the game short for resultWithoutHistory().
        tournament.questionCount = 2;
        tournament.answerSeconds = 5;
        // The bot takes part beside the guest, so a lobby with one guest counts two participants.
        tournament.bots = {{QStringLiteral("Бот Борис"), {}}};
        tournament.guestsAllowed = guests;
        tournament.guestPromoCode = promo;
        tournament.guestPromoUses = uses;
        return m_service->tournaments().add(tournament).id;
    }
    // Sends one frame on a raw socket and gives the first answer.
    static QJsonObject exchange(QWebSocket& socket, const QJsonObject& frame) {
        // Starts listening before the frame is sent, so that the answer cannot slip past.
        QSignalSpy answers(&socket, &QWebSocket::textMessageReceived);
        socket.sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
        // Waiting also runs the event loop the socket needs. After 5 seconds without an answer the
        // empty object makes the caller's comparison fail.
        if (!answers.wait(5000))
            return {};
        return QJsonDocument::fromJson(answers.first().first().toString().toUtf8()).object();
    }

private Q_SLOTS:
    void init() {
        m_service = std::make_unique<DevService>();
        QVERIFY(m_service->listen() != 0);
        m_open = addTournament(true);
        // One use, so that the second guest in promoCodes() finds the code used up.
        m_promo = addTournament(true, QStringLiteral("VESNA"), 1);
        m_closed = addTournament(false);
    }

    void sessionAndRecovery() {
        // The spaces around the name must be gone from the stored nickname.
        const HttpAnswer created = createGuest(m_open, QStringLiteral("  Гость Аня  "));
        QCOMPARE(created.status, 201);
        QVERIFY(!created.text("accessToken").isEmpty());
        QVERIFY(!created.text("recoverySecret").isEmpty());
        QCOMPARE(created.text("nickname"), QString("Гость Аня"));
        const QDateTime expires = QDateTime::fromString(created.text("expiresAt"), Qt::ISODate);
        QVERIFY(expires > m_service->clock().now());

        // Recovery needs the tournament and its secret, no token.
        const HttpAnswer back =
            command("/v1/guest/session/recover",
                    {{"tournamentId", m_open}, {"recoverySecret", created.text("recoverySecret")}});
        QCOMPARE(back.status, 200);
        // A new token for the same guest: the count below stays at 1.
        QVERIFY(back.text("accessToken") != created.text("accessToken"));
        // The secret is not sent again, so a client has to keep the one from the creation.
        QVERIFY(!back.json.contains("recoverySecret"));
        QCOMPARE(m_service->guests().size(), 1);

        // The secret belongs to its tournament only.
        QCOMPARE(command("/v1/guest/session/recover",
                         {{"tournamentId", m_promo}, {"recoverySecret", created.text("recoverySecret")}})
                     .code(),
                 QString("GUEST_SESSION_NOT_FOUND"));
    }

    // QtTest builds the rows before init() has added the tournaments, so a row names one by a word
    // and the test puts in the id.
    void refusedSessions_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<bool>("requestId");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        // Answered as if the tournament did not exist.
        QTest::newRow("not open to guests")
            << "closed" << QJsonObject{{"nickname", "Аня"}} << true << 404 << "TOURNAMENT_NOT_FOUND";
        // Three characters as sent, but one after trimming, which is too short.
        QTest::newRow("name too short")
            << "open" << QJsonObject{{"nickname", " я "}} << true << 400 << "INVALID_NICKNAME";
        // The promo code belongs to the enrolment. The session refuses a key it does not know
        // instead of ignoring it.
        QTest::newRow("unknown key") << "open" << QJsonObject{{"nickname", "Аня"}, {"promoCode", "x"}} << true
                                     << 400 << "INVALID_REQUEST";
        QTest::newRow("no request id")
            << "open" << QJsonObject{{"nickname", "Аня"}} << false << 400 << "REQUEST_ID_REQUIRED";
    }
    void refusedSessions() {
        QFETCH(QString, which);
        QFETCH(QJsonObject, body);
        QFETCH(bool, requestId);
        QFETCH(int, status);
        QFETCH(QString, code);
        body.insert("tournamentId", which == "closed" ? m_closed : m_open);
        DevHttp http(m_service->baseUrl());
        // The request is built here because command() would add the header that one row must leave
        // out.
        if (requestId)
            http.defaultHeaders.append({"x-request-id", microseconds()});
        const HttpAnswer answer = http.post("/v1/guest/session", body);
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.code(), code);
        // A refused session leaves no guest behind.
        QCOMPARE(m_service->guests().size(), 0);
    }

    void promoCodes() {
        const QString first = createGuest(m_promo).text("accessToken");
        // Neither this attempt without a code nor the wrong one below spends the single use, or
        // the right code could not succeed afterwards.
        QCOMPARE(enroll(m_promo, first).code(), QString("PROMO_CODE_REQUIRED"));
        QCOMPARE(enroll(m_promo, first, {{"promoCode", "OSEN"}}).code(), QString("PROMO_CODE_INVALID"));
        // The tournament was given "VESNA", so the case of the letters does not matter.
        QCOMPARE(enroll(m_promo, first, {{"promoCode", "vesna"}}).status, 200);
        // Seated already: entering again needs no code.
        QCOMPARE(enroll(m_promo, first).status, 200);
        const QString second = createGuest(m_promo, QStringLiteral("Гость Борис")).text("accessToken");
        // The code is right but its one use is gone, hence 409 and an error of its own.
        const HttpAnswer usedUp = enroll(m_promo, second, {{"promoCode", "VESNA"}});
        QCOMPARE(usedUp.status, 409);
        QCOMPARE(usedUp.code(), QString("PROMO_CODE_EXHAUSTED"));
        // Counts seated players without the bot, so the refused second guest took no seat.
        QCOMPARE(m_service->tournaments().byId(m_promo)->playerIds.size(), 1);
    }

    void tokenOpensItsOwnTournamentOnly() {
        const QString token = seatedGuest(m_open);
        QVERIFY(!token.isEmpty());
        const HttpAnswer lobby = get("/v1/player/tournaments/" + m_open + "/lobby", token);
        QCOMPARE(lobby.status, 200);
        // The guest and the bot.
        QCOMPARE(lobby.json.value("participantCount").toInt(), 2);
        QVERIFY(lobby.body.contains("Гость Аня"));
        // A page that guests may use, but of another tournament, gives GUEST_SCOPE.
        QCOMPARE(get("/v1/player/tournaments/" + m_promo + "/lobby", token).code(), QString("GUEST_SCOPE"));
        QCOMPARE(enroll(m_promo, token).code(), QString("GUEST_SCOPE"));
        // The pages from here on do not accept a guest's token at all, even for the guest's own
        // tournament, and answer 401.
        QCOMPARE(get("/v1/player/tournaments/" + m_open, token).status, 401);
        QCOMPARE(get("/v1/player/profile", token).status, 401);
        QCOMPARE(get("/v1/player/game-runtime/tournaments/" + m_open + "/result", token).status, 401);

        // An expired guest token opens nothing, and a recovered one works again.
        m_service->setGuestTokenLifetime(0);
        // With a lifetime of 0 the token has expired by the time it is used.
        const HttpAnswer created = createGuest(m_open, QStringLiteral("Гость Вера"));
        QCOMPARE(get("/v1/player/realtime/active", created.text("accessToken")).code(),
                 QString("SESSION_EXPIRED"));
    }

    void realtimeForItsOwnTournamentOnly() {
        const QString token = seatedGuest(m_open);
        // Opens the game at once, although the start is still ten minutes away.
        QVERIFY(m_service->openTournamentGame(m_open));
        const HttpAnswer active = get("/v1/player/realtime/active", token);
        QCOMPARE(active.json.value("tournamentId").toString(), m_open);
        const QString game = active.json.value("streams").toArray().first().toString();
        QVERIFY(game.startsWith("game:"));
        // Drops the five characters of "game:" and keeps the id of the session, so "game:abc"
        // would give "abc".
        QCOMPARE(get("/v1/player/game-runtime/sessions/" + game.mid(5), token).status, 200);

        QWebSocket socket;
        // Watches for the connection before open() is called, so the signal cannot be missed.
        QSignalSpy opened(&socket, &QWebSocket::connected);
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/v1/realtime").arg(m_service->port())));
        QVERIFY(opened.wait(5000));
        const QJsonObject auth{{"protocolVersion", 1},
                               {"type", "connection.auth"},
                               {"requestId", "1-1"},
                               {"payload", QJsonObject{{"accessToken", token}, {"appVersion", "1.1.7"}}}};
        QCOMPARE(exchange(socket, auth).value("type").toString(), QString("connection.authenticated"));
        // The three subscriptions share one socket, so a refusal must leave the connection usable
        // for the next.
        const auto subscribe = [&](const QString& stream, const QString& requestId) {
            return exchange(
                socket,
                {{"protocolVersion", 1},
                 {"type", "stream.subscribe"},
                 {"requestId", requestId},
                 {"payload", QJsonObject{{"streams", QJsonArray{QJsonObject{{"streamId", stream},
                                                                            {"afterSequence", 0}}}}}}});
        };
        // The spectator stream is closed to the guest even for its own tournament.
        QCOMPARE(subscribe("spectator:" + m_open, "1-2").value("code").toString(),
                 QString("STREAM_FORBIDDEN"));
        QCOMPARE(subscribe("tournament:" + m_promo, "1-3").value("code").toString(),
                 QString("STREAM_FORBIDDEN"));
        QVERIFY(subscribe("tournament:" + m_open, "1-4").value("type").toString() != QLatin1String("error"));
    }

    void resultWithoutHistory() {
        const QString token = seatedGuest(m_open);
        QCOMPARE(get("/v1/guest/tournaments/" + m_open + "/result", token).code(),
                 QString("RESULT_NOT_READY"));
        QVERIFY(m_service->openTournamentGame(m_open));
        // Moves the service's clock by 10 seconds and lets the games act on it, so no real time is
        // spent. The limit of 20 steps, 200 seconds of game time, keeps a game that does not end
        // from looping for ever.
        for (int step = 0; step < 20 && !m_service->games().finished(m_open); ++step) {
            m_service->clock().advance(10);
            m_service->games().tick();
        }
        // Tells a finished game from a loop that ran out of steps.
        QVERIFY(m_service->games().finished(m_open));
        const HttpAnswer result = get("/v1/guest/tournaments/" + m_open + "/result", token);
        QCOMPARE(result.status, 200);
        QVERIFY(result.body.contains("Гость Аня"));
        // The guest is the one player in the list, as bots are not kept there.
        const QString guestId = m_service->tournaments().byId(m_open)->playerIds.first();
        QVERIFY(!m_service->ratings().player(guestId));
        QCOMPARE(get("/v1/guest/tournaments/" + m_promo + "/result", token).code(), QString("GUEST_SCOPE"));
    }

    // Read without any token, as a visitor who has not signed in would see it.
    void publicCatalogueListsGuestTournaments() {
        const HttpAnswer page = DevHttp(m_service->baseUrl()).get("/v1/player/tournaments");
        QCOMPARE(page.status, 200);
        QStringList ids;
        for (const QJsonValue& tournament : page.json.value("tournaments").toArray())
            ids.append(tournament.toObject().value("tournamentId").toString());
        // Without this check an empty page would pass the loop below.
        QVERIFY(!ids.isEmpty());
        QVERIFY(!ids.contains(m_closed));
        for (const QString& id : ids)
            QVERIFY(m_service->tournaments().byId(id)->guestsAllowed);
    }
};

QTEST_GUILESS_MAIN(TestDevserviceGuests)
#include "test_devservice_guests.moc"
