// Guest play against a scripted service: the guest endpoints' requests, the guest session (created once,
// recovered by the stored secret, renewed when expired), the journey's catalogue states, the enrolment
// form's checks and messages, and the lobby's polling up to the game.
#include "await_task.h"
#include "fake_clock.h"
#include "features/guest/guest_api.h"
#include "features/guest/guest_date.h"
#include "features/guest/guest_enrollment_state.h"
#include "features/guest/guest_journey_state.h"
#include "features/guest/guest_lobby_state.h"
#include "features/guest/guest_session_controller.h"
#include "scripted_token_provider.h"
#include "storage/memory_storage.h"
#include "stub_service.h"
#include "test_session.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace velmarisa;

namespace {

// These paths double as keys: answers are scripted under them with on(), and requests(path) lists
// what arrived there. The ones with an id in them are fixed to t-1, so a test that scripts them
// has to join that tournament.
const QString kCreate = QStringLiteral("/v1/guest/session");
const QString kRecover = QStringLiteral("/v1/guest/session/recover");
const QString kEnroll = QStringLiteral("/v1/guest/tournaments/t-1/enroll");
const QString kLobby = QStringLiteral("/v1/player/tournaments/t-1/lobby");
const QString kActive = QStringLiteral("/v1/player/realtime/active");
const QString kCatalogue = QStringLiteral("/v1/player/tournaments");

// Parse errors are not reported: a typo in a literal gives an empty object, which shows up later
// as a failed comparison or an unexpected state.
QJsonObject object(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// A session answer whose token is valid until `expiresAt`.
StubService::Reply session(const QString& token, const QDateTime& expiresAt, const QString& secret = {}) {
    // The expiry is written in whole seconds of ISO text, and since the test clock runs in UTC it
    // ends in Z.
    QJsonObject answer{
        {"accessToken", token}, {"expiresAt", expiresAt.toString(Qt::ISODate)}, {"nickname", "Гость"}};
    // Without a secret the field is left out entirely rather than sent empty; the recovery answers
    // in this suite are of that kind.
    if (!secret.isEmpty())
        answer.insert("recoverySecret", secret);
    return StubService::Reply::json(201, answer);
}

} // namespace

// QTest calls init() before each test and before each data row, so scripted answers, recorded
// requests, stored secrets and clock movements do not leak from one case to the next. Controllers
// are built inside the tests over these shared members.
class TestGuestPlay : public QObject {
    Q_OBJECT

    std::unique_ptr<StubService> m_service;
    // Shared rather than owned by a controller, so what one controller wrote outlives it and a
    // later one can read it.
    std::shared_ptr<MemoryStorage> m_storage;
    // Tests move this clock after a controller has been built, and expect that controller to
    // notice.
    FakeClock m_clock;
    std::shared_ptr<GuestApi> m_api;

    // Counted from the fake clock at the moment of the call. An answer scripted before the clock
    // is advanced therefore keeps its original expiry.
    [[nodiscard]] QDateTime later(int seconds) const { return m_clock.now().addSecs(seconds); }

    // Each call gives a controller with no session in memory; only the storage can carry a guest
    // over from an earlier one.
    std::unique_ptr<GuestSessionController> controller() {
        return std::make_unique<GuestSessionController>(m_api, m_storage, m_clock);
    }

    // The service of a guest who joins t-1 for the first time and is seated.
    void answerJoin() {
        // Creation and recovery hand out different tokens, so the Authorization header of the
        // enrolment tells which of the two produced the session. Tests that need a refusal must
        // script it after this call, because a later answer for a path replaces the earlier one.
        m_service->on(kCreate, session("tok-new", later(600), "secret-1"));
        m_service->on(kRecover, session("tok-back", later(600)));
        m_service->on(kEnroll, StubService::Reply::json(200, {{"registrationStatus", "REGISTERED"}}));
    }

