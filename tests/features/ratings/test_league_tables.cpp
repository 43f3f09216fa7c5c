// The rating tables: one league's table, the scope table with its chips and late answers, and the
// profile's league card.
#include "features/ratings/league_leaderboard.h"
#include "features/ratings/league_scope_table.h"
#include "features/ratings/league_summary.h"
#include "navigation/navigator.h"
#include "scripted_token_provider.h"
#include "stub_service.h"
#include "test_session.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QUrlQuery>
#include <QtTest>

using namespace velmarisa;

namespace {

// The summary answers with the player's scopes and the leaderboard with one scope's table. The
// last two paths serve only the profile card tests.
const QString kLeaderboard = QStringLiteral("/v1/player/ratings/leaderboard");
const QString kSummary = QStringLiteral("/v1/player/ratings/summary");
const QString kAgeLeagues = QStringLiteral("/v1/player/age-leagues");
const QString kLeagues = QStringLiteral("/v1/player/leagues");

// The second row has no total and no tournamentsPlayed, so every table built from this answer also
// covers missing fields. An undefined me is left out altogether, while a JSON null would be
// written into the answer.
QJsonObject table(const QString& name, QJsonValue me = QJsonValue::Undefined) {
    QJsonObject answer{
        {"items", QJsonArray{QJsonObject{{"place", 1},
                                         {"displayName", name},
                                         {"accountId", "a1"},
                                         {"total", 120},
                                         {"tournamentsPlayed", 4}},
                             QJsonObject{{"place", 2}, {"displayName", "Вера"}, {"accountId", "a2"}}}}};
    if (!me.isUndefined())
        answer.insert("me", me);
    return answer;
}

// The target arrives percent-encoded. Full decoding gives back the value the model was set with,
// so a key such as "premier a/1" can be compared as written. A missing key yields an empty string.
QString query(const StubService::Request& request, const QString& key) {
    return QUrlQuery(QUrl::fromEncoded(request.target).query()).queryItemValue(key, QUrl::FullyDecoded);
}

QStringList names(const RankingRows& rows) {
    QStringList list;
    for (const RankingRow& row : rows.rows())
        list << row.rawName();
    return list;
}

// The chosen chip gets a trailing star, so a single list comparison checks the texts, the order
// and that no other chip is selected.
QStringList labels(const ScopeChips& chips) {
    QStringList list;
    for (const ScopeChipRow& chip : chips.rows())
        list << chip.label + (chip.selected ? "*" : "");
    return list;
}

} // namespace

// The three models are tested against real requests to a local scripted service that is new for
// each test. Answers are registered by path and can be replaced midway, which is how a failure
// followed by a successful retry is played.
class TestLeagueTables : public QObject {
    Q_OBJECT

    std::unique_ptr<StubService> m_service;
    ScriptedTokenProvider m_tokens;
    std::unique_ptr<SessionContext> m_session;

    // Creates any of the three models and gives it the session, but does not start it. Tests set
    // the league code or the navigator first and then call start themselves.
    template <typename Screen> std::unique_ptr<Screen> screen() {
        auto model = std::make_unique<Screen>();
        model->setSession(m_session.get());
        return model;
    }

private Q_SLOTS:
    void init() {
        m_service = std::make_unique<StubService>();
        // The port is known only once the service exists, hence the order; cleanup releases the
        // two in reverse.
        m_session = testSession(m_service->port(), m_tokens);
    }
    void cleanup() {
        m_session.reset();
        m_service.reset();
    }

