// The ratings screens' decisions against a scripted service: what each loads, in which order, and what it
// shows for the answers, the empty cases and the failures.
#include "features/ratings/history_detail.h"
#include "features/ratings/k4_achievements.h"
#include "features/ratings/k4_rating.h"
#include "features/ratings/k4_season_catalog.h"
#include "features/ratings/rating_hub.h"
#include "recording_share_sheet.h"
#include "scripted_token_provider.h"
#include "stub_service.h"
#include "test_session.h"

#include <QAbstractItemModelTester>
#include <QDate>
#include <QtTest>

using namespace velmarisa;

namespace {

// The body is a C string and ends at its first NUL. Tests whose body comes from a QByteArray
// column build the Reply directly instead.
StubService::Reply answer(const char* body, int status = 200) {
    return {status, QByteArray(body)};
}

// Lists the raw targets of the requests recorded under a path. The lookup path carries no query
// while a target does, so kHistory also finds "/v1/player/history?year=2024&seasonId=s1". The
// tests use the size as a request count and last() as the newest request.
QList<QByteArray> targetsOf(const StubService& service, const QString& path) {
    QList<QByteArray> targets;
    for (const auto& request : service.requests(path))
        targets.append(request.target);
    return targets;
}

// These paths serve both as keys for the scripted replies and as lookup keys for the recorded
// requests. They have no query part, so one scripted reply answers every filter or scope sent to
// that path.
const QString kHistory = QStringLiteral("/v1/player/history");
const QString kSummary = QStringLiteral("/v1/player/ratings/summary");
const QString kLeaderboard = QStringLiteral("/v1/player/ratings/leaderboard");
const QString kAgeLeagues = QStringLiteral("/v1/player/age-leagues");

// A screen model with its session, started as a view would start it.
template <typename Screen> struct Fixture {
    // Member order matters here. testSession() takes the service's port and the token provider, so
    // both must be constructed before the session.
    StubService service;
    ScriptedTokenProvider tokens;
    std::unique_ptr<SessionContext> session = testSession(service.port(), tokens);
    // Declared last so that it is destroyed first: start() hands it a raw pointer to the session,
    // which must not go away before the screen does.
    Screen screen;

    // Kept apart from construction so that a test can script replies, set ids or filters and
    // attach a model tester before the first request goes out.
    void start() {
        screen.setSession(session.get());
        screen.start();
    }
};

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the test of the same name. Every test builds its own Fixture, so no replies or requests carry
// over from one to another.
class TestRatingScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Mixes well-formed entries with a place given as text, a score that is no number and an
    // element that is not an object, to fix what still counts and what is passed over.
    void hubSumsTheHistoryAndListsTheRatings() {
        Fixture<RatingHub> f;
        f.service.on(kHistory, answer(R"([
            {"tournamentTitle":"Кубок","place":1,"totalScore":10,"resultRevisionId":"r1","ratingState":"APPLIED","ratingDelta":5},
            {"tournamentTitle":"Блиц","place":"1","totalScoreExact":{"numerator":"1","denominator":"3"},"resultRevisionId":"r2"},
            {"tournamentTitle":"Ночь","place":2,"totalScore":"x","resultRevisionId":"r3"},
            "junk"])"));
        f.service.on(kSummary, answer(R"([{"scopeType":"GLOBAL","scopeKey":"global","total":1200,"place":15},
                                         {"scopeType":"SEASON_LEAGUE","scopeKey":"s1","total":80},
                                         {"scopeType":"ODD","total":1,"place":2}])"));
        // Attached before start() so that it also checks the signals the model sends while the
        // first load fills it.
        QAbstractItemModelTester historyTester(f.screen.history());
        f.start();
        QTRY_COMPARE(f.screen.state(), RatingHub::State::Ready);

        // The bare string "junk" counts as a tournament too and keeps its row, so the count and
        // the model agree on 4.
        QCOMPARE(f.screen.tournamentCount(), 4);
        // Only a numeric place of 1 is a win. The second entry has "1" as text and is not counted,
        // nor is its row marked as first.
        QCOMPARE(f.screen.winCount(), 1);
        // 10 plus the exact 1/3 makes 10.333…, shown with two decimals and a decimal comma. The
        // score "x" and the junk entry add nothing to the sum.
        QCOMPARE(f.screen.scoreSum(), QStringLiteral("10,33"));
        QCOMPARE(f.screen.history()->rowCount(), 4);
        QVERIFY(f.screen.history()->rows().at(0).first);
        QVERIFY(!f.screen.history()->rows().at(1).first);
        QCOMPARE(f.screen.history()->rows().at(0).resultRevisionId, QStringLiteral("r1"));
        QStringList chips;
        for (const TextRow& chip : f.screen.ratingChips()->rows())
            chips.append(chip.text);
        // The second entry has no place, so its chip shows a dash after the "#". The scope type
        // ODD is unknown and gets the general label "Рейтинг" instead of being dropped.
        QCOMPARE(chips,
                 (QStringList{QStringLiteral("Общий: 1200 · #15"), QStringLiteral("Сезон · лига: 80 · #—"),
                              QStringLiteral("Рейтинг: 1 · #2")}));
        QCOMPARE(f.screen.filterButtonText(), QStringLiteral("Фильтры истории"));
        QVERIFY(!f.screen.filteredOut());
        // Comparing the whole list proves two things: the history was asked for once, and a
        // request without filters has no query string at all.
        QCOMPARE(targetsOf(f.service, kHistory), QList<QByteArray>{"/v1/player/history"});
    }