    // Joins t-1 through the form; gives whether the form reported success.
    bool join(GuestSessionController& guest, const QString& nickname, const QString& promo = {}) {
        GuestEnrollmentState form;
        form.setController(&guest);
        form.setTournamentId("t-1");
        form.setNickname(nickname);
        form.setPromoCode(promo);
        // The spy has to be attached before join(), or a signal sent early would be missed.
        QSignalSpy joined(&form, &GuestEnrollmentState::joined);
        form.join();
        // QTRY_VERIFY contains a bare return for the failing case, which does not compile in a
        // function returning bool. The void lambda takes that return; on a timeout the failure is
        // recorded and the helper still carries on.
        [&] { QTRY_VERIFY(!form.joining()); }();
        // Exactly one signal counts as success, so a form that reported twice would also give
        // false.
        return joined.size() == 1;
    }

private Q_SLOTS:
    void init() {
        // The service comes first because the API below is configured with its port.
        m_service = std::make_unique<StubService>();
        m_storage = std::make_shared<MemoryStorage>();
        // The starting point for the expiry sums: 06:00 UTC, so later(600) means 06:10.
        m_clock = FakeClock(QDateTime(QDate(2026, 3, 5), QTime(6, 0), QTimeZone::utc()));
        m_api = std::make_shared<GuestApi>(localConfig(m_service->port()), testHttp());
    }

    // The id a/b holds a slash on purpose: in a path it must travel as a%2Fb to stay one segment,
    // while in a JSON body it stays as it is. The operation number selects the call in requests().
    void requests_data() {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("authorization");
        // The spaces around the nickname are expected in the body: this call does not trim, unlike
        // the promo code of the enrolment.
        QTest::newRow("create") << 0 << QByteArray("POST") << QByteArray("/v1/guest/session")
                                << QByteArray(R"({"tournamentId":"a/b","nickname":" Аня "})") << QByteArray();
        QTest::newRow("recover") << 1 << QByteArray("POST") << QByteArray("/v1/guest/session/recover")
                                 << QByteArray(R"({"tournamentId":"a/b","recoverySecret":"s"})")
                                 << QByteArray();
        QTest::newRow("enroll, promo trimmed")
            << 2 << QByteArray("POST") << QByteArray("/v1/guest/tournaments/a%2Fb/enroll")
            << QByteArray(R"({"promoCode":"ABC"})") << QByteArray("Bearer tok");
        // A promo code of three spaces trims to nothing, and the field is then dropped, leaving an
        // empty object instead of an empty string.
        QTest::newRow("enroll, blank promo not sent")
            << 3 << QByteArray("POST") << QByteArray("/v1/guest/tournaments/a%2Fb/enroll") << QByteArray("{}")
            << QByteArray("Bearer tok");
        QTest::newRow("lobby") << 4 << QByteArray("GET") << QByteArray("/v1/player/tournaments/a%2Fb/lobby")
                               << QByteArray() << QByteArray("Bearer tok");
        QTest::newRow("result") << 5 << QByteArray("GET") << QByteArray("/v1/guest/tournaments/a%2Fb/result")
                                << QByteArray() << QByteArray("Bearer tok");
    }
    void requests() {
        QFETCH(int, operation);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, authorization);
        const QString id = QStringLiteral("a/b");
        const QString token = QStringLiteral("tok");
        // The answer is registered under the decoded path, so a%2Fb becomes a/b here. The encoding
        // itself is checked below against the raw target.
        m_service->on(QUrl::fromEncoded(target).path(), StubService::Reply::json(200, {}));
        switch (operation) {
        case 0:
            testing::awaitTask(m_api->createSession(id, QStringLiteral(" Аня ")));
            break;
        case 1:
            testing::awaitTask(m_api->recover(id, QStringLiteral("s")));
            break;
        case 2:
            testing::awaitTask(m_api->enroll(id, token, QStringLiteral("  ABC ")));
            break;
        case 3:
            testing::awaitTask(m_api->enroll(id, token, QStringLiteral("   ")));
            break;
        case 4:
            testing::awaitTask(m_api->lobby(id, token));
            break;
        default:
            testing::awaitTask(m_api->result(id, token));
        }
        // One call must make one request; a retry or an extra lookup would fail here.
        QCOMPARE(m_service->requests().size(), 1);
        const StubService::Request& sent = m_service->requests().first();
        QCOMPARE(sent.method, method);
        QCOMPARE(sent.target, target);
        QCOMPARE(sent.body, body);
        // For creation and recovery the expected value is empty, which means that no token is sent
        // with them.
        QCOMPARE(sent.header("authorization"), authorization);
        if (method == "POST") {
            QVERIFY(sent.header("content-type").startsWith("application/json"));
            // The id differs between requests, so only its form is checked: exactly sixteen
            // decimal digits.
            QVERIFY(QRegularExpression("^[0-9]{16}$")
                        .match(QString::fromLatin1(sent.header("x-request-id")))
                        .hasMatch());
        } else {
            QVERIFY(sent.header("content-type").isEmpty());
            QVERIFY(sent.header("x-request-id").isEmpty());
        }
    }

