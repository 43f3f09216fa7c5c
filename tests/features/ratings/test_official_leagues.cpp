// The age leagues: the header card, each league's one offer, and the choice of a league, after which the
// whole catalogue loads again.
#include "features/ratings/league_catalog.h"
#include "features/ratings/league_official.h"
#include "scripted_token_provider.h"
#include "stub_service.h"
#include "test_session.h"

#include <QAbstractItemModelTester>
#include <QCoro/QCoroTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

using namespace velmarisa;

namespace {

// Path on which the stub serves the age leagues. The choice test answers it twice, first for the
// catalogue's start and then for the reload after the choice, and counts both requests.
const QString kAgeLeagues = QStringLiteral("/v1/player/age-leagues");

// Passing QJsonValue::Undefined as maxAge leaves the key out altogether. "masters" uses this to
// have only a lower bound, so its range reads "от 40 лет" and not "12–15 лет" as for "school".
QJsonObject ageLeague(const QString& code, const QString& name, QJsonValue minAge, QJsonValue maxAge,
                      bool selectable) {
    QJsonObject league{{"code", code}, {"name", name}, {"minAge", minAge}, {"selectable", selectable}};
    if (!maxAge.isUndefined())
        league.insert("maxAge", maxAge);
    return league;
}

// The bare 42 among the leagues is not an object and gets no row, so the row indices used below
// are 0 children, 1 school, 2 youth, 3 masters. Only "children" is not selectable. The base league
// stays "school" whatever the current one is.
QJsonObject answer(const QString& current, bool adminLocked = false, bool profileComplete = true) {
    return {
        {"enabled", true},
        {"baseLeagueCode", "school"},
        {"profileComplete", profileComplete},
        {"current", QJsonObject{{"leagueCode", current}, {"adminLocked", adminLocked}, {"ratingTotal", 340}}},
        {"leagues", QJsonArray{ageLeague("children", "Детская лига", 7, 11, false),
                               ageLeague("school", "Школьная лига", 12, 15, true), QJsonValue(42),
                               ageLeague("youth", "Юношеская лига", 16, 18, true),
                               ageLeague("masters", "Лига мастеров", 40, QJsonValue::Undefined, true)}}};
}

// Flattens each row to "key:text" so that a whole list can be compared at once. A note row shows
// its note and other rows their button label; the player's own league has an empty label and comes
// out as "own:".
QStringList offers(const AgeLeagueRows& rows) {
    QStringList list;
    for (const AgeLeagueRow& row : rows.rows())
        list << row.offerKey() + ":" + (row.offer == AgeLeagueRow::Offer::Note ? row.note : row.chooseLabel);
    return list;
}

} // namespace

// Drives OfficialLeagues in two ways: the card and failure tests hand it a ready answer with
// setAnswer(), while the full choice test lets a LeagueCatalog load that answer from a stub
// service. choose() runs asynchronously, so those tests first check the state right after the call
// and then spin the event loop until choosing() falls. Success has to end in a reload, a failure
// in an error line without one.
class TestOfficialLeagues : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void headerCardDescribesTheCurrentLeague_data() {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("rating");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("locked");