    void leagueTableAsksForTheLeagueAloneAndMarksTheOwnRow() {
        // The own result carries the place and account of the second row, Вера, so that row and
        // not the first must be marked.
        m_service->on(kLeaderboard,
                      StubService::Reply::json(
                          200, table("Лев", QJsonObject{{"place", 2}, {"total", 77}, {"accountId", "a2"}})));
        auto board = screen<LeagueLeaderboard>();
        QAbstractItemModelTester tester(board->rows(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A space and a slash in the code show that it is encoded in the query and reaches the
        // service unchanged.
        board->setLeagueCode("premier a/1");
        board->setLeagueName("Премьер-лига");
        board->start();
        // Loading is set by start itself, before the event loop has had a chance to deliver an
        // answer.
        QCOMPARE(board->loadState(), LeagueLeaderboard::LoadState::Loading);
        QTRY_COMPARE(board->loadState(), LeagueLeaderboard::LoadState::Ready);

        const StubService::Request request = m_service->requests(kLeaderboard).first();
        QCOMPARE(query(request, "scopeType"), QStringLiteral("LEAGUE"));
        QCOMPARE(query(request, "scopeKey"), QStringLiteral("premier a/1"));
        // This table asks for the league without the player's surroundings; the scope table
        // further down asks with aroundMe set to true.
        QCOMPARE(query(request, "aroundMe"), QStringLiteral("false"));
        QVERIFY(board->hasOwnResult());
        QCOMPARE(board->ownPlace(), QStringLiteral("2"));
        QCOMPARE(board->ownResult(), QStringLiteral("Ваш результат: 77 баллов"));
        QCOMPARE(names(*board->rows()), QStringList({"Лев", "Вера"}));
        QVERIFY(!board->rows()->rows().at(0).own);
        QVERIFY(board->rows()->rows().at(1).own);
    }

    // The three ways an answer can say that the player has no result. All must read the same,
    // including an object that is present but empty.
    void leagueTableWithoutOwnResult_data() {
        QTest::addColumn<QJsonValue>("me");
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
        QTest::newRow("empty object") << QJsonValue(QJsonObject{});
    }
    void leagueTableWithoutOwnResult() {
        QFETCH(QJsonValue, me);
        QJsonObject answer{{"items", QJsonArray{}}};
        if (!me.isUndefined())
            answer.insert("me", me);
        m_service->on(kLeaderboard, StubService::Reply::json(200, answer));
        auto board = screen<LeagueLeaderboard>();
        board->setLeagueCode("gold");
        board->start();
        QTRY_COMPARE(board->loadState(), LeagueLeaderboard::LoadState::Ready);
        QVERIFY(!board->hasOwnResult());
        QCOMPARE(board->rows()->rowCount(), 0);
        // No name was set and the answer has no badge, so the picture can come only from the
        // league code.
        QCOMPARE(board->badgeAsset(), QStringLiteral("assets/league_badges/gold.png"));
    }

    void leagueTableRetriesAfterAFailure() {
        m_service->on(kLeaderboard, StubService::Reply::json(503, {}));
        auto board = screen<LeagueLeaderboard>();
        board->setLeagueCode("gold");
        board->start();
        QTRY_COMPARE(board->loadState(), LeagueLeaderboard::LoadState::Failed);
        m_service->on(kLeaderboard, StubService::Reply::json(200, table("Лев")));
        // The same call serves as the retry, and the league code set earlier is still in effect.
        board->load();
        QCOMPARE(board->loadState(), LeagueLeaderboard::LoadState::Loading);
        QTRY_COMPARE(board->loadState(), LeagueLeaderboard::LoadState::Ready);
        QCOMPARE(board->rows()->rowCount(), 2);
    }

    void scopeTableStartsWithTheFirstScopeWhenTheOverallOneIsMissing() {
        // The summary is a bare JSON array, so its body is written out as text. It has no GLOBAL
        // entry, which forces the choice of another scope, and its last entry has an unknown type.
        m_service->on(kSummary,
                      StubService::Reply{200, R"([{"scopeType":"LEAGUE","scopeKey":"gold","total":10},
            {"scopeType":"SEASON_GLOBAL","scopeKey":"s-2026"},{"scopeType":"ODD","scopeKey":"x"}])"});
        m_service->on(kLeaderboard,
                      StubService::Reply::json(200, table("Лев", QJsonObject{{"place", 3}, {"total", 55}})));
        auto page = screen<LeaderboardPageState>();
        QAbstractItemModelTester chipTester(page->chips(),
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester rowTester(page->rows(),
                                           QAbstractItemModelTester::FailureReportingMode::QtTest);
        page->start();
        QCOMPARE(page->summaryState(), LeaderboardPageState::LoadState::Loading);
        // The table is requested only after the summary has been read, so waiting for it covers
        // both loads.
        QTRY_COMPARE(page->tableState(), LeaderboardPageState::TableState::TableReady);

        // The star shows that the first scope was chosen. The unknown type "ODD" is kept as a chip
        // under the general word "Рейтинг" instead of being dropped.
        QCOMPARE(labels(*page->chips()), QStringList({"Лига · gold*", "Сезон · s-2026", "Рейтинг · x"}));
        const StubService::Request request = m_service->requests(kLeaderboard).first();
        QCOMPARE(query(request, "scopeType"), QStringLiteral("LEAGUE"));
        QCOMPARE(query(request, "scopeKey"), QStringLiteral("gold"));
        QCOMPARE(query(request, "aroundMe"), QStringLiteral("true"));
        QVERIFY(page->hasOwnPosition());
        // Here me has a place and a total but no account id, and that is enough for an own
        // position.
        QCOMPARE(page->ownPlace(), QStringLiteral("#3"));
        QCOMPARE(page->ownTotal(), QStringLiteral("55 очков"));
        QCOMPARE(page->rows()->rows().at(0).tournamentsPlayed(), QStringLiteral("4"));
        // The second row lacks a total and a tournament count and must still be listed.
        QCOMPARE(page->rows()->rows().at(1).rawName(), QStringLiteral("Вера"));
    }

    void scopeTableKeepsTheOverallScopeWhenTheSummaryHasIt() {
        // GLOBAL stands second in the list, so its selection cannot be explained by taking the
        // first entry.
        m_service->on(kSummary, StubService::Reply{200, R"([{"scopeType":"LEAGUE","scopeKey":"gold"},
            {"scopeType":"GLOBAL","scopeKey":"global"}])"});
        m_service->on(kLeaderboard, StubService::Reply::json(200, {{"items", QJsonArray{}}}));
        auto page = screen<LeaderboardPageState>();
        page->start();
        // An answer without rows ends in a state of its own, apart from both TableReady and
        // TableFailed.
        QTRY_COMPARE(page->tableState(), LeaderboardPageState::TableState::TableEmpty);
        QCOMPARE(labels(*page->chips()), QStringList({"Лига · gold", "Общий · global*"}));
        QCOMPARE(query(m_service->requests(kLeaderboard).first(), "scopeType"), QStringLiteral("GLOBAL"));
        QVERIFY(!page->hasOwnPosition());
    }

    // Choosing chips quickly leaves several table requests open at once, and their answers may
    // arrive in any order. The test forces the worst order, with the older choice answered last.
    void quickChangeOfChipsShowsOnlyTheLastChosenTable() {
        m_service->on(kSummary, StubService::Reply{200, R"([{"scopeType":"GLOBAL","scopeKey":"global"},
            {"scopeType":"LEAGUE","scopeKey":"gold"},{"scopeType":"SEASON","scopeKey":"s-1"}])"});
        auto page = screen<LeaderboardPageState>();
        QAbstractItemModelTester rowTester(page->rows(),
                                           QAbstractItemModelTester::FailureReportingMode::QtTest);
        bool heldBack = false;
        // The gold table is answered only after the season's table is on screen.
        m_service->on(kLeaderboard, [&](const StubService::Request& request) {
            // The answer's first row is named after the requested key, so the name on screen tells
            // which answer is being shown.
            const QString key = query(request, "scopeKey");
            if (key == QLatin1String("gold")) {
                QElapsedTimer waited;
                waited.start();
                // The handler runs events itself while it holds the gold answer back, which lets
                // the season's request be served in the meantime. The limit of 5000 ms keeps it
                // from looping forever if that table never appears.
                while (page->tableState() != LeaderboardPageState::TableState::TableReady &&
                       waited.elapsed() < 5000)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                heldBack = true;
            }
            return StubService::Reply::json(200, table("Таблица " + key));
        });
        page->start();
        // Waits for the chips only. The overall table may still be on its way when the next two
        // choices are made.
        QTRY_VERIFY(page->summaryState() == LeaderboardPageState::LoadState::Ready);
        // The arguments are chip positions: 1 is gold and 2 is the season, in the order of the
        // summary.
        page->choose(1);
        page->choose(2);
        QCOMPARE(labels(*page->chips()), QStringList({"Общий · global", "Лига · gold", "Сезон · s-1*"}));

        // Passing this also proves that the gold table really was requested; otherwise there would
        // be no late answer to ignore.
        QTRY_VERIFY(heldBack);
        QCOMPARE(names(*page->rows()).first(), QStringLiteral("Таблица s-1"));
        QTest::qWait(200); // the gold answer arrives now and must change nothing
        QCOMPARE(page->tableState(), LeaderboardPageState::TableState::TableReady);
        QCOMPARE(names(*page->rows()).first(), QStringLiteral("Таблица s-1"));
        QCOMPARE(page->scopeKey(), QStringLiteral("s-1"));
    }

    void failuresOfEitherLoadOfferAnotherTry() {
        m_service->on(kSummary, StubService::Reply::json(500, {}));
        auto page = screen<LeaderboardPageState>();
        page->start();
        QTRY_COMPARE(page->summaryState(), LeaderboardPageState::LoadState::Failed);
        // Without a summary there is no scope to ask for, so a failed summary must not lead to a
        // table request.
        QVERIFY(m_service->requests(kLeaderboard).isEmpty());

        m_service->on(kSummary, StubService::Reply{200, R"([{"scopeType":"GLOBAL","scopeKey":"global"}])"});
        m_service->on(kLeaderboard, StubService::Reply::json(502, {}));
        page->loadSummary();
        // The retried summary goes on to load the table without a further call.
        QTRY_COMPARE(page->tableState(), LeaderboardPageState::TableState::TableFailed);
        // The two loads fail separately: a broken table leaves the chips usable.
        QCOMPARE(page->summaryState(), LeaderboardPageState::LoadState::Ready);

        m_service->on(kLeaderboard, StubService::Reply::json(200, table("Лев")));
        // Only the table is loaded again; the summary keeps its earlier answer.
        page->loadTable();
        QCOMPARE(page->tableState(), LeaderboardPageState::TableState::TableLoading);
        QTRY_COMPARE(page->tableState(), LeaderboardPageState::TableState::TableReady);
    }

    void profileCardInTheStandardRegime_data() {
        QTest::addColumn<int>("leaderboardStatus");
        QTest::addColumn<QString>("placeLine");
        QTest::newRow("with the overall place") << 200 << "Общий рейтинг: 12 место";
        // The place is an extra. When its request fails, the line is blank and the rest of the
        // card must be the same as in the first row.
        QTest::newRow("leaderboard unavailable") << 500 << "";
    }
    void profileCardInTheStandardRegime() {
        QFETCH(int, leaderboardStatus);
        QFETCH(QString, placeLine);
        // No age leagues, so the card goes on to the standard catalogue.
        m_service->on(kAgeLeagues, StubService::Reply::json(404, {}));
        // Silver has to win over two entries listed before it: bronze is standard but has no
        // membership, and club has a membership but is special. The rating is sent as a string and
        // must still be read as 1400.
        m_service->on(kLeagues,
                      StubService::Reply::json(
                          200, {{"ratingTotal", "1400"},
                                {"leagues", QJsonArray{QJsonObject{{"code", "bronze"},
                                                                   {"kind", "STANDARD"},
                                                                   {"name", "Бронза"},
                                                                   {"maxRating", 999}},
                                                       QJsonObject{{"code", "club"},
                                                                   {"kind", "SPECIAL"},
                                                                   {"name", "Клуб"},
                                                                   {"membership", QJsonObject{}}},
                                                       QJsonObject{{"code", "silver"},
                                                                   {"kind", "STANDARD"},
                                                                   {"name", "Серебро"},
                                                                   {"badgeKey", "league-silver"},
                                                                   {"maxRating", 1499},
                                                                   {"membership", QJsonObject{}}}}}}));
        // The place is in the body even when the status is 500, so the blank line expected there
        // shows that the status decides, not the content.
        m_service->on(kLeaderboard,
                      StubService::Reply::json(leaderboardStatus, {{"me", QJsonObject{{"place", 12}}}}));
        auto card = screen<K4LeagueSummary>();
        // Before any load the card shows neutral texts, so it is never blank.
        QCOMPARE(card->name(), QStringLiteral("Мои лиги"));
        QCOMPARE(card->ratingLine(), QStringLiteral("Уровень игры и специальные лиги"));
        card->start();
        // The checks below do not wait again, so they require the card to show the place line
        // together with the league's name.
        QTRY_COMPARE(card->name(), QStringLiteral("Серебро"));

        QVERIFY(!card->ageRegime());
        QCOMPARE(card->badgeAsset(), QStringLiteral("assets/league_badges/silver.png"));
        QCOMPARE(card->ratingLine(), QStringLiteral("1400 очков рейтинга"));
        // The next league begins one point above silver's upper bound: 1499 + 1 - 1400 = 100.
        QCOMPARE(card->nextLeagueLine(), QStringLiteral("До следующей лиги: 100 очков"));
        QCOMPARE(card->globalPlaceLine(), placeLine);
        QCOMPARE(card->hint(), QString());
        const StubService::Request board = m_service->requests(kLeaderboard).first();
        QCOMPARE(query(board, "scopeType"), QStringLiteral("GLOBAL"));
        QCOMPARE(query(board, "aroundMe"), QStringLiteral("true"));
    }

    void profileCardInTheAgeRegime() {
        m_service->on(
            kAgeLeagues,
            StubService::Reply::json(
                200, {{"enabled", true},
                      {"current", QJsonObject{{"leagueCode", "youth"}, {"ratingTotal", 90}}},
                      {"leagues", QJsonArray{QJsonObject{{"code", "youth"}, {"name", "Юношеская лига"}}}}}));
        auto card = screen<K4LeagueSummary>();
        card->start();
        QTRY_VERIFY(card->ageRegime());
        QCOMPARE(card->name(), QStringLiteral("Юношеская лига"));
        QCOMPARE(card->ratingLine(), QStringLiteral("90 рейтинговых баллов"));
        QCOMPARE(card->hint(), QStringLiteral("Возрастная группа и выбор лиги"));
        // The answer names no badge, so the picture follows from the code "youth".
        QCOMPARE(card->badgeAsset(), QStringLiteral("assets/league_badges/silver.png"));
        // The age answer is sufficient by itself, so neither the standard catalogue nor the
        // overall place is requested.
        QVERIFY(m_service->requests(kLeagues).isEmpty());
        QVERIFY(m_service->requests(kLeaderboard).isEmpty());
    }

    void profileCardLoadsAgainWhenTheCatalogueCloses() {
        m_service->on(kAgeLeagues, StubService::Reply::json(500, {}));
        // Declared before the card, so it is destroyed after it and the card's pointer to it stays
        // valid throughout.
        Navigator navigator;
        navigator.addRoute("leagueCatalog", QUrl("qrc:/LeagueCatalogPage.qml"));
        navigator.addRoute("other", QUrl("qrc:/Other.qml"));
        QSignalSpy pushes(&navigator, &Navigator::pushRequested);
        auto card = screen<K4LeagueSummary>();
        card->setNavigator(&navigator);
        card->start();
        // Requests for the age leagues serve as the counter of loads in this test, since every
        // load of the card begins with one.
        QTRY_COMPARE(m_service->requests(kAgeLeagues).size(), 1);
        // The request has been seen, but its answer may still be under way; the pause lets the
        // failure reach the card.
        QTest::qWait(50);
        QCOMPARE(card->name(), QStringLiteral("Мои лиги")); // a failed load reads as an empty answer

        card->openCatalogue();
        QCOMPARE(pushes.size(), 1);
        // The second signal argument is the map of page properties. The catalogue page must
        // receive the very session the card uses.
        QCOMPARE(pushes.first().at(1).toMap().value("session").value<SessionContext*>(), m_session.get());
        navigator.open("other");
        navigator.back(); // a page above the catalogue closes: the catalogue is still open
        QTest::qWait(50);
        QCOMPARE(m_service->requests(kAgeLeagues).size(), 1);
        // Now the catalogue page itself closes, and this is the moment when the card loads for the
        // second time.
        navigator.back();
        QTRY_COMPARE(m_service->requests(kAgeLeagues).size(), 2);
        // Once the catalogue has closed, the card must stop reacting: another page opening and
        // closing leaves the count at 2.
        navigator.open("other");
        navigator.back();
        QTest::qWait(50);
        QCOMPARE(m_service->requests(kAgeLeagues).size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestLeagueTables)
#include "test_league_tables.moc"