    // The stub answers 404 for paths it does not know: every refusal is a GuestFailure.
    void refusalIsGuestFailure() {
        m_service->on(kEnroll, StubService::Reply::json(409, {{"code", "PROMO_CODE_EXHAUSTED"}}));
        QVERIFY_THROWS_EXCEPTION(GuestFailure, testing::awaitTask(m_api->enroll("t-1", "tok", {})));
        // No answer is scripted for the lobby in this test, so this is the 404 case, next to the
        // 409 with an error code above.
        QVERIFY_THROWS_EXCEPTION(GuestFailure, testing::awaitTask(m_api->lobby("t-1", "tok")));
    }

    void secondJoinOnTheDeviceRecoversTheSameGuest() {
        answerJoin();
        auto first = controller();
        QVERIFY(join(*first, "Аня"));
        // The secret is kept per tournament: the key ends in the tournament id, so a guest of
        // another tournament would have a separate entry.
        QCOMPARE(m_storage->entries().value("guest_recovery_t-1"), QString("secret-1"));
        QCOMPARE(m_service->requests(kEnroll).first().header("authorization"), QByteArray("Bearer tok-new"));

        // The program is closed and opened again: a new controller over the same storage.
        first.reset();
        auto again = controller();
        // The other name has no effect on who joins: a stored secret leads to recovery, and the
        // recovery request below carries only the tournament and the secret.
        QVERIFY(join(*again, "Другое имя"));
        // The single creation is the one from the first join; the second join added only a
        // recovery.
        QCOMPARE(m_service->requests(kCreate).size(), 1);
        QCOMPARE(m_service->requests(kRecover).size(), 1);
        // Compared as parsed objects, so the order of the keys does not matter here, unlike in
        // requests().
        QCOMPARE(m_service->requests(kRecover).first().json(),
                 object(R"({"tournamentId":"t-1","recoverySecret":"secret-1"})"));
        QCOMPARE(m_service->requests(kEnroll).last().header("authorization"), QByteArray("Bearer tok-back"));
        QCOMPARE(again->tournamentId(), std::optional<QString>("t-1"));
    }

    // A stored secret the service no longer knows: the device joins as a new guest.
    void refusedSecretFallsBackToANewGuest() {
        answerJoin();
        testing::awaitTask(m_storage->write("guest_recovery_t-1", "stale"));
        // Replaces the successful recovery that answerJoin() scripted, so it has to come after
        // that call.
        m_service->on(kRecover, StubService::Reply::json(401, {{"code", "GUEST_SESSION_NOT_FOUND"}}));
        auto guest = controller();
        QVERIFY(join(*guest, "Аня"));
        QCOMPARE(m_service->requests(kCreate).size(), 1);
        // The new guest's secret overwrites the refused one; otherwise the next start would try
        // the stale secret again.
        QCOMPARE(m_storage->entries().value("guest_recovery_t-1"), QString("secret-1"));
    }