    // The service answers "[]" throughout, so only the filters can change the outcome: no entries
    // without a filter is Empty, while no entries under a filter is Ready with filteredOut() set.
    void hubFiltersDecideTheRequestAndTheEmptyState() {
        Fixture<RatingHub> f;
        f.service.on(kHistory, answer("[]"));
        f.service.on(kSummary, answer("[]"));
        f.start();
        QTRY_COMPARE(f.screen.state(), RatingHub::State::Empty);

        // The season id is trimmed to "s1", and an argument of one space counts as not set, like
        // the null one. That leaves the year and the season, hence two active filters and two
        // query parameters.
        f.screen.applyFilters(2024, QStringLiteral("  s1 "), QStringLiteral(" "), QString());
        // Compared without waiting, so applyFilters() itself has to switch to Loading before the
        // event loop runs again.
        QCOMPARE(f.screen.state(), RatingHub::State::Loading);
        QTRY_COMPARE(f.screen.state(), RatingHub::State::Ready);
        QVERIFY(f.screen.filteredOut());
        QCOMPARE(f.screen.activeFilterCount(), 2);
        QCOMPARE(f.screen.filterButtonText(), QStringLiteral("Фильтры: 2"));
        QCOMPARE(f.screen.seasonId(), QStringLiteral("s1"));
        QCOMPARE(targetsOf(f.service, kHistory).last(),
                 QByteArray("/v1/player/history?year=2024&seasonId=s1"));

        // A year of 0 stands for no year filter. The reset also loads again by itself, and the new
        // request has no query left.
        f.screen.resetFilters();
        QTRY_COMPARE(f.screen.state(), RatingHub::State::Empty);
        QCOMPARE(f.screen.year(), 0);
        QCOMPARE(targetsOf(f.service, kHistory).last(), QByteArray("/v1/player/history"));

        // The list runs from the current year down to 2020 with both ends included, which explains
        // the + 1: in 2026 it would hold 2026 - 2020 + 1 = 7 years.
        const QList<int> years = f.screen.years();
        QCOMPARE(years.first(), QDate::currentDate().year());
        QCOMPARE(years.last(), 2020);
        QCOMPARE(years.size(), QDate::currentDate().year() - 2020 + 1);
    }

    // Each row breaks exactly one thing, so a failure cannot be put down to another cause. In the
    // last row both replies would be 200 and only the token provider fails.
    void hubFailsWhenEitherRequestDoes_data() {
        QTest::addColumn<int>("historyStatus");
        QTest::addColumn<int>("summaryStatus");
        QTest::addColumn<bool>("tokenFails");
        QTest::newRow("history refused") << 500 << 200 << false;
        QTest::newRow("summary refused") << 200 << 503 << false;
        QTest::newRow("no token") << 200 << 200 << true;
    }
    void hubFailsWhenEitherRequestDoes() {
        QFETCH(int, historyStatus);
        QFETCH(int, summaryStatus);
        QFETCH(bool, tokenFails);
        Fixture<RatingHub> f;
        // The history has an entry, so when only the summary is refused the hub holds data it
        // could show and still has to end in Failed.
        f.service.on(kHistory, answer(R"([{"place":1}])", historyStatus));
        f.service.on(kSummary, answer("[]", summaryStatus));
        if (tokenFails)
            f.tokens.failure = std::make_exception_ptr(std::runtime_error("signed out"));
        f.start();
        QTRY_COMPARE(f.screen.state(), RatingHub::State::Failed);
    }

