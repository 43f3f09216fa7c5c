// The home section's decisions against a scripted service: which tournaments it lists and features, what it
// does without news, leagues or the identity answer, when it fails as a whole, when it loads again, and how
// a news item is opened.
#include "features/home/k4_home_state.h"
#include "navigation/navigator.h"
#include "scripted_token_provider.h"
#include "stub_service.h"
#include "test_session.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace velmarisa;

namespace {

// A test scripts a reply and counts requests under the same path, so both sides use these
// constants.
const QString kProfile = QStringLiteral("/v1/player/profile");
const QString kCatalogue = QStringLiteral("/v1/player/tournaments");
const QString kNews = QStringLiteral("/v1/player/news");
const QString kLeagues = QStringLiteral("/v1/player/leagues");
const QString kIdentity = QStringLiteral("/v1/player/legal-confirmations/tournament-identity");

// The status can be set apart from the body, so a test can send a well-formed body with a refusal
// and show that the status decides the outcome.
StubService::Reply answer(const char* body, int status = 200) {
    return {status, QByteArray(body)};
}

// The section with its session and a service that answers every request of a load.
struct Fixture {
    // The order of these members matters. The initializer of `session` reads the port of `service`
    // and takes `tokens`, so both must be declared above it. Destruction runs in reverse, so
    // `home`, which is given a plain pointer to the session, goes before the session does.
    StubService service;
    ScriptedTokenProvider tokens;
    std::unique_ptr<SessionContext> session = testSession(service.port(), tokens);
    K4HomeState home;

    // These are the replies of an uneventful load: a profile, empty lists and no reminder. A test
    // scripts the same path again to replace one of them, and does so before `start()` when the
    // first load is meant to see the change.
    Fixture() {
        service.on(kProfile, answer(R"({"publicProfile":{"displayName":"Анна","avatarKey":"fox"},
                                        "privateAccount":{"city":"Казань","dateOfBirth":"2012-03-05"}})"));
        service.on(kCatalogue, answer(R"({"tournaments":[]})"));
        service.on(kNews, answer(R"({"items":[]})"));
        service.on(kLeagues, answer(R"({"leagues":[]})"));
        service.on(kIdentity, answer(R"({"enabled":true,"legacyReminder":false})"));
    }

    // Kept apart from the constructor so that a test can change replies, delays, the token or the
    // navigator first. The session has to be in place before `start()`, because the load needs its
    // token and its service.
    void start() {
        home.setSession(session.get());
        home.start();
    }

    // The ids come out in the order of the model's records, so comparing this list checks the
    // sorting and the cut as well as the membership.
    [[nodiscard]] QStringList cardIds() {
        QStringList ids;
        for (const QJsonObject& record : home.upcoming()->records())
            ids.append(record.value("tournamentId").toString());
        return ids;
    }
};

} // namespace

