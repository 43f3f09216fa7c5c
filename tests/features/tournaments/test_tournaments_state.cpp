// The catalogue screen model against the local service: tabs and their caches, overlapping loads, the
// refresh timer, search and filters, favourites across restarts and sign-out, and the error state.
#include "await_task.h"
#include "dev_service.h"
#include "dev_sign_in.h"
#include "features/tournaments/k4_favorite_tournaments_model.h"
#include "features/tournaments/k4_tournaments_state.h"
#include "storage/memory_storage.h"
#include "test_config.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using namespace velmarisa;
using testing::awaitTask;
using Body = K4TournamentsState::Body;

namespace {

// Shared by the request counter and by the replies the tests arrange, so both refer to the same
// endpoint.
const QString cataloguePath = QStringLiteral("/v1/player/tournaments");

// Gives the models a token obtained once in initTestCase, so no test depends on token renewal. The
// coroutine never awaits anything and finishes at once.
class FixedToken final : public AccessTokenProvider {
public:
    QString token;
    QCoro::Task<QString> validAccessToken() override { co_return QString(token); }
};

// Reads one role from every row, top to bottom. Comparing two such lists therefore checks the
// order of the cards as well as their content.
QStringList column(const TournamentCardList& cards, int role) {
    QStringList values;
    for (int row = 0; row < cards.rowCount(); ++row)
        values.append(cards.data(cards.index(row), role).toString());
    return values;
}

} // namespace

// One local service runs for the whole class, while each test builds its own state on fresh
// storage. Building a state starts its first load, so a delay, failure or canned reply meant for
// that load must be arranged before makeState(). Checks made straight after a call see what the
// model does synchronously; the QTRY macros run the event loop until a reply has been handled.
class TestTournamentsState : public QObject {
    Q_OBJECT

    devservice::DevService m_service;
    // Held by pointer because its base URL is known only after the service has started listening.
    std::unique_ptr<DevHttp> m_http;
    FixedToken m_tokens;
    // Shared so that it outlives a single state: a second model built on the same object finds
    // what the first one saved.
    std::shared_ptr<MemoryStorage> m_storage;