    // Whatever the service sends, the hub ends in its failure state or reads what it can.
    void hubReadsHostileAnswers_data() {
        // The scoreLine column is read only for rows that do not fail; the failing rows leave it
        // null.
        QTest::addColumn<QByteArray>("history");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("scoreLine");
        // The fraction is well formed, but its numerator has 8193 digits. The entry keeps its row
        // and shows a dash for the score, and the rest of the history still loads.
        const QByteArray huge =
            "[{\"totalScoreExact\":{\"numerator\":\"" + QByteArray(8193, '7') + "\",\"denominator\":\"1\"}}]";
        QTest::newRow("not JSON") << QByteArray("<html>oops") << true << QString();
        QTest::newRow("an object for the list") << QByteArray(R"({"history":[]})") << true << QString();
        QTest::newRow("entries without keys") << QByteArray("[{}]") << false << "— очков";
        QTest::newRow("a score of 8,193 digits") << huge << false << "— очков";
        QTest::newRow("texts where numbers belong")
            << QByteArray(R"([{"place":"первое","totalScore":"много","accuracyBasisPoints":"90"}])") << false
            << "— очков";
    }
    void hubReadsHostileAnswers() {
        QFETCH(QByteArray, history);
        QFETCH(bool, failed);
        Fixture<RatingHub> f;
        f.service.on(kHistory, StubService::Reply{200, history});
        f.service.on(kSummary, answer("[]"));
        f.start();
        // The final state depends on the data row, so this waits only for Loading to end. The next
        // check then tells Failed from every other outcome.
        QTRY_VERIFY(f.screen.state() != RatingHub::State::Loading);
        QCOMPARE(f.screen.state() == RatingHub::State::Failed, failed);
        // A failed load leaves no row to look at, and at(0) below needs one.
        if (failed)
            return;
        QCOMPARE(f.screen.history()->rowCount(), 1);
        QTEST(f.screen.history()->rows().at(0).scoreLine, "scoreLine");
        // In the row an unreadable score shows as a dash, while in the sum it counts as zero.
        QCOMPARE(f.screen.scoreSum(), QStringLiteral("0"));
    }

    // 30 February has the right format but is no calendar day, and endsAt is a number instead of
    // text. Each side falls back to the same words on its own, and the season stays in the list.
    void aDateThatDoesNotExistReadsAsUnknown() {
        Fixture<K4SeasonCatalog> f;
        f.service.on(
            QStringLiteral("/v1/player/seasons"),
            answer(R"([{"id":"s1","state":"ACTIVE","startsAt":"2026-02-30T00:00:00Z","endsAt":17}])"));
        f.start();
        QTRY_COMPARE(f.screen.state(), K4SeasonCatalog::State::Ready);
        QCOMPARE(f.screen.activeSeasons()->rows().at(0).dates,
                 QStringLiteral("Дата уточняется — Дата уточняется"));
    }