class TestHomeState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // `cards` is the list in its expected order, and `featured` is the id of the tournament put
    // forward. An empty `featured` stands for none at all.
    void listsAndFeaturesTheUpcomingTournaments_data() {
        QTest::addColumn<QByteArray>("catalogue");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QString>("featured");

        // The service sends March first. 18:00 on 28 February is earlier than 10:00 on 1 March, so
        // the expected order is the reverse of the answer's order.
        QTest::newRow("the earlier start comes first")
            << QByteArray(R"({"tournaments":[{"tournamentId":"march","startAt":"2025-03-01T10:00:00Z"},
                                             {"tournamentId":"february","startAt":"2025-02-28T18:00:00Z"}]})")
            << QStringList{"february", "march"} << "february";
        // "done" has both the earliest start and a registration, so it would win on either ground
        // if its status were not looked at first. The expected result leaves just "open".
        QTest::newRow("finished and cancelled ones are neither listed nor featured")
            << QByteArray(R"({"tournaments":[
                   {"tournamentId":"done","status":"FINISHED","startAt":"2025-01-01T10:00:00Z","registrationStatus":"REGISTERED"},
                   {"tournamentId":"off","status":"CANCELLED","startAt":"2025-01-02T10:00:00Z"},
                   {"tournamentId":"open","status":"REGISTRATION_OPEN","startAt":"2025-01-03T10:00:00Z"}]})")
            << QStringList{"open"} << "open";
        // The two decisions use different rules here: "other" starts in April and heads the list,
        // while "mine" starts in May and is featured because of its registration.
        QTest::newRow("a registered tournament is featured though it starts later")
            << QByteArray(R"({"tournaments":[
                   {"tournamentId":"mine","startAt":"2025-05-01T10:00:00Z","registrationStatus":"REGISTERED"},
                   {"tournamentId":"other","startAt":"2025-04-01T10:00:00Z","registrationStatus":"NOT_REGISTERED"}]})")
            << QStringList{"other", "mine"} << "mine";
        // Sorted by start the order is a, b, c, d, and the list stops after three, so "d" gets no
        // card. It is still featured because it is the registered one, which means the choice has
        // to be made before the list is cut.
        QTest::newRow("three cards, the featured one from all of them") << QByteArray(R"({"tournaments":[
                   {"tournamentId":"d","startAt":"2025-01-04T10:00:00Z","registrationStatus":"REGISTERED"},
                   {"tournamentId":"c","startAt":"2025-01-03T10:00:00Z"},
                   {"tournamentId":"b","startAt":"2025-01-02T10:00:00Z"},
                   {"tournamentId":"a","startAt":"2025-01-01T10:00:00Z"}]})")
                                                                        << QStringList{"a", "b", "c"} << "d";
        // The fallback key is read when `tournaments` is missing. The number and the string in the
        // list are dropped without failing the load.
        QTest::newRow("items stand in for absent tournaments; other elements are skipped")
            << QByteArray(R"({"items":[7,"x",{"tournamentId":"only","startAt":"2025-01-01T10:00:00Z"}]})")
            << QStringList{"only"} << "only";
        // The fallback depends on the key being absent, not on its being unusable: with
        // `tournaments` present as a string, the entry under `items` is ignored. The section still
        // becomes Ready, with an empty list.
        QTest::newRow("tournaments that are not a list give nothing")
            << QByteArray(R"({"tournaments":"soon","items":[{"tournamentId":"ignored"}]})") << QStringList()
            << QString();
        QTest::newRow("nothing upcoming")
            << QByteArray(R"({"tournaments":[]})") << QStringList() << QString();
    }
    void listsAndFeaturesTheUpcomingTournaments() {
        QFETCH(QByteArray, catalogue);
        QFETCH(QStringList, cards);
        QFETCH(QString, featured);
        Fixture f;
        f.service.on(kCatalogue, StubService::Reply{200, catalogue});
        // Attached before the load, so the tester checks the model's signals and indexes while the
        // rows are being filled, not just the final rows.
        QAbstractItemModelTester tester(f.home.upcoming());
        f.start();
        QTRY_COMPARE(f.home.state(), K4HomeState::State::Ready);

        QCOMPARE(f.cardIds(), cards);
        QSignalSpy opened(&f.home, &K4HomeState::tournamentOpened);
        QSignalSpy browse(&f.home, &K4HomeState::tournamentsRequested);
        // One call has two possible results: `tournamentOpened` with the id, or
        // `tournamentsRequested` when nothing is featured. The counts are compared without
        // waiting, so the signal must be emitted before the call returns.
        f.home.openFeatured();
        // With nothing to feature, `featured()` has to be an invalid QVariant rather than an empty
        // map, and the button leads to the whole list instead.
        if (featured.isEmpty()) {
            QVERIFY(!f.home.featured().isValid());
            QCOMPARE(browse.size(), 1);
            QCOMPARE(opened.size(), 0);
        } else {
            QCOMPARE(f.home.featured().toMap().value("tournamentId").toString(), featured);
            QCOMPARE(opened.size(), 1);
            QCOMPARE(opened.first().first().toString(), featured);
            QCOMPARE(browse.size(), 0);
        }
    }

    // News, leagues and the identity are optional: each failure takes away only its own part.
    void optionalAnswersFallBackOnTheirOwn_data() {
        QTest::addColumn<int>("newsStatus");
        QTest::addColumn<int>("leaguesStatus");
        QTest::addColumn<int>("identityStatus");
        QTest::addColumn<int>("identityDelayMs");
        QTest::addColumn<QStringList>("newsTitles");
        QTest::addColumn<bool>("newsUnavailable");
        QTest::addColumn<QString>("league");
        QTest::addColumn<bool>("reminder");

        // The scripted news holds a stray string and three items. The string is skipped and two
        // items are kept, so "Третья" is missing from the expected titles.
        const QStringList firstTwo{"Первая", "Вторая"};
        const QString named = QStringLiteral("Казань");
        // The text shown when the tournament limits its leagues but no name could be found for the
        // code.
        const QString unnamed = QStringLiteral("Для участников выбранных лиг");
        QTest::newRow("every answer") << 200 << 200 << 200 << 0 << firstTwo << false << named << true;
        QTest::newRow("news refused") << 500 << 200 << 200 << 0 << QStringList() << true << named << true;
        QTest::newRow("leagues refused") << 200 << 503 << 200 << 0 << firstTwo << false << unnamed << true;
        QTest::newRow("identity refused") << 200 << 200 << 404 << 0 << firstTwo << false << named << false;
        // The reply would be a good one, but it takes 1500 ms against the 300 ms limit set in the
        // test. The section must become Ready without it, and the reminder stays off.
        QTest::newRow("identity too slow")
            << 200 << 200 << 200 << 1500 << firstTwo << false << named << false;
    }
    void optionalAnswersFallBackOnTheirOwn() {
        QFETCH(int, newsStatus);
        QFETCH(int, leaguesStatus);
        QFETCH(int, identityStatus);
        QFETCH(int, identityDelayMs);
        Fixture f;
        // The tournament carries just the code "kzn". The name comes from the leagues answer, so
        // the card's text shows whether that answer was used.
        f.service.on(kCatalogue,
                     answer(R"({"tournaments":[{"tournamentId":"t1","allowedLeagueCodes":["kzn"]}]})"));
        f.service.on(kNews, answer(R"({"items":["junk",{"slug":"a","title":"Первая","excerpt":"Раз"},
                                                {"slug":"b","title":"Вторая"},{"slug":"c","title":"Третья"}]})",
                                   newsStatus));
        f.service.on(kLeagues, answer(R"({"leagues":[{"code":"kzn","name":"Казань"}]})", leaguesStatus));
        // The body asks for a reminder even in the row with status 404. The reminder expected
        // there is false, so a refused answer's body must not be used.
        f.service.on(kIdentity, answer(R"({"enabled":true,"legacyReminder":true})", identityStatus));
        f.service.delay(kIdentity, identityDelayMs);
        f.home.setIdentityTimeout(std::chrono::milliseconds(300));
        QAbstractItemModelTester tester(f.home.news());
        f.start();
        QTRY_COMPARE(f.home.state(), K4HomeState::State::Ready);

        QStringList titles;
        for (const NewsRow& row : f.home.news()->rows())
            titles.append(row.title);
        // QTEST compares with the named column of the current data row, so no QFETCH is needed for
        // the expected values.
        QTEST(titles, "newsTitles");
        QCOMPARE(f.home.hasNews(), !titles.isEmpty());
        QTEST(f.home.newsUnavailable(), "newsUnavailable");
        QTEST(f.home.upcoming()->data(f.home.upcoming()->index(0), TournamentCardList::LeagueRole).toString(),
              "league");
        QTEST(f.home.identityReminder(), "reminder");
        QCOMPARE(f.home.greeting(), QStringLiteral("Привет, Анна!"));
        QCOMPARE(f.home.avatarKey(), QStringLiteral("fox"));
    }

    // Unlike the answers in the test above, a failure of one of these two, or of the token, leaves
    // the whole section Failed.
    void theProfileAndTheCatalogueAreNeeded_data() {
        QTest::addColumn<QString>("brokenPath");
        QTest::addColumn<QByteArray>("brokenBody");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("tokenFails");
        QTest::newRow("profile refused") << kProfile << QByteArray("{}") << 500 << false;
        QTest::newRow("catalogue refused") << kCatalogue << QByteArray("{}") << 503 << false;
        // A 200 status is not enough: a profile that cannot be parsed counts as a failed load.
        QTest::newRow("profile not JSON") << kProfile << QByteArray("<html>") << 200 << false;
        // The empty path leaves the scripted replies as they are, so the token is the sole cause
        // of the failure.
        QTest::newRow("no token") << QString() << QByteArray() << 200 << true;
    }
    void theProfileAndTheCatalogueAreNeeded() {
        QFETCH(QString, brokenPath);
        QFETCH(QByteArray, brokenBody);
        QFETCH(int, status);
        QFETCH(bool, tokenFails);
        Fixture f;
        if (!brokenPath.isEmpty())
            f.service.on(brokenPath, StubService::Reply{status, brokenBody});
        if (tokenFails)
            f.tokens.failure = std::make_exception_ptr(std::runtime_error("signed out"));
        f.start();
        QTRY_COMPARE(f.home.state(), K4HomeState::State::Failed);

        // "Повторить" once the service is back.
        f.service.on(kProfile, answer(R"({"publicProfile":{"displayName":"Анна"}})"));
        // Both needed replies are set again whichever row is running, and the token failure is
        // cleared, so the same recovery serves the whole table.
        f.service.on(kCatalogue, answer(R"({"tournaments":[]})"));
        f.tokens.failure = nullptr;
        f.home.load();
        // Compared without waiting: `load()` must switch to Loading before it returns. Tests that
        // call `load()` and then wait for Ready rely on this, because otherwise the wait would be
        // met at once by the state of the previous load.
        QCOMPARE(f.home.state(), K4HomeState::State::Loading);
        QTRY_COMPARE(f.home.state(), K4HomeState::State::Ready);
    }

    void aRunningGameHidesTheIdentityReminder() {
        Fixture f;
        f.service.on(kIdentity, answer(R"({"enabled":true,"legacyReminder":true,"parentRequired":true})"));
        // Set before the load, so the answer that asks for a reminder arrives while the game is
        // already running. The request for it was still made: the reminder appears later without
        // another load.
        f.home.setGameRunning(true);
        f.start();
        QTRY_COMPARE(f.home.state(), K4HomeState::State::Ready);
        QVERIFY(!f.home.identityReminder());

        // The spy is created after the load has ended, so the single signal counted below belongs
        // to the end of the game.
        QSignalSpy changed(&f.home, &K4HomeState::changed);
        f.home.setGameRunning(false);
        QCOMPARE(changed.size(), 1);
        QVERIFY(f.home.identityReminder());
        QCOMPARE(
            f.home.identityReminderText(),
            QStringLiteral(
                "Для записи на новый турнир родитель должен подтвердить показ данных в разделе «Семья»."));

        // `parentRequired` selects the wording: true points to the parent, false asks the player
        // to confirm. The second load must replace the text kept from the first.
        f.service.on(kIdentity, answer(R"({"legacyReminder":true,"parentRequired":false})"));
        f.home.load();
        QTRY_COMPARE(f.home.state(), K4HomeState::State::Ready);
        QCOMPARE(
            f.home.identityReminderText(),
            QStringLiteral(
                "Один раз подтвердите показ имени, фамилии и города, чтобы записываться на новые турниры."));
    }

    void showingTheSectionAgainLoadsIt() {
        Fixture f;
        // Being shown before `start()` must not cause a load of its own. The single profile
        // request counted below covers both calls.
        f.home.setShown(true);
        f.start();
        QTRY_COMPARE(f.home.state(), K4HomeState::State::Ready);
        QCOMPARE(f.service.requests(kProfile).size(), 1);

        // Hiding and showing again is what triggers the reload. All five paths are then counted,
        // so a reload that refreshed just some parts would fail here.
        f.home.setShown(false);
        f.home.setShown(true);
        QCOMPARE(f.home.state(), K4HomeState::State::Loading);
        QTRY_COMPARE(f.home.state(), K4HomeState::State::Ready);
        QCOMPARE(f.service.requests(kProfile).size(), 2);
        QCOMPARE(f.service.requests(kCatalogue).size(), 2);
        QCOMPARE(f.service.requests(kNews).size(), 2);
        QCOMPARE(f.service.requests(kLeagues).size(), 2);
        QCOMPARE(f.service.requests(kIdentity).size(), 2);
    }

    // A page opened from the section (a tournament, the editing, the identity) may change what it shows: the
    // section loads again once that page is closed, not while it is open.
    void closingAPageOpenedFromItLoadsIt() {
        Fixture f;
        Navigator navigator;
        // The route has to be known to the navigator under the same name that `openAbove` is given
        // below.
        navigator.addRoute(QStringLiteral("tournamentDetail"), QUrl(QStringLiteral("qrc:/page.qml")));
        f.home.setNavigator(&navigator);
        f.home.setShown(true);
        f.start();
        QTRY_COMPARE(f.home.state(), K4HomeState::State::Ready);

        f.home.openAbove(QStringLiteral("tournamentDetail"), {});
        QCOMPARE(navigator.depth(), 2);
        // Leaves time for a load started too early to reach the service, so that the count of one
        // means something.
        QTest::qWait(50);
        QCOMPARE(f.service.requests(kProfile).size(), 1);
        // The state was already Ready, and the wait below checks it at once. The count of two
        // therefore holds only if closing the page has started the load, and set Loading, by the
        // time `back()` returns.
        navigator.back();
        QTRY_COMPARE(f.home.state(), K4HomeState::State::Ready);
        QCOMPARE(f.service.requests(kProfile).size(), 2);
        QCOMPARE(f.service.requests(kCatalogue).size(), 2);
    }

    // A slow first answer that arrives after a newer load has ended changes nothing.
    void aNewerLoadWins() {
        Fixture f;
        int calls = 0;
        // The handler counts its calls, so the first load is given "old" and the second "new"
        // whatever order the answers arrive in.
        f.service.on(kCatalogue, [&calls](const StubService::Request&) {
            return ++calls == 1 ? answer(R"({"tournaments":[{"tournamentId":"old"}]})")
                                : answer(R"({"tournaments":[{"tournamentId":"new"}]})");
        });
        f.service.delay(kCatalogue, 600);
        f.start();
        // The first request must have reached the service before the delay is removed and the
        // second load begins. Otherwise the two loads could not be told apart by their speed.
        QTRY_COMPARE(f.service.requests(kCatalogue).size(), 1);
        f.service.delay(kCatalogue, 0);
        f.home.load();
        QTRY_COMPARE(f.home.state(), K4HomeState::State::Ready);
        QCOMPARE(f.cardIds(), QStringList{"new"});
        // 900 ms outlasts the 600 ms delay, so the old answer has had time to arrive by the checks
        // below. Without the wait the test would pass before the case it is about had happened.
        QTest::qWait(900);
        QCOMPARE(f.cardIds(), QStringList{"new"});
        QCOMPARE(f.home.state(), K4HomeState::State::Ready);
    }

    void aNewsItemOpensWithItsRecord() {
        Fixture f;
        f.service.on(kNews, answer(R"({"items":[{"slug":"zima 1","title":"Зима"}]})"));
        // The reply is scripted under the decoded path with a plain space. The check of `target`
        // further down looks at the raw request, where the space in the slug must be sent as %20.
        f.service.on(QStringLiteral("/v1/player/news/zima 1"),
                     answer(R"({"title":"Зима","body":"Текст","publishedAt":"2024-05-09T12:00:00Z"})"));
        f.start();
        QTRY_COMPARE(f.home.state(), K4HomeState::State::Ready);

        QSignalSpy opened(&f.home, &K4HomeState::newsOpened);
        // Both spies start after the load, so a count of zero means that opening the item raised
        // no `changed` of its own.
        QSignalSpy changed(&f.home, &K4HomeState::changed);
        f.home.openNews(0);
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(opened.first().first().toMap().value("body").toString(), QStringLiteral("Текст"));
        QCOMPARE(f.service.requests(QStringLiteral("/v1/player/news/zima 1")).first().target,
                 QByteArray("/v1/player/news/zima%201"));
        // Opening an item leaves the section as it was.
        QCOMPARE(changed.size(), 0);
        QVERIFY(f.home.notice().isEmpty());
    }

    void aNewsItemThatCannotBeHadIsOnlyANotice() {
        Fixture f;
        f.service.on(kNews, answer(R"({"items":[{"slug":"gone","title":"Ушла"}]})"));
        f.service.on(QStringLiteral("/v1/player/news/gone"), answer(R"({"code":"NOT_FOUND"})", 404));
        // Short enough for the test to see the notice come and go by itself.
        f.home.setNoticeMs(100);
        f.start();
        QTRY_COMPARE(f.home.state(), K4HomeState::State::Ready);

        QSignalSpy opened(&f.home, &K4HomeState::newsOpened);
        f.home.openNews(0);
        QTRY_COMPARE(f.home.notice(), QStringLiteral("Не удалось открыть новость. Попробуйте ещё раз."));
        QTRY_VERIFY(f.home.notice().isEmpty());
        // The notice is the whole effect of the failure: no page is opened and the section stays
        // Ready with its content.
        QCOMPARE(opened.size(), 0);
        QCOMPARE(f.home.state(), K4HomeState::State::Ready);

        // A row that is not there asks nothing of the service.
        f.home.openNews(5);
        QTest::qWait(50);
        // The one request is the refused one from before. Row 5 is beyond the single item, so it
        // must not add another.
        QCOMPARE(f.service.requests(QStringLiteral("/v1/player/news/gone")).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestHomeState)
#include "test_home_state.moc"