    void expiredTokenIsRenewedSilently() {
        // The first token ends at 06:01:00 and the renewed one at 06:11:00, both counted from the
        // 06:00 start.
        m_service->on(kCreate, session("tok-1", later(60), "secret-1"));
        m_service->on(kRecover, session("tok-2", later(660)));
        auto guest = controller();
        testing::awaitTask(guest->create("t-1", "Аня"));
        // Attached after create(), so the one change counted below belongs to the renewal alone.
        QSignalSpy changed(guest.get(), &GuestSessionController::changed);
        // Asked again, the same token: handing it out leaves it held.
        QCOMPARE(testing::awaitTask(guest->validAccessToken()), QString("tok-1"));
        QCOMPARE(testing::awaitTask(guest->validAccessToken()), QString("tok-1"));
        QCOMPARE(m_service->requests(kRecover).size(), 0);
        // Sixty thousand milliseconds bring the clock to 06:01:00, exactly the expiry of tok-1. A
        // token is thus already dead at its expiry instant, while tok-2 still has 600 seconds
        // left.
        m_clock.advance(60'000);
        QVERIFY(!guest->active());
        QCOMPARE(testing::awaitTask(guest->validAccessToken()), QString("tok-2"));
        QCOMPARE(m_service->requests(kRecover).size(), 1);
        QCOMPARE(changed.size(), 1);
        QVERIFY(guest->active());
    }

    void noSessionToRenew() {
        auto guest = controller();
        try {
            testing::awaitTask(guest->validAccessToken());
            // Reached only if no exception came. An exception of another type is not caught below
            // and fails the test as well.
            QFAIL("a token without a session");
        } catch (const std::logic_error& error) {
            // The text acts as a code here, so rewording it in the controller breaks this check.
            QCOMPARE(QString::fromLatin1(error.what()), QString("GUEST_SESSION_EXPIRED"));
        }
        // With no stored secret restore() answers false instead of throwing, and it does not ask
        // the service, as the next line confirms.
        QVERIFY(!testing::awaitTask(guest->restore("t-1")));
        QVERIFY(m_service->requests().isEmpty());
    }

    // Apart from the array, each row spoils one field the session needs. The valid expiries lie an
    // hour after the test clock, so a row cannot fail merely for being out of date.
    void malformedCreationKeepsNothing_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("no token") << QByteArray(
            R"({"expiresAt":"2026-03-05T07:00:00Z","recoverySecret":"s"})");
        QTest::newRow("expiry not a date")
            << QByteArray(R"({"accessToken":"t","expiresAt":"soon","recoverySecret":"s"})");
        QTest::newRow("no secret") << QByteArray(R"({"accessToken":"t","expiresAt":"2026-03-05T07:00:00Z"})");
        QTest::newRow("nickname a number") << QByteArray(
            R"({"accessToken":"t","expiresAt":"2026-03-05T07:00:00Z","recoverySecret":"s","nickname":5})");
        QTest::newRow("not an object") << QByteArray("[1]");
    }
    void malformedCreationKeepsNothing() {
        QFETCH(QByteArray, answer);
        // The body is given as raw bytes because one of the rows is an array, not an object.
        m_service->on(kCreate, StubService::Reply{201, answer});
        auto guest = controller();
        QVERIFY_THROWS_EXCEPTION(std::exception, testing::awaitTask(guest->create("t-1", "Аня")));
        // The last object row has a good token, expiry and secret and fails only on the nickname.
        // The storage can stay empty there only if the whole answer is checked before the secret
        // is written.
        QVERIFY(m_storage->entries().isEmpty());
        QVERIFY(!guest->active() && !guest->tournamentId());
    }