    void detailReadsTheResultAndSharesIt() {
        Fixture<HistoryDetail> f;
        // The reply is scripted under the plain id with its space, while the request on the wire
        // must carry it as "r%201".
        f.service.on(QStringLiteral("/v1/player/history/r 1"), answer(R"({
            "tournamentTitle":"Кубок осени","place":2,"totalScore":14,"totalScoreExact":{"numerator":"29","denominator":"2"},
            "ratingDelta":-3,"correctAnswers":5,"incorrectAnswers":1,"accuracyBasisPoints":8333,
            "standings":[{"place":1,"displayName":"Лев","totalScore":20},{"place":2,"own":true,"displayName":"Алина","totalScore":14.5},{"place":3}],
            "answerReview":[{"outcome":"CORRECT","questionNumber":1,"questionText":"Столица?","selectedAnswerText":"Москва","correctAnswerText":"Москва","earnedPoints":3},
                            {"outcome":"INCORRECT","questionNumber":2,"selectedAnswerKey":"B","correctAnswerKey":"C","earnedPoints":0},
                            {"questionNumber":3}]})"));
        // The screen and the test both hold the sheet, so the text handed to it can be read after
        // share().
        auto sheet = std::make_shared<RecordingShareSheet>();
        f.screen.setShareSheet(sheet);
        // The id is part of the request path, so it has to be set before start().
        f.screen.setResultRevisionId(QStringLiteral("r 1"));
        QAbstractItemModelTester reviewTester(f.screen.review());
        f.start();
        QTRY_VERIFY(f.screen.loaded());

        QCOMPARE(f.service.requests().constFirst().target, QByteArray("/v1/player/history/r%201"));
        QCOMPARE(f.screen.placeText(), QStringLiteral("2 место"));
        // The exact score goes before the plain one: 29/2 gives 14,5 although totalScore says 14.
        QCOMPARE(f.screen.scoreText(), QStringLiteral("14,5 очков"));
        QCOMPARE(f.screen.ratingDelta(), QStringLiteral("-3"));
        // The answer has no skipped count, and that reads as 0. It is not worked out from the
        // review, whose third question has no answer.
        QCOMPARE(f.screen.skippedAnswers(), QStringLiteral("0"));
        // Basis points are hundredths of a percent, so 8333 reads as 83.33. This text keeps a
        // decimal point where the score uses a comma.
        QCOMPARE(f.screen.accuracy(), QStringLiteral("83.33%"));
        QVERIFY(f.screen.hasStandings() && f.screen.hasReview());
        const auto& standings = f.screen.standings()->rows();
        QCOMPARE(standings.size(), 3);
        // The player's own row gets the prefix "Вы · " before the name, and a row without a name
        // reads "Участник".
        QCOMPARE(standings.at(1).name, QStringLiteral("Вы · Алина"));
        QCOMPARE(standings.at(1).place, QStringLiteral("#2"));
        QCOMPARE(standings.at(2).name, QStringLiteral("Участник"));
        const auto& review = f.screen.review()->rows();
        // The three questions cover the three sources of the answer line: the text where it is
        // given, the key "B" where there is only a key, and "нет ответа" where there is neither. A
        // missing outcome reads as NO_ANSWER.
        QCOMPARE(review.at(0).selected, QStringLiteral("Ваш ответ: Москва"));
        QCOMPARE(review.at(1).outcome, QStringLiteral("INCORRECT"));
        QCOMPARE(review.at(1).selected, QStringLiteral("Ваш ответ: B"));
        QCOMPARE(review.at(1).correct, QStringLiteral("Правильный ответ: C"));
        QCOMPARE(review.at(2).outcome, QStringLiteral("NO_ANSWER"));
        QCOMPARE(review.at(2).selected, QStringLiteral("Ваш ответ: нет ответа"));
        QCOMPARE(review.at(0).points, QStringLiteral("3 очков"));

        // The message repeats the place and score texts shown on the screen, so the same 14,5 has
        // to appear in it.
        f.screen.share();
        QCOMPARE(sheet->shared, QStringList{QStringLiteral(
                                    "Я занял(а) 2 место в турнире «Кубок осени» и набрал(а) 14,5 очков.")});
        QCOMPARE(f.screen.shareSubject(), QStringLiteral("Результат турнира «Кубок осени»"));
        QCOMPARE(f.screen.notice(), QStringLiteral("Текст скопирован"));
    }

    // A refused detail request brings no separate failure state: loaded() stays false, as it is
    // while the answer is awaited.
    void aFailedDetailKeepsLoading() {
        Fixture<HistoryDetail> f;
        f.service.on(QStringLiteral("/v1/player/history/r1"), answer("{}", 500));
        f.screen.setResultRevisionId(QStringLiteral("r1"));
        f.start();
        QTRY_COMPARE(f.service.requests().size(), 1);
        // A recorded request does not mean that its reply was handled. There is no change to wait
        // for when nothing should happen, so a fixed pause gives a wrong update time to show
        // itself.
        QTest::qWait(50);
        QVERIFY(!f.screen.loaded());
        QVERIFY(!f.screen.hasStandings());
    }