        // The group line follows baseLeagueCode, not the current league. It therefore names
        // "Школьная лига" in both rows where the player is in "youth".
        const QString group = "Возрастная группа: Школьная лига. Можно выбрать свою или старшую группу.";
        QTest::newRow("listed league") << answer("youth") << "Юношеская лига"
                                       << "assets/league_badges/silver.png"
                                       << "340 рейтинговых баллов" << group << "";
        QTest::newRow("fixed by an administrator")
            << answer("youth", true) << "Юношеская лига"
            << "assets/league_badges/silver.png"
            << "340 рейтинговых баллов" << group
            << "Лига закреплена администратором. Для изменения обратитесь к организатору.";
        // Neither code resolves to a listed league here, and "current" has no ratingTotal. The
        // card then shows the profile prompt as its name, no badge and 0 points, even though
        // profileComplete is still true.
        QJsonObject unlisted = answer("unknown");
        unlisted.remove("baseLeagueCode");
        unlisted.insert("current", QJsonObject{{"leagueCode", "unknown"}});
        QTest::newRow("no listed league matches")
            << unlisted << "Сначала заполните профиль"
            << ""
            << "0 рейтинговых баллов"
            << "Для определения лиги укажите имя, город и дату рождения в профиле."
            << "";
    }
    void headerCardDescribesTheCurrentLeague() {
        QFETCH(QJsonObject, answer);
        OfficialLeagues view;
        view.setAnswer(answer);
        QTEST(view.currentName(), "name");
        QTEST(view.currentBadgeAsset(), "badge");
        QTEST(view.currentRating(), "rating");
        QTEST(view.groupLine(), "group");
        QTEST(view.lockedLine(), "locked");
    }

    // The three answers differ only in adminLocked and profileComplete, and only the note on the
    // unselectable "children" row changes with them. "youth" and "masters" keep their button
    // because the offer follows each league's own selectable flag.
    void eachLeagueOffersExactlyOneThing_data() {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QStringList>("offers");
        QTest::newRow("own league and older groups")
            << answer("school")
            << QStringList{"note:Младшая возрастная группа", "own:", "choose:Выбрать лигу",
                           "choose:Выбрать лигу"};
        QTest::newRow("fixed choice")
            << answer("school", true)
            << QStringList{"note:Выбор закреплён", "own:", "choose:Выбрать лигу", "choose:Выбрать лигу"};
        QTest::newRow("profile incomplete")
            << answer("school", false, false)
            << QStringList{"note:Нужно заполнить профиль", "own:", "choose:Выбрать лигу",
                           "choose:Выбрать лигу"};
    }
    void eachLeagueOffersExactlyOneThing() {
        QFETCH(QJsonObject, answer);
        QFETCH(QStringList, offers);
        const QList<AgeLeagueRow> rows = ageLeagueRowsOf(answer, std::nullopt);
        AgeLeagueRows model;
        model.update(rows);
        // The fetched list shadows the helper of the same name, so the leading :: is needed to
        // call the function.
        QCOMPARE(::offers(model), offers);
        // Index 1 has both bounds, 12 and 15, and index 3 has only minAge 40. Index 3 is "masters"
        // because the number in the answer took up no row.
        QCOMPARE(rows.at(1).ageRange, QStringLiteral("Возрастная группа 12–15 лет"));
        QCOMPARE(rows.at(3).ageRange, QStringLiteral("Возрастная группа от 40 лет"));
        QCOMPARE(rows.at(3).confirmTitle, QStringLiteral("Перейти в Лига мастеров?"));
        QCOMPARE(rows.at(0).badgeAsset, QStringLiteral("assets/league_badges/novice.png"));
    }

    void choiceMovesTheLeagueAndReloadsTheCatalogue() {
        StubService service;
        ScriptedTokenProvider tokens;
        auto session = testSession(service.port(), tokens);
        service.on(kAgeLeagues, StubService::Reply::json(200, answer("school")));
        const QString select = QStringLiteral("/v1/player/age-leagues/youth/select");
        // Serving the choice is what switches the age-leagues answer to "youth". The view can
        // therefore show the new league only if it was fetched again after the choice reached the
        // service.
        service.on(select, [&service](const StubService::Request&) {
            service.on(kAgeLeagues, StubService::Reply::json(200, answer("youth")));
            return StubService::Reply::json(200, {});
        });
        LeagueCatalog catalog;
        catalog.setSession(session.get());
        catalog.start();
        // The catalogue has to be ready before the view starts, because the league name is
        // compared straight after view.start() without waiting.
        QTRY_COMPARE(catalog.loadState(), LeagueCatalog::LoadState::Ready);

        OfficialLeagues view;
        // Attached before the view has a session or catalogue, so the tester watches the row model
        // through the first fill, the choice and the reload. In QtTest mode an inconsistent model
        // signal fails the test.
        QAbstractItemModelTester tester(view.leagues(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        view.setSession(session.get());
        view.setCatalog(&catalog);
        view.start();
        QCOMPARE(view.currentName(), QStringLiteral("Школьная лига"));

        QSignalSpy confirmations(&view, &OfficialLeagues::confirmationRequested);
        view.requestChoice("children"); // not selectable: nothing to confirm
        view.requestChoice("youth");
        QCOMPARE(confirmations.size(), 1);
        // The one signal comes from "youth" and carries the league code and the question to show.
        // Asking for confirmation sends nothing; the request goes out with choose().
        QCOMPARE(confirmations.first(), QVariantList({"youth", "Перейти в Юношеская лига?"}));

        view.choose("youth");
        // No event loop has run since choose(), so these checks see the choice still in flight.
        // The chosen row shows its progress label, and every row is disabled, not just that one.
        QVERIFY(view.choosing());
        QCOMPARE(offers(*view.leagues()).at(2), QStringLiteral("choose:Переходим…"));
        for (const AgeLeagueRow& row : view.leagues()->rows())
            QVERIFY(!row.chooseEnabled);
        // While a choice is running, another league can neither ask for confirmation nor be
        // chosen. The signal count staying at 1 proves the first, and the empty request list for
        // "masters" below proves the second.
        view.requestChoice("masters");
        view.choose("masters");
        QCOMPARE(confirmations.size(), 1);

        QTRY_VERIFY(!view.choosing());
        QCOMPARE(view.currentName(), QStringLiteral("Юношеская лига"));
        // The rows keep their places, and only the offers swap: "school" at index 1 can be chosen
        // again and "youth" at index 2 has become the player's own.
        QCOMPARE(offers(*view.leagues()).at(1), QStringLiteral("choose:Выбрать лигу"));
        QCOMPARE(offers(*view.leagues()).at(2), QStringLiteral("own:"));
        QCOMPARE(view.errorLine(), QString());
        QCOMPARE(service.requests(select).size(), 1);
        QVERIFY(service.requests("/v1/player/age-leagues/masters/select").isEmpty());
        QVERIFY(!service.requests(select).first().json().value("requestId").toString().isEmpty());
        // One request from the catalogue's start and one from the reload. The view makes no fetch
        // of its own on this path.
        QCOMPARE(service.requests(kAgeLeagues).size(), 2);
    }

    void choiceWaitsForTheReloadBeforeItEnds() {
        StubService service;
        ScriptedTokenProvider tokens;
        auto session = testSession(service.port(), tokens);
        service.on("/v1/player/age-leagues/youth/select", StubService::Reply::json(200, {}));
        OfficialLeagues view;
        view.setSession(session.get());
        view.setAnswer(answer("school"));
        bool reloaded = false;
        QTimer gate;
        gate.setSingleShot(true);
        // Stands in for the catalogue's reload and stays suspended for 100 ms, long enough to look
        // at the view while the reload is under way.
        view.setReload([&]() -> QCoro::Task<> {
            gate.start(100);
            // Awaited as a timer: QCoro's signal awaiter would take QTimer::timeout's private argument.
            co_await gate;
            reloaded = true;
        });
        view.choose("youth");
        // The gate starts only once the reload has begun, so the next check looks at choosing()
        // during the reload and not during the select request.
        QTRY_VERIFY(gate.isActive());
        QVERIFY(view.choosing());
        QTRY_VERIFY(!view.choosing());
        // The flag is set after the gate opens. Finding it set as soon as choosing() is false
        // shows that the choice did not end ahead of its reload.
        QVERIFY(reloaded);
    }

    void failedChoiceSaysSoAndFreesTheButtons_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("refused") << 409;
        // 0 is not an HTTP status but this test's mark for a stopped service, so the reply
        // registered with it is never served.
        QTest::newRow("service down") << 0;
    }
    void failedChoiceSaysSoAndFreesTheButtons() {
        QFETCH(int, status);
        StubService service;
        ScriptedTokenProvider tokens;
        auto session = testSession(service.port(), tokens);
        service.on("/v1/player/age-leagues/youth/select", StubService::Reply::json(status, {}));
        // Stopped only now because the session needs the port of the running service.
        if (status == 0)
            service.stop();
        OfficialLeagues view;
        view.setSession(session.get());
        view.setAnswer(answer("school"));
        int reloads = 0;
        view.setReload([&reloads]() -> QCoro::Task<> {
            ++reloads;
            // co_return makes this lambda a coroutine although it awaits nothing; without it no
            // Task would be returned.
            co_return;
        });
        view.choose("youth");
        QTRY_VERIFY(!view.choosing());
        QCOMPARE(view.errorLine(),
                 QStringLiteral("Не удалось изменить лигу. Обновите экран и попробуйте ещё раз."));
        QCOMPARE(reloads, 0);
        // "youth" can be chosen again after the failure, so the player can retry without reloading
        // the screen.
        QVERIFY(view.leagues()->rows().at(2).chooseEnabled);

        // A new attempt empties the line first.
        view.choose("youth");
        // Compared before the event loop runs again, so choose() itself must clear the line and
        // not the later answer.
        QCOMPARE(view.errorLine(), QString());
        // Lets the second attempt finish before the view, session and service it uses go out of
        // scope.
        QTRY_VERIFY(!view.choosing());
    }
};

QTEST_GUILESS_MAIN(TestOfficialLeagues)
#include "test_official_leagues.moc"
