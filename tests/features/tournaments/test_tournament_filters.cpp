// The catalogue's filters and listing, under a fixed time zone three hours ahead of UTC.
#include "features/tournaments/catalog_listing.h"
#include "features/tournaments/k4_tournament_filters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <QtTest>

#include <ctime>

using namespace velmarisa;

namespace {

// Text that does not parse yields an empty object, so a typo in a row's JSON behaves like "{}".
QJsonObject object(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object();
}

// A key that is absent or of the wrong type keeps the default of K4TournamentFilters, so "{}"
// stands for untouched filters and a row names just the dimensions it tests.
K4TournamentFilters filtersFrom(const QJsonObject& choices) {
    K4TournamentFilters filters;
    filters.period = choices.value("period").toString(filters.period);
    filters.league = choices.value("league").toString(filters.league);
    filters.format = choices.value("format").toString(filters.format);
    filters.availableOnly = choices.value("availableOnly").toBool(filters.availableOnly);
    filters.minQuestions = choices.value("minQuestions").toInt(filters.minQuestions);
    filters.maxQuestions = choices.value("maxQuestions").toInt(filters.maxQuestions);
    return filters;
}

// Wednesday 5 March 2025, noon local time.
QDateTime now() {
    // The offset is 3 × 3600 = 10800 seconds, making this moment 09:00 UTC. It has to agree with
    // the zone set in initTestCase().
    return QDateTime(QDate(2025, 3, 5), QTime(12, 0), QTimeZone(3 * 3600));
}

// A record without a title gives an empty string, so it would still show up in a compared list.
QStringList titles(const QList<QJsonObject>& records) {
    QStringList result;
    for (const QJsonObject& record : records)
        result.append(record.value("title").toString());
    return result;
}

} // namespace