    // An enabled age league with a current code makes LEAGUE the default, keyed by that code with
    // its space encoded as %20. A 404 for the age leagues is no error here and leads to the global
    // table.
    void ratingSectionChoosesItsDefaultScopeOnce_data() {
        QTest::addColumn<QByteArray>("ageLeagues");
        QTest::addColumn<int>("ageStatus");
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QByteArray>("leaderboardTarget");
        QTest::newRow("age leagues on")
            << QByteArray(R"({"enabled":true,"current":{"leagueCode":"young adult"}})") << 200 << "LEAGUE"
            << QByteArray(
                   "/v1/player/ratings/leaderboard?scopeType=LEAGUE&scopeKey=young%20adult&aroundMe=true");
        QTest::newRow("age leagues off")
            << QByteArray("{}") << 404 << "GLOBAL"
            << QByteArray("/v1/player/ratings/leaderboard?scopeType=GLOBAL&scopeKey=global&aroundMe=true");
    }
    void ratingSectionChoosesItsDefaultScopeOnce() {
        QFETCH(QByteArray, ageLeagues);
        QFETCH(int, ageStatus);
        Fixture<K4Rating> f;
        f.service.on(kSummary, answer("[]"));
        f.service.on(kAgeLeagues, StubService::Reply{ageStatus, ageLeagues});
        f.service.on(kLeaderboard,
                     answer(R"({"items":[{"place":1,"accountId":"a","displayName":"Ира","total":50},
                                                     {"place":2,"accountId":"me","total":40}],
                                             "me":{"place":2,"total":40,"accountId":"me"}})"));
        QAbstractItemModelTester rowsTester(f.screen.rows());
        f.start();
        QTRY_COMPARE(f.screen.state(), K4Rating::State::Ready);
        QTEST(f.screen.scope(), "scope");
        // The first table request must already carry the chosen scope, so the screen may not ask
        // for the global table before it knows the age league. value(0) gives an empty target when
        // no request was made, so the check fails instead of reading past the end.
        QTEST(targetsOf(f.service, kLeaderboard).value(0), "leaderboardTarget");
        QCOMPARE(f.screen.rows()->rowCount(), 2);
        // No item says that it is the player's. The second is marked as own, and its accountId is
        // the one in the "me" entry.
        QVERIFY(f.screen.rows()->rows().at(1).own);
        QCOMPARE(f.screen.ownPlace(), QStringLiteral("2"));
        QCOMPARE(f.screen.ownTotal(), QStringLiteral("40"));