    // The length that counts is the trimmed one: the first row is five characters long but has one
    // letter, so it is refused.
    void nameChecks_data() {
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<bool>("sent");
        QTest::newRow("one letter in spaces") << QString("  я  ") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("two letters") << QString("Ян") << true;
        QTest::newRow("two letters in spaces") << QString(" Ян ") << true;
    }
    void nameChecks() {
        QFETCH(QString, nickname);
        QFETCH(bool, sent);
        answerJoin();
        auto guest = controller();
        QCOMPARE(join(*guest, nickname), sent);
        // A refused name must stop before the network: not even a recovery is attempted.
        QCOMPARE(m_service->requests().isEmpty(), !sent);
        // Nothing was sent for a refused name, so taking the first creation request below would
        // read from an empty list.
        if (!sent)
            return;
        // The name goes as typed.
        QCOMPARE(m_service->requests(kCreate).first().json().value("nickname").toString(), nickname);
    }

    // The limit is applied when the name is set, without a controller or a join: 45 letters go in
    // and 40 remain.
    void nameIsCutAtForty() {
        GuestEnrollmentState form;
        form.setNickname(QString(45, QChar(u'ж')));
        QCOMPARE(form.nickname().size(), 40);
    }

    // The two rows fail at different steps: in the first no session exists yet, in the second the
    // guest is created and only the enrolment is refused. The form shows the same text for both.
    void failuresShowOneMessage_data() {
        QTest::addColumn<QString>("failing");
        QTest::newRow("creation") << kCreate;
        QTest::newRow("wrong promo code") << kEnroll;
    }
    void failuresShowOneMessage() {
        QFETCH(QString, failing);
        answerJoin();
        m_service->on(failing, StubService::Reply::json(403, {{"code", "PROMO_CODE_INVALID"}}));
        auto guest = controller();
        GuestEnrollmentState form;
        form.setController(guest.get());
        form.setTournamentId("t-1");
        form.setNickname("Аня");
        form.setPromoCode("WRONG");
        QSignalSpy joined(&form, &GuestEnrollmentState::joined);
        form.join();
        // The flag must be up as soon as join() returns, before any answer is handled, since it is
        // what holds off the second call below.
        QVERIFY(form.joining());
        QVERIFY(form.error().isEmpty());
        form.join(); // ignored while joining
        QTRY_VERIFY(!form.joining());
        QCOMPARE(form.error(), QString("Не удалось зарегистрироваться в турнире."));
        QCOMPARE(joined.size(), 0);
        // A second join that was not ignored would have sent another creation.
        QCOMPARE(m_service->requests(kCreate).size(), 1);
        // Another try clears the message while it runs.
        m_service->on(failing, failing == kCreate ? session("tok", later(600), "s")
                                                  : StubService::Reply::json(200, {}));
        form.join();
        // Read before the event loop runs again, so the message has to be cleared inside join()
        // itself.
        QVERIFY(form.error().isEmpty());
        QTRY_COMPARE(joined.size(), 1);
        QCOMPARE(joined.first().first().toString(), QString("t-1"));
    }