class TestTournamentFilters : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Qt Test runs this slot once before the tests. The sign in Etc zone names is reversed:
        // GMT-3 lies three hours ahead of UTC.
        qputenv("TZ", "Etc/GMT-3");
        // Makes the C library read the changed TZ again.
        tzset();
        // Stops early if the zone did not take effect; otherwise the rows around midnight would
        // fail for a reason hard to see.
        QCOMPARE(now().toLocalTime().time(), QTime(12, 0));
    }

    void accepts_data() {
        QTest::addColumn<QByteArray>("filters");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("accepted");
        const QByteArray today = R"({"period":"today"})";
        const QByteArray week = R"({"period":"week"})";
        const QByteArray month = R"({"period":"month"})";
        QTest::newRow("today 23:59 local")
            << today << QByteArray(R"({"startAt":"2025-03-05T23:59:00+03:00"})") << true;
        QTest::newRow("today 00:01 tomorrow")
            << today << QByteArray(R"({"startAt":"2025-03-06T00:01:00+03:00"})") << false;
        // 20:59 UTC plus three hours is 23:59 on 5 March, still today. Two minutes later, in the
        // next row, it is 00:01 on 6 March.
        QTest::newRow("today 23:59 written in UTC")
            << today << QByteArray(R"({"startAt":"2025-03-05T20:59:00Z"})") << true;
        QTest::newRow("today 00:01 tomorrow written in UTC")
            << today << QByteArray(R"({"startAt":"2025-03-05T21:01:00Z"})") << false;
        // Today means the whole local calendar day, not the hours left after noon.
        QTest::newRow("today, this midnight, already past")
            << today << QByteArray(R"({"startAt":"2025-03-05T00:00:00+03:00"})") << true;
        QTest::newRow("today without zone is local")
            << today << QByteArray(R"({"startAt":"2025-03-05T23:30:00"})") << true;
        QTest::newRow("today without start") << today << QByteArray("{}") << false;
        QTest::newRow("today with unreadable start")
            << today << QByteArray(R"({"startAt":"скоро"})") << false;
        // The week has no lower bound at the present moment: a start 24 hours ago is still
        // accepted.
        QTest::newRow("week, started yesterday")
            << week << QByteArray(R"({"startAt":"2025-03-04T12:00:00+03:00"})") << true;
        QTest::newRow("week, a minute before eight days")
            << week << QByteArray(R"({"startAt":"2025-03-13T11:59:00+03:00"})") << true;
        // The upper end is exclusive. Noon on 5 March plus eight days is noon on 13 March, which
        // is out, while 11:59 is in.
        QTest::newRow("week, exactly eight days")
            << week << QByteArray(R"({"startAt":"2025-03-13T12:00:00+03:00"})") << false;
        QTest::newRow("month, 31 days")
            << month << QByteArray(R"({"startAt":"2025-04-05T12:00:00+03:00"})") << true;
        // 5 March plus 31 days is 5 April and passes; one day more does not.
        QTest::newRow("month, 32 days")
            << month << QByteArray(R"({"startAt":"2025-04-06T12:00:00+03:00"})") << false;
        QTest::newRow("month without start") << month << QByteArray(R"({"startAt":null})") << false;
        QTest::newRow("any period without start") << QByteArray("{}") << QByteArray("{}") << true;

        const QByteArray open = R"({"league":"open"})";
        QTest::newRow("open, codes absent") << open << QByteArray("{}") << true;
        QTest::newRow("open, codes empty") << open << QByteArray(R"({"allowedLeagueCodes":[]})") << true;
        QTest::newRow("open, one code")
            << open << QByteArray(R"({"allowedLeagueCodes":["school"]})") << false;
        // A value that is not an array is read as no codes, which makes the tournament open.
        QTest::newRow("open, codes not a list")
            << open << QByteArray(R"({"allowedLeagueCodes":"school"})") << true;
        // Non-text entries are skipped, leaving the list empty.
        QTest::newRow("open, only non-text codes")
            << open << QByteArray(R"({"allowedLeagueCodes":[1]})") << true;
        QTest::newRow("league among codes")
            << QByteArray(R"({"league":"youth"})")
            << QByteArray(R"({"allowedLeagueCodes":["school","youth"]})") << true;
        QTest::newRow("league not among codes")
            << QByteArray(R"({"league":"youth"})") << QByteArray(R"({"allowedLeagueCodes":["school"]})")
            << false;
        // An open tournament is not matched by a named league: the code has to be listed.
        QTest::newRow("league of an open tournament")
            << QByteArray(R"({"league":"youth"})") << QByteArray("{}") << false;

        // The filter value is a fragment found anywhere in the format regardless of case, so it
        // matches "Командный" and "командный зачёт".
        const QByteArray team = R"({"format":"команд"})";
        QTest::newRow("format falls back to the mode")
            << team << QByteArray(R"({"gameModeLabel":"Командный"})") << true;
        QTest::newRow("null format falls back to the mode")
            << team << QByteArray(R"({"format":null,"gameModeLabel":"командный зачёт"})") << true;
        // The mode would match, but it is consulted just when format is absent or null.
        QTest::newRow("format wins over the mode")
            << team << QByteArray(R"({"format":"Индивидуальный","gameModeLabel":"Командный"})") << false;
        QTest::newRow("format in capitals")
            << QByteArray(R"({"format":"индивиду"})") << QByteArray(R"({"format":"ИНДИВИДУАЛЬНЫЙ"})") << true;
        QTest::newRow("no format and no mode") << team << QByteArray("{}") << false;

        const QByteArray tenToTwenty = R"({"minQuestions":10,"maxQuestions":20})";
        // A missing count is treated as 0: below a lower bound of 10, but inside the default
        // bounds of the next row.
        QTest::newRow("no count, lower bound 10")
            << QByteArray(R"({"minQuestions":10})") << QByteArray("{}") << false;
        QTest::newRow("no count, default bounds") << QByteArray("{}") << QByteArray("{}") << true;
        QTest::newRow("upper bound included") << tenToTwenty << QByteArray(R"({"questionCount":20})") << true;
        QTest::newRow("above upper bound") << tenToTwenty << QByteArray(R"({"questionCount":21})") << false;
        // The fraction is cut before comparing: 10.9 becomes 10 and passes, 9.9 becomes 9 and
        // fails.
        QTest::newRow("fraction truncated into range")
            << tenToTwenty << QByteArray(R"({"questionCount":10.9})") << true;
        QTest::newRow("fraction truncated out of range")
            << tenToTwenty << QByteArray(R"({"questionCount":9.9})") << false;
        QTest::newRow("count as text counts as none")
            << tenToTwenty << QByteArray(R"({"questionCount":"15"})") << false;

        const QByteArray available = R"({"availableOnly":true})";
        QTest::newRow("full") << available << QByteArray(R"({"capacity":100,"registeredCount":100})")
                              << false;
        QTest::newRow("one seat left")
            << available << QByteArray(R"({"capacity":100,"registeredCount":99})") << true;
        QTest::newRow("unlimited") << available << QByteArray(R"({"registeredCount":5000})") << true;
        // A missing registeredCount is taken as 0, so 0 of 100 seats are used.
        QTest::newRow("count absent") << available << QByteArray(R"({"capacity":100})") << true;
        // Zero capacity means full, since 0 registered is not below 0. An absent capacity is what
        // means unlimited.
        QTest::newRow("no seats at all") << available << QByteArray(R"({"capacity":0})") << false;
        QTest::newRow("full, but availability not asked")
            << QByteArray("{}") << QByteArray(R"({"capacity":100,"registeredCount":100})") << true;

        // The adjacent raw literals join into one JSON text. The start is two days ahead, 30 lies
        // within 20 to 40, and 9 of 10 seats are taken.
        QTest::newRow("every dimension at once")
            << QByteArray(R"({"period":"week","league":"school","format":"команд","availableOnly":true,)"
                          R"("minQuestions":20,"maxQuestions":40})")
            << QByteArray(
                   R"({"startAt":"2025-03-07T18:00:00+03:00","allowedLeagueCodes":["school"],)"
                   R"("gameModeLabel":"Командный","questionCount":30,"capacity":10,"registeredCount":9})")
            << true;
    }
    void accepts() {
        QFETCH(QByteArray, filters);
        QFETCH(QByteArray, record);
        QFETCH(bool, accepted);
        // The moment is passed in, so the dates in the rows do not age with the real clock.
        QCOMPARE(filtersFrom(object(filters)).accepts(object(record), now()), accepted);
    }

    void active_data() {
        QTest::addColumn<QByteArray>("filters");
        QTest::addColumn<bool>("active");
        QTest::newRow("defaults") << QByteArray("{}") << false;
        // Spelling out 0 and 80 equals the defaults and does not count as filtering; moving either
        // bound by one, to 1 or 79, does.
        QTest::newRow("full question range")
            << QByteArray(R"({"minQuestions":0,"maxQuestions":80})") << false;
        QTest::newRow("period") << QByteArray(R"({"period":"month"})") << true;
        QTest::newRow("league") << QByteArray(R"({"league":"open"})") << true;
        QTest::newRow("format") << QByteArray(R"({"format":"команд"})") << true;
        QTest::newRow("availability") << QByteArray(R"({"availableOnly":true})") << true;
        QTest::newRow("lower bound 1") << QByteArray(R"({"minQuestions":1})") << true;
        QTest::newRow("upper bound 79") << QByteArray(R"({"maxQuestions":79})") << true;
    }
    void active() {
        QFETCH(QByteArray, filters);
        QFETCH(bool, active);
        QCOMPARE(filtersFrom(object(filters)).active(), active);
    }

    void listing_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QByteArray>("filters");
        QTest::addColumn<QStringList>("listed");
        // A record without a status stays in the list; it is dropped just for FINISHED or
        // CANCELLED. Catalogue order is kept.
        QTest::newRow("upcoming hides finished and cancelled")
            << 0 << "" << QByteArray("{}")
            << QStringList{"Кубок Волги", "Вечерний эрудит", "Кубок Волги", "Без статуса"};
        QTest::newRow("upcoming hides a finished match of the search")
            << 0 << "КУБОК" << QByteArray("{}") << QStringList{"Кубок Волги", "Кубок Волги"};
        // "registered" in lower case is not accepted, so "Вечерний эрудит" is missing, while the
        // finished "Летний кубок" stays.
        QTest::newRow("mine keeps exact registrations, duplicates too")
            << 1 << "" << QByteArray("{}") << QStringList{"Кубок Волги", "Летний кубок", "Кубок Волги"};
        // This tab does not look at the status: running and cancelled records pass when the search
        // matches.
        QTest::newRow("finished keeps everything it got")
            << 2 << "кубок" << QByteArray("{}")
            << QStringList{"Кубок Волги", "Летний кубок", "Отменённый кубок", "Кубок Волги"};
        QTest::newRow("search and filters together")
            << 2 << "кубок" << QByteArray(R"({"format":"команд"})") << QStringList{"Летний кубок"};
        // The last record has no title, and its absence must not turn into the text "null" for the
        // search.
        QTest::newRow("an absent title never matches") << 2 << "null" << QByteArray("{}") << QStringList{};
    }
    void listing() {
        QFETCH(int, tab);
        QFETCH(QString, search);
        QFETCH(QByteArray, filters);
        QFETCH(QStringList, listed);
        // The entries cover repeated titles, a plain string among the objects, a missing status
        // and a missing title, so one catalogue serves all the rows.
        const QJsonObject catalogue = object(R"({"tournaments":[
            {"title":"Кубок Волги","status":"RUNNING","registrationStatus":"REGISTERED"},
            {"title":"Вечерний эрудит","status":"REGISTRATION_OPEN","registrationStatus":"registered"},
            {"title":"Летний кубок","status":"FINISHED","registrationStatus":"REGISTERED","format":"Командный"},
            "not a record",
            {"title":"Отменённый кубок","status":"CANCELLED"},
            {"title":"Кубок Волги","status":"RUNNING","registrationStatus":"REGISTERED"},
            {"title":"Без статуса"},
            {"status":"FINISHED"}
        ]})");
        // prepareTournaments() turns the raw catalogue into the records that catalogListing()
        // narrows by tab, search and filters. The cast ties the column's 0, 1 and 2 to the values
        // of CatalogTab, so renumbering them changes what the rows test.
        const QList<QJsonObject> records = catalogListing(prepareTournaments(catalogue), CatalogTab(tab),
                                                          search, filtersFrom(object(filters)), now());
        QCOMPARE(titles(records), listed);
    }
};

QTEST_GUILESS_MAIN(TestTournamentFilters)
#include "test_tournament_filters.moc"