        // The default is decided once: switching tabs and reloading keeps the player's choice.
        f.screen.selectTab(QStringLiteral("GLOBAL"));
        // In the row without age leagues GLOBAL is already the scope, and choosing it still sends
        // a request. The count therefore reaches 2 in both rows.
        QTRY_COMPARE(targetsOf(f.service, kLeaderboard).size(), 2);
        f.screen.load();
        QTRY_COMPARE(targetsOf(f.service, kLeaderboard).size(), 3);
        // The reload gets the same age league answer as the start did. In the first data row this
        // would bring LEAGUE back if the default were decided again.
        QCOMPARE(f.screen.scope(), QStringLiteral("GLOBAL"));
        QCOMPARE(targetsOf(f.service, kLeaderboard).last(),
                 QByteArray("/v1/player/ratings/leaderboard?scopeType=GLOBAL&scopeKey=global&aroundMe=true"));
    }

    // Follows one screen through a tab with no key, a key that arrives later and a failure. The
    // replies are scripted anew between the steps, and each later step builds on the request count
    // of those before.
    void leagueTabWithoutAKeyAsksForNoTable() {
        Fixture<K4Rating> f;
        f.service.on(kSummary, answer(R"([{"scopeType":"GLOBAL","scopeKey":"global","total":3}])"));
        f.service.on(kAgeLeagues, answer("{}", 404));
        f.service.on(kLeaderboard, answer(R"({"items":[{"place":1}]})"));
        f.start();
        QTRY_COMPARE(f.screen.state(), K4Rating::State::Ready);
        QCOMPARE(f.screen.rows()->rowCount(), 1);

        QSignalSpy seasons(&f.screen, &K4Rating::seasonsRequested);
        // The season tab only emits the signal, at once, and leaves the scope as it was, since the
        // seasons are shown elsewhere.
        f.screen.selectTab(QStringLiteral("SEASON"));
        QCOMPARE(seasons.size(), 1);
        QCOMPARE(f.screen.scope(), QStringLiteral("GLOBAL"));

        // Neither the age leagues nor the summary offers a league key. The old global row must go,
        // the state stays Ready, and the request count stays at the one from the start.
        f.screen.selectTab(QStringLiteral("LEAGUE"));
        QTRY_COMPARE(f.screen.rows()->rowCount(), 0);
        QCOMPARE(f.screen.state(), K4Rating::State::Ready);
        QVERIFY(!f.screen.hasOwnEntry());
        QCOMPARE(targetsOf(f.service, kLeaderboard).size(), 1);

        // A summary LEAGUE entry gives the key when there is no age league.
        f.service.on(kSummary, answer(R"([{"scopeType":"LEAGUE","scopeKey":42,"total":3}])"));
        // The tab stays on LEAGUE; only the reload reads the summary again and finds the key.
        f.screen.load();
        QTRY_COMPARE(targetsOf(f.service, kLeaderboard).size(), 2);
        // The summary gives the key as the number 42, and it goes into the query as its digits.
        QCOMPARE(targetsOf(f.service, kLeaderboard).last(),
                 QByteArray("/v1/player/ratings/leaderboard?scopeType=LEAGUE&scopeKey=42&aroundMe=true"));

        // A failure replaces the table by the error; the tabs stay usable.
        f.service.on(kLeaderboard, answer("{}", 500));
        f.screen.load();
        QTRY_COMPARE(f.screen.state(), K4Rating::State::Failed);
        QCOMPARE(f.screen.rows()->rowCount(), 0);
    }

    // The listed id contains a slash, which would show at once if it went into the query
    // unencoded. An unknown id and an empty one both end with no season selected.
    void seasonCatalogOpensTheDestinationSeason_data() {
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("selected");
        QTest::newRow("a listed season") << "s/2"
                                         << "s/2";
        QTest::newRow("an unknown season") << "s9"
                                           << "";
        QTest::newRow("none") << ""
                              << "";
    }
    void seasonCatalogOpensTheDestinationSeason() {
        QFETCH(QString, destination);
        QFETCH(QString, selected);
        Fixture<K4SeasonCatalog> f;
        f.service.on(QStringLiteral("/v1/player/seasons"), answer(R"([
            {"id":"s1","title":"Весна","state":"CLOSED"},
            {"id":"s/2","name":"Зима","state":"ACTIVE","startsAt":"2026-12-01T00:00:00Z"},
            {"id":"s3","state":"PLANNED"}])"));
        f.service.on(kLeaderboard, answer(R"({"items":[{"place":1,"total":9},{"displayName":"Оля"}]})"));
        // Set before start(), because the screen opens the destination season once the list has
        // loaded, with no call to select().
        f.screen.setDestinationSeasonId(destination);
        QAbstractItemModelTester otherTester(f.screen.otherSeasons());
        f.start();
        QTRY_COMPARE(f.screen.state(), K4SeasonCatalog::State::Ready);

        QCOMPARE(f.screen.activeSeasons()->rowCount(), 1);
        QCOMPARE(f.screen.activeSeasons()->rows().at(0).stateLabel, QStringLiteral("Идёт сезон"));
        // Only the ACTIVE season goes to the active list; closed and planned ones share the other
        // list in the order of the answer. A season with neither title nor name is called "Сезон".
        const auto& other = f.screen.otherSeasons()->rows();
        QCOMPARE(other.size(), 2);
        QCOMPARE(other.at(0).name, QStringLiteral("Весна"));
        QCOMPARE(other.at(0).stateLabel, QStringLiteral("Сезон завершён"));
        QCOMPARE(other.at(1).name, QStringLiteral("Сезон"));
        QCOMPARE(other.at(1).stateLabel, QStringLiteral("Подготовка сезона"));
        QCOMPARE(f.screen.selectedSeasonId(), selected);
        // With nothing selected no table may be requested, which again can only be checked after a
        // pause. The checks below need a table, so these rows end here.
        if (selected.isEmpty()) {
            QTest::qWait(50);
            QCOMPARE(f.screen.tableState(), K4SeasonCatalog::TableState::TableNone);
            QVERIFY(targetsOf(f.service, kLeaderboard).isEmpty());
            return;
        }
        QTRY_COMPARE(f.screen.tableState(), K4SeasonCatalog::TableState::TableReady);
        QCOMPARE(targetsOf(f.service, kLeaderboard).value(0),
                 QByteArray(
                     "/v1/player/ratings/leaderboard?scopeType=SEASON_GLOBAL&scopeKey=s%2F2&aroundMe=true"));
        QVERIFY(f.screen.activeSeasons()->rows().at(0).selected);
        // The second item has no place and no total and shows a dash and "0"; the first has no
        // name and shows "Игрок".
        QCOMPARE(f.screen.table()->rows().at(1).place(), QStringLiteral("—"));
        QCOMPARE(f.screen.table()->rows().at(0).rawName(), QStringLiteral("Игрок"));
        QCOMPARE(f.screen.table()->rows().at(1).total(), QStringLiteral("0"));
    }

    // Selecting the id that is already selected must load again after a failure. If it were
    // ignored as no change, the player could not retry the table.
    void aFailedSeasonTableOffersTheSameSeasonAgain() {
        Fixture<K4SeasonCatalog> f;
        f.service.on(QStringLiteral("/v1/player/seasons"), answer(R"([{"id":"s1","state":"ACTIVE"}])"));
        f.service.on(kLeaderboard, answer("{}", 502));
        f.start();
        QTRY_COMPARE(f.screen.state(), K4SeasonCatalog::State::Ready);
        f.screen.select(QStringLiteral("s1"));
        QTRY_COMPARE(f.screen.tableState(), K4SeasonCatalog::TableState::TableFailed);
        f.service.on(kLeaderboard, answer(R"({"items":[]})"));
        f.screen.select(f.screen.selectedSeasonId());
        QTRY_COMPARE(f.screen.tableState(), K4SeasonCatalog::TableState::TableReady);
        // An empty list of items is a loaded table with no rows, not a failure.
        QCOMPARE(f.screen.table()->rowCount(), 0);
    }

    void achievementsFollowTheirFilter() {
        Fixture<K4Achievements> f;
        const QString path = QStringLiteral("/v1/player/gamification");
        f.service.on(path, answer(R"({"achievements":[
            {"title":"Первый полёт","progress":{"current":1,"target":1}},
            {"title":"Серия","earnedAt":"2026-01-01T00:00:00Z","progress":{"current":2,"target":5}},
            "junk", {"title":"Без прогресса"}]})"));
        QAbstractItemModelTester tester(f.screen.awards());
        f.start();
        QTRY_COMPARE(f.screen.state(), K4Achievements::State::Ready);
        // The string "junk" is dropped here, leaving three of four entries, unlike in the hub's
        // history, where such an element keeps its row.
        QCOMPARE(f.screen.awards()->rowCount(), 3);
        // One award has full progress but no earnedAt, another has earnedAt with progress 2 of 5.
        // Only one may count: accepting either sign would make it 2.
        QCOMPARE(f.screen.openedCount(), 1);
        QCOMPARE(f.screen.openedLine(), QStringLiteral("открыто из 3"));
        QCOMPARE(f.screen.openedRatio(), 1.0 / 3);

        f.service.on(path, answer(R"({"achievements":[]})"));
        // Choosing a filter starts a load by itself and shows Loading before the call returns. As
        // the targets below show, 1 asks for EARNED and 2 for AVAILABLE, after ALL at the start.
        f.screen.selectFilter(1);
        QCOMPARE(f.screen.state(), K4Achievements::State::Loading);
        QTRY_COMPARE(f.screen.state(), K4Achievements::State::Ready);
        QCOMPARE(f.screen.openedLine(), QStringLiteral("открыто в этой подборке"));
        // With no awards the ratio has to be 0, not the undefined result of dividing 0 by 0.
        QCOMPARE(f.screen.openedRatio(), 0.0);
        f.screen.selectFilter(2);
        QTRY_COMPARE(f.service.requests(path).size(), 3);
        QCOMPARE(targetsOf(f.service, path), (QList<QByteArray>{"/v1/player/gamification?filter=ALL",
                                                                "/v1/player/gamification?filter=EARNED",
                                                                "/v1/player/gamification?filter=AVAILABLE"}));

        // The screen expects an object with an achievements list. A bare list is valid JSON with
        // status 200 and still counts as a failure.
        f.service.on(path, answer("[]"));
        f.screen.load();
        QTRY_COMPARE(f.screen.state(), K4Achievements::State::Failed);
    }
};

// The models need an event loop for the network and the QTRY waits but no window, so a core
// application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestRatingScreens)
#include "test_rating_screens.moc"