    void journeyStates() {
        ScriptedTokenProvider unused;
        auto context = testSession(m_service->port(), unused, m_storage);
        m_service->on(kCatalogue, StubService::Reply::json(503, {}));
        GuestJourneyState journey;
        // Watches the model for the whole test and fails it if the rows and the signals about them
        // disagree during a reload.
        QAbstractItemModelTester tester(journey.tournaments());
        journey.setSession(context.get());
        journey.load();
        QCOMPARE(journey.state(), GuestJourneyState::State::Loading);
        QTRY_COMPARE(journey.state(), GuestJourneyState::State::Failed);
        // The catalogue is open to visitors without a session, so it goes out with no token
        // although the context has a provider.
        QVERIFY(m_service->requests(kCatalogue).first().header("authorization").isEmpty());

        m_service->on(kCatalogue, StubService::Reply::json(200, {{"tournaments", QJsonArray()}}));
        // A failed journey can be loaded again on the same object, with no need to set the session
        // anew.
        journey.load();
        QTRY_COMPARE(journey.state(), GuestJourneyState::State::Loaded);
        QVERIFY(journey.empty());

        // Three entries give two rows: the one without an id is dropped, since it could not be
        // joined. An empty title and a null start are replaced by fallback texts, so rows[1] is
        // t-2.
        m_service->on(kCatalogue, StubService::Reply::json(200, object(R"({"tournaments":[
            {"tournamentId":"t-1","title":"Кубок","startAt":"2026-03-05T06:30:00Z"},
            {"title":"без id"},
            {"tournamentId":"t-2","title":"","startAt":null}]})")));
        journey.load();
        // The wait is on the row count because the load before this one had already ended in
        // Loaded.
        QTRY_COMPARE(journey.tournaments()->rowCount(), 2);
        QVERIFY(!journey.empty());
        const auto& rows = journey.tournaments()->rows();
        QCOMPARE(rows[0].tournamentId, QString("t-1"));
        // Compared with the function's own result, as the text depends on the time zone of the
        // machine; guestDates() checks the exact texts in a fixed zone.
        QCOMPARE(rows[0].date, guestDate(QJsonValue("2026-03-05T06:30:00Z")));
        QCOMPARE(rows[1].title, QString("Турнир"));
        QCOMPARE(rows[1].date, QString("Время уточняется"));

        // The guest's own context: its tokens are the journey's guest session.
        QVERIFY(journey.guestSession());
        // The addresses are compared, so it must be the very same object. The cast turns the
        // controller into its provider base, which makes the two pointers comparable.
        QCOMPARE(&journey.guestSession()->tokens(), static_cast<AccessTokenProvider*>(journey.controller()));
    }

    // A late failure of an earlier load does not replace a later list.
    void journeyDropsStaleAnswers() {
        ScriptedTokenProvider unused;
        auto context = testSession(m_service->port(), unused, m_storage);
        GuestJourneyState journey;
        journey.setSession(context.get());
        m_service->on(kCatalogue, StubService::Reply::json(503, {}));
        m_service->delay(kCatalogue, 300);
        journey.load();
        // Gives the first request time to leave before the answer for this path is changed.
        QTest::qWait(50);
        m_service->on(kCatalogue,
                      StubService::Reply::json(200, object(R"({"tournaments":[{"tournamentId":"t-1"}]})")));
        journey.load();
        QTRY_COMPARE(journey.state(), GuestJourneyState::State::Loaded);
        QTest::qWait(100);
        QCOMPARE(journey.state(), GuestJourneyState::State::Loaded);
    }

    // The shown text has no year, and the shift to local time can move the day: 22:05 UTC on 31
    // December becomes 01:05 on 1 January. A number is not read as a timestamp and gets the same
    // fallback as a missing value.
    void guestDates_data() {
        QTest::addColumn<QJsonValue>("startAt");
        QTest::addColumn<QString>("shown");
        QTest::newRow("three hours ahead") << QJsonValue("2026-03-05T06:30:00Z") << QString("05.03 · 09:30");
        QTest::newRow("over midnight") << QJsonValue("2026-12-31T22:05:00Z") << QString("01.01 · 01:05");
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << QString("Время уточняется");
        QTest::newRow("not a date") << QJsonValue("скоро") << QString("Время уточняется");
        QTest::newRow("a number") << QJsonValue(1700000000) << QString("Время уточняется");
    }
    void guestDates() {
        QFETCH(QJsonValue, startAt);
        QFETCH(QString, shown);
        // A fixed offset of 10800 seconds keeps the expected texts independent of the machine's
        // zone and of summer time.
        QCOMPARE(guestDate(startAt, QTimeZone(3 * 3600)), shown);
    }