    // The default interval of one minute is longer than any wait in these tests, so the timer
    // stays out of those that do not ask for it. The service must already be listening, since its
    // port goes into the configuration.
    std::unique_ptr<K4TournamentsState> makeState(int refreshMs = 60'000) {
        auto state = std::make_unique<K4TournamentsState>(
            m_tokens, std::make_shared<TournamentApi>(localConfig(m_service.port()), testHttp()), m_storage,
            SystemClock::instance(), refreshMs);
        // Checks the card model's indexes and change signals as it is used, and reports violations
        // as test failures. The state is its parent and deletes it, so the plain new needs no
        // matching delete.
        new QAbstractItemModelTester(state->cards(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     state.get());
        return state;
    }

    // Counts catalogue requests since init() last cleared the log. Requests to other paths, such
    // as the leagues, are left out.
    int catalogueRequests() const {
        return static_cast<int>(
            std::count_if(m_service.requests().begin(), m_service.requests().end(),
                          [](const auto& request) { return request.path == cataloguePath; }));
    }

private Q_SLOTS:
    void initTestCase() {
        // Port 0 lets the system pick a free port. The order matters: the base URL needs the port,
        // and signing in needs the client built on that URL. If a check here fails, QtTest runs
        // none of the tests.
        QVERIFY(m_service.listen(0) != 0);
        m_http = std::make_unique<DevHttp>(m_service.baseUrl());
        m_tokens.token = devAccessToken(*m_http);
        QVERIFY(!m_tokens.token.isEmpty());
    }

    // Runs before every test and every data row, so favourites and request counts do not carry
    // over.
    void init() {
        m_storage = std::make_shared<MemoryStorage>();
        m_service.clearRequests();
    }

    void tabsLoadAndShowTheirCacheAtOnce() {
        auto state = makeState();
        QCOMPARE(state->body(), Body::Loading);
        QCOMPARE(state->stateTitle(), QStringLiteral("Загружаем турниры"));
        QTRY_COMPARE(state->body(), Body::Listed);
        const QStringList upcoming = column(*state->cards(), TournamentCardList::TournamentIdRole);
        QVERIFY(!upcoming.isEmpty());
        for (const QString& status : column(*state->cards(), TournamentCardList::StatusRole))
            QVERIFY2(status != QStringLiteral("ЗАВЕРШЁН"), qPrintable(status));
        // The league names must have arrived by the time the list is shown.
        QVERIFY(!state->leagueNames().isEmpty());

        state->selectTab(1);
        QCOMPARE(state->body(), Body::Loading); // nothing cached for "Мои" yet
        QTRY_COMPARE(state->body(), Body::Listed);
        for (const QString& status : column(*state->cards(), TournamentCardList::StatusRole))
            QVERIFY2(status.startsWith(QStringLiteral("Вы участвуете · ")), qPrintable(status));

        // Back on the first tab the cached list shows while the new load is held up.
        m_service.delayNext("GET", cataloguePath, 600);
        state->selectTab(0);
        // The event loop has not run since selectTab(), so this list can only come from the cache.
        QCOMPARE(state->body(), Body::Listed);
        QCOMPARE(column(*state->cards(), TournamentCardList::TournamentIdRole), upcoming);
        // Row 4 is the fifth card, so this relies on the local service listing at least five
        // tournaments on the first tab.
        QCOMPARE(state->cards()->data(state->cards()->index(4), TournamentCardList::AccentRole).toInt(), 1);
    }

    void aLateResultOfAnOlderLoadIsNeitherShownNorCached() {
        m_service.delayNext("GET", cataloguePath, 800);
        auto state = makeState(); // tab 0, held up
        // The delay was used up by the first load, so this later request is answered first and the
        // two results arrive in reverse order.
        state->selectTab(2);
        QTRY_COMPARE(state->body(), Body::Listed);
        const QStringList finished = column(*state->cards(), TournamentCardList::TournamentIdRole);
        // Let the older load arrive: it must not replace the finished list.
        QTest::qWait(1000);
        // The wait of 1000 ms is longer than the 800 ms delay, so the older reply has had time to
        // arrive by now.
        QCOMPARE(state->tab(), 2);
        QCOMPARE(column(*state->cards(), TournamentCardList::TournamentIdRole), finished);
        // Nor was it cached for the first tab.
        m_service.delayNext("GET", cataloguePath, 400);
        state->selectTab(0);
        // A cached list would show at once, as in the test above. Loading therefore proves that
        // the late result was dropped and not stored for this tab.
        QCOMPARE(state->body(), Body::Loading);
        QTRY_COMPARE(state->body(), Body::Listed);
    }

    void theTimerRefreshesOnlyWhileShown() {
        auto state = makeState(40);
        QTRY_COMPARE(state->body(), Body::Listed);
        const int afterFirstLoad = catalogueRequests();
        // At 40 ms per tick, 300 ms covers about seven ticks, and none of them may send a request
        // while the screen is not shown.
        QTest::qWait(300);
        QCOMPARE(catalogueRequests(), afterFirstLoad);

        state->setShown(true); // becoming shown refreshes at once, then the timer keeps going
        // The immediate refresh accounts for one request, so reaching three more requires the
        // timer to be running too.
        QTRY_VERIFY(catalogueRequests() >= afterFirstLoad + 3);
        QCOMPARE(state->body(), Body::Listed);

        state->setShown(false);
        // A refresh may still be under way when the screen is hidden. Counting before it ends
        // could put its request after the count and fail the next check.
        QTRY_VERIFY(!state->refreshing());
        const int hidden = catalogueRequests();
        QTest::qWait(300);
        QCOMPARE(catalogueRequests(), hidden);

        // Back in the foreground while shown.
        state->setApplicationActive(false);
        state->setShown(true);
        QTRY_VERIFY(!state->refreshing());
        // Counted with no load running and with no event loop turn before the next call, so a rise
        // can only come from requests sent after it.
        const int beforeForeground = catalogueRequests();
        state->setApplicationActive(true);
        QTRY_VERIFY(catalogueRequests() > beforeForeground);
    }

    void aFailedRefreshChangesNothing() {
        auto state = makeState();
        QTRY_COMPARE(state->body(), Body::Listed);
        const QStringList shown = column(*state->cards(), TournamentCardList::TournamentIdRole);
        // The failure is arranged after the first load has finished, so it hits the refresh and
        // not that load.
        m_service.failNext("GET", cataloguePath, 503, QStringLiteral("MAINTENANCE"));
        state->refresh();
        QVERIFY(state->refreshing());
        QCOMPARE(state->body(), Body::Listed); // never back to loading during a refresh
        QTRY_VERIFY(!state->refreshing());
        QCOMPARE(state->body(), Body::Listed);
        QCOMPARE(column(*state->cards(), TournamentCardList::TournamentIdRole), shown);
    }

    void searchAndFiltersNarrowTheList() {
        auto state = makeState();
        QTRY_COMPARE(state->body(), Body::Listed);
        const QStringList titles = column(*state->cards(), TournamentCardList::TitleRole);
        // Takes the text before the first space, so a title "A B C" gives "A". Using a word from
        // the list keeps the test independent of the service's exact titles.
        const QString word = titles.first().section(QLatin1Char(' '), 0, 0);

        // Upper case shows that the search ignores case. The narrowed list is read at once, so
        // searching works on the loaded cards without a new request.
        state->setSearchText(word.toUpper());
        QVERIFY(state->narrowed());
        const QStringList found = column(*state->cards(), TournamentCardList::TitleRole);
        QVERIFY(!found.isEmpty());
        for (const QString& title : found)
            QVERIFY2(title.contains(word, Qt::CaseInsensitive), qPrintable(title));
        // The loop shows that nothing unrelated was found; this count, taken separately from the
        // full list, shows that nothing was missed.
        QCOMPARE(found.size(),
                 static_cast<int>(std::count_if(titles.begin(), titles.end(), [&](const QString& t) {
                     return t.contains(word, Qt::CaseInsensitive);
                 })));

        state->setSearchText(QStringLiteral("нет такого турнира"));
        QCOMPARE(state->body(), Body::Empty);
        QCOMPARE(state->stateTitle(), QStringLiteral("Турниры не найдены"));
        QCOMPARE(state->stateMessage(), QStringLiteral("Измените поиск или фильтры."));

        state->resetSearchAndFilters();
        QVERIFY(!state->narrowed());
        QCOMPARE(column(*state->cards(), TournamentCardList::TitleRole), titles);

        state->setFilters("all", "all", "команд", false, 0, 80);
        QVERIFY(state->narrowed());
        // The first letter is left out so that "Командный" and "командный" both match.
        for (const QString& mode : column(*state->cards(), TournamentCardList::ModeRole))
            QVERIFY2(mode.contains(QStringLiteral("оманд")), qPrintable(mode));
        // Without this, a filter that did nothing would pass whenever every card happened to be a
        // team game.
        QVERIFY(state->cards()->count() < titles.size());
        // The mode goes back to "all", so the empty result comes from the league alone.
        state->setFilters("all", "no-such-league", "all", false, 0, 80);
        QCOMPARE(state->body(), Body::Empty);
    }

    void anEmptyMineTabSaysSo() {
        auto state = makeState();
        QTRY_COMPARE(state->body(), Body::Listed);
        m_service.respondNext("GET", cataloguePath,
                              devservice::Reply::json(200, {{"tournaments", QJsonArray()}}), 4);
        state->selectTab(1);
        QTRY_COMPARE(state->body(), Body::Empty);
        // An empty tab has its own wording, different from "Турниры не найдены", which a search
        // without matches shows.
        QCOMPARE(state->stateTitle(), QStringLiteral("Вы пока не записаны на турниры"));
        QCOMPARE(state->stateMessage(), QStringLiteral("Новые игры появятся здесь."));
    }

    void aFailedLoadShowsTheErrorUntilRetried() {
        m_service.failNext("GET", cataloguePath, 503, QStringLiteral("MAINTENANCE"));
        auto state = makeState();
        QTRY_COMPARE(state->body(), Body::Failed);
        QCOMPARE(state->stateTitle(), QStringLiteral("Не удалось загрузить турниры"));
        QCOMPARE(state->stateMessage(), QStringLiteral("Проверьте соединение и повторите запрос."));
        QCOMPARE(state->cards()->count(), 0);
        state->retry();
        // The retry must leave the error at once, before any reply. The arranged failure is
        // already used up, so the second load succeeds.
        QCOMPARE(state->body(), Body::Loading);
        QTRY_COMPARE(state->body(), Body::Listed);

        // With the tab cached, a failed load keeps the cached list on screen.
        m_service.failNext("GET", cataloguePath, 503, QStringLiteral("MAINTENANCE"));
        state->selectTab(0);
        // A fixed wait is needed: the body is already Listed, so QTRY_COMPARE would pass before
        // the failed reply arrived.
        QTest::qWait(300);
        QCOMPARE(state->body(), Body::Listed);
    }

    void theFilterSheetNeedsTheLeagues() {
        auto state = makeState();
        QTRY_COMPARE(state->body(), Body::Listed);
        QSignalSpy sheet(state.get(), &K4TournamentsState::filtersSheetRequested);

        // The leagues were already requested at start, yet this failure takes effect, so opening
        // the filters asks for them again.
        m_service.failNext("GET", QStringLiteral("/v1/player/leagues"), 503, QStringLiteral("MAINTENANCE"));
        state->openFilters();
        QTRY_COMPARE(state->notice(), QString::fromUtf8(K4TournamentsState::leaguesFailedNotice));
        // Without the leagues the sheet must not open; the user gets only the notice.
        QCOMPARE(sheet.count(), 0);

        state->setFilters("week", "no-such-league", "all", true, 0, 80);
        state->openFilters();
        QTRY_COMPARE(sheet.count(), 1);
        const QVariantList choices = sheet.at(0).at(0).toList();
        // The first two choices are fixed and come before the service's leagues, so real leagues
        // start at index 2.
        QCOMPARE(choices.at(0).toMap().value("name").toString(), QStringLiteral("Любая"));
        QCOMPARE(choices.at(1).toMap().value("name").toString(), QStringLiteral("Открытые всем"));
        QVERIFY(choices.size() > 2);
        // The selected league is gone: the sheet starts from the defaults.
        QCOMPARE(sheet.at(0).at(1).value<K4TournamentFilters>(), K4TournamentFilters());

        const QString code = choices.at(2).toMap().value("code").toString();
        state->setFilters("week", code, "all", true, 0, 80);
        state->openFilters();
        QTRY_COMPARE(sheet.count(), 2);
        // This league exists, so the sheet receives the current filters unchanged. Argument 0 of
        // the signal holds the choices and argument 1 the filters.
        QCOMPARE(sheet.at(1).at(1).value<K4TournamentFilters>(), state->filters());
    }

    // Whatever the type of a league's code, the filter sheet offers it under the same text that names it on
    // the cards of tournaments open to that league.
    void leagueChoicesAndCardNamesAgree_data() {
        QTest::addColumn<QJsonValue>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << QJsonValue("school") << "school";
        // JSON numbers are doubles, but a whole one must read "7" and not "7.0".
        QTest::newRow("whole number") << QJsonValue(7) << "7";
        QTest::newRow("fraction") << QJsonValue(2.5) << "2.5";
        QTest::newRow("boolean") << QJsonValue(true) << "true";
    }
    void leagueChoicesAndCardNamesAgree() {
        QFETCH(QJsonValue, code);
        QFETCH(QString, text);
        const QString leaguesPath = QStringLiteral("/v1/player/leagues");
        m_service.respondNext(
            "GET", leaguesPath,
            devservice::Reply::json(
                200, {{"leagues", QJsonArray{QJsonObject{{"code", code}, {"name", "Лига X"}}}}}),
            2);
        // The same code now appears in the league list and in the tournament's restriction. If the
        // two were turned into text differently, the card could not find the name.
        const QJsonObject restricted{{"id", "trn-league"},
                                     {"title", "Только для лиги"},
                                     {"status", "SCHEDULED"},
                                     {"allowedLeagueCodes", QJsonArray{code}}};
        m_service.respondNext("GET", cataloguePath,
                              devservice::Reply::json(200, {{"tournaments", QJsonArray{restricted}}}));
        auto state = makeState();
        QTRY_COMPARE(state->body(), Body::Listed);
        QCOMPARE(state->cards()->rowCount(), 1);
        QCOMPARE(state->cards()->data(state->cards()->index(0), TournamentCardList::LeagueRole).toString(),
                 QStringLiteral("Лига X"));

        QSignalSpy sheet(state.get(), &K4TournamentsState::filtersSheetRequested);
        state->openFilters();
        QTRY_COMPARE(sheet.count(), 1);
        const QVariantList choices = sheet.at(0).at(0).toList();
        // Two fixed choices plus the single league from the canned reply.
        QCOMPARE(choices.size(), 3);
        // The code in the sheet is text whatever its JSON type, so 2.5 is offered as "2.5".
        QCOMPARE(choices.at(2).toMap(), (QVariantMap{{"code", text}, {"name", "Лига X"}}));
        QCOMPARE(state->leagueNames(), (QHash<QString, QString>{{text, "Лига X"}}));
    }

    void favouritesSurviveARestartAndGoAtSignOut() {
        QString id;
        {
            // The inner scope destroys this state before the next is built, which stands in for a
            // restart; only the id and the storage live on.
            auto state = makeState();
            QTRY_COMPARE(state->body(), Body::Listed);
            id = state->cards()
                     ->data(state->cards()->index(0), TournamentCardList::TournamentIdRole)
                     .toString();
            QSignalSpy toggled(state->favorites(), &K4Favorites::toggled);
            state->favorites()->toggle(id);
            // The signal may come after toggle() returns, hence the wait. Its second argument is
            // the new mark, true for added.
            QTRY_COMPARE(toggled.count(), 1);
            QCOMPARE(toggled.at(0).at(1).toBool(), true);
            QVERIFY(state->favorites()->contains(id));
        }
        // A new client on the same storage.
        auto state = makeState();
        // Saved favourites may still be loading after construction, so this waits for them instead
        // of checking once.
        QTRY_VERIFY(state->favorites()->contains(id));
        // The favourites screen has its own model and shares only the storage with the state
        // above.
        K4FavoriteTournamentsModel screen(
            m_tokens, std::make_shared<TournamentApi>(localConfig(m_service.port()), testHttp()), m_storage);
        screen.reload();
        QTRY_VERIFY(screen.loaded());
        QCOMPARE(screen.tournaments()->count(), 1);
        QCOMPARE(screen.tournaments()
                     ->data(screen.tournaments()->index(0), TournamentCardList::TournamentIdRole)
                     .toString(),
                 id);
        // Un-marking on the favourites screen takes it off the list.
        screen.favorites()->toggle(id);
        QTRY_COMPARE(screen.tournaments()->count(), 0);
        screen.favorites()->toggle(id);
        // Marking again brings the card back without another reload().
        QTRY_COMPARE(screen.tournaments()->count(), 1);

        // Signing out clears the storage, favourites included.
        awaitTask(m_storage->deleteAll());
        // Awaited to the end before the next state is built, which could otherwise still read the
        // old favourites.
        auto afterSignOut = makeState();
        // An empty set right after construction would prove little, as favourites might not have
        // been read yet. Waiting for the list gives them time to appear.
        QTRY_COMPARE(afterSignOut->body(), Body::Listed);
        QVERIFY(afterSignOut->favorites()->ids().isEmpty());
    }
};

// QCoreApplication is enough here: the network replies, timers and QTRY waits need an event loop
// but no display.
QTEST_GUILESS_MAIN(TestTournamentsState)
#include "test_tournaments_state.moc"