    void lobbyKeepsPollingThroughFailures() {
        answerJoin();
        auto guest = controller();
        QVERIFY(join(*guest, "Аня"));
        // The guest controller is the token source of this context, which is why the polls carry
        // tok-new. The fake clock stands still, so the token does not expire however long the
        // polling takes.
        auto context = testSession(m_service->port(), *guest, m_storage);
        m_service->on(kLobby, StubService::Reply::json(500, {}));
        GuestLobbyState lobby;
        lobby.setSession(context.get());
        lobby.setController(guest.get());
        lobby.setTournamentId("t-1");
        lobby.setPollIntervalMs(30);
        lobby.start();
        // At least three requests prove that a failed poll is followed by another one.
        QTRY_VERIFY(m_service->requests(kLobby).size() >= 3);
        QVERIFY(!lobby.ready());

        // The answers change while polling goes on; the lobby has to recover without a new
        // start().
        m_service->on(kLobby,
                      StubService::Reply::json(200, object(R"({"title":"Кубок","participantCount":12})")));
        // The active game belongs to another tournament, and the lobby still becomes ready with
        // its own title and count.
        m_service->on(kActive,
                      StubService::Reply::json(200, object(R"({"active":true,"tournamentId":"t-other",
            "sessionId":"s-9","streams":["game:s-9"]})")));
        QTRY_VERIFY(lobby.ready());
        QCOMPARE(lobby.title(), QString("Кубок"));
        QCOMPARE(lobby.participantsLine(), QString("12 участников"));
        QCOMPARE(m_service->requests(kActive).last().header("authorization"), QByteArray("Bearer tok-new"));
    }

    void lobbyOpensTheGameOnce() {
        answerJoin();
        auto guest = controller();
        QVERIFY(join(*guest, "Аня"));
        auto context = testSession(m_service->port(), *guest, m_storage);
        // A count that is not a number is shown as 0, and a missing title falls back to the
        // general word.
        m_service->on(kLobby, StubService::Reply::json(200, object(R"({"participantCount":"x"})")));
        m_service->on(kActive, StubService::Reply::json(200, object(R"({"active":false})")));
        GuestLobbyState lobby;
        lobby.setSession(context.get());
        lobby.setController(guest.get());
        lobby.setTournamentId("t-1");
        lobby.setPollIntervalMs(20);
        QSignalSpy found(&lobby, &GuestLobbyState::gameFound);
        lobby.start();
        QTRY_VERIFY(lobby.ready());
        QCOMPARE(lobby.title(), QString("Турнир"));
        QCOMPARE(lobby.participantsLine(), QString("0 участников"));

        // Overlapping polls all see the game: it opens once, and polling stops.
        m_service->delay(kActive, 100);
        m_service->on(kActive, StubService::Reply::json(200, object(R"({"active":true,"tournamentId":"t-1",
            "sessionId":"s-1","streams":["game:s-1","tournament:t-1"]})")));
        QTRY_COMPARE(found.size(), 1);
        QVERIFY(lobby.movedOn());
        QCOMPARE(found.first().first().toMap().value("sessionId").toString(), QString("s-1"));
        // Twice the 100 ms delay, so the late answers have arrived before the signal is counted
        // again.
        QTest::qWait(200); // the polls already under way end
        QCOMPARE(found.size(), 1);
        // Taken only after the late polls have ended. The following 100 ms would hold about five
        // more polls if the timer were still running.
        const qsizetype settled = m_service->requests(kLobby).size();
        QTest::qWait(100);
        QCOMPARE(m_service->requests(kLobby).size(), settled);
    }
};

// The states are tested without a window, so a core application is enough; it supplies the event
// loop that the requests and timers need.
QTEST_GUILESS_MAIN(TestGuestPlay)
#include "test_guest_play.moc"
