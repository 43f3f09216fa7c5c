// The final standings: league filter entries, shown rows, counts and the card texts.
#include "features/results/tournament_standings_state.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

using namespace velmarisa;

namespace {

// Turns a JSON literal into the list that setRows() takes. Anything but an array stops the run,
// since an empty list could be mistaken for standings without rows.
QVariant js(const QByteArray& text) {
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (!document.isArray())
        qFatal("bad fixture: %s", text.constData());
    return document.array().toVariantList();
}

// Five rows in two leagues and one without a league; the player is in the school league, which has a
// second member, while the student league has one.
const QByteArray kRows = R"([
    {"place":1,"leagueCode":"student","leaguePlace":1,"displayName":"Анна","city":"Казань","totalScore":20,
     "totalScoreExact":{"numerator":"61","denominator":"3"},"avatarKey":"avatar-gamer"},
    {"place":2,"leagueCode":"school","leaguePlace":1,"displayName":" Борис ","totalScore":18.5},
    {"place":3,"leagueCode":"school","displayName":"Вера","own":true,"totalScore":12},
    {"place":9,"displayName":"Глеб","totalScoreExact":{"numerator":"01","denominator":"2"}},
    {"leagueCode":"masters","leaguePlace":1,"totalScore":"7"}])";

// Flattens each option to "value=label", so that one comparison covers the values, the labels and
// their order.
QStringList labels(const QVariantList& options) {
    QStringList labels;
    for (const QVariant& option : options)
        labels << option.toMap().value("value").toString() + "=" + option.toMap().value("label").toString();
    return labels;
}

// One card as "place | seed | name | league | score | own".
QStringList cardTexts(const TournamentStandingsState& state) {
    QStringList texts;
    for (const QVariant& card : state.cards()) {
        const QVariantMap m = card.toMap();
        // A key missing from the card reads as an empty string. A card without a league therefore
        // has nothing between two separators, and a card that is not the player's ends in " | ".
        texts << QStringList{m.value("placeText").toString(), m.value("seed").toString(),
                             m.value("name").toString(),      m.value("leagueName").toString(),
                             m.value("score").toString(),     m.value("own").toBool() ? "own" : ""}
                     .join(" | ");
    }
    return texts;
}

} // namespace

// Each test feeds rows to a fresh state with setRows(), may pick a league with setFilter(), and
// then reads the derived texts. Filter, index, count, note and cards have to agree after either
// call, and so the tests also cover a filter that names no league and rows that replace the ones a
// filter was chosen for.
class TestTournamentStandings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void filterEntries() {
        TournamentStandingsState state;
        state.setRows(js(kRows));
        // Leagues follow "all" in the order in which they first appear in the rows. The two school
        // rows make one entry, the row without a league makes none, and Вера's own row adds the
        // "моя" mark to the school league.
        QCOMPARE(labels(state.filterOptions()),
                 (QStringList{"all=Общий зачёт", "student=Студенческая лига", "school=Школьная лига · моя",
                              "masters=Лига мастеров"}));
        QCOMPARE(state.filter(), "all");
        QCOMPARE(state.filterIndex(), 0);
    }

    void noLeaguesNoDropDown() {
        TournamentStandingsState state;
        // Neither null nor the number 7 is a league code, so there is nothing to filter by. Both
        // rows still count as participants.
        state.setRows(js(R"([{"place":1,"leagueCode":null},{"place":2,"leagueCode":7}])"));
        QVERIFY(state.filterOptions().isEmpty());
        QCOMPARE(state.countText(), "Участников: 2");
    }

    void filters_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<QString>("countText");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QStringList>("cards");
        // 61/3 is shown as "20,33" although totalScore says 20. The numerator "01" is not
        // accepted, nor is the string "7" as a score, so both rows show a dash. Place 9 gives seed
        // 1, so the seed is not simply the place, and a row without a place gives 0.
        QTest::newRow("all: overall places")
            << "all" << 0 << "Участников: 5"
            << ""
            << QStringList{"1 | 1 | Анна · Казань | Студенческая лига | 20,33 | ",
                           "2 | 2 | Борис | Школьная лига | 18,5 | ",
                           "3 | 3 | Вера · вы | Школьная лига | 12 | own", "9 | 1 | Глеб |  | — | ",
                           "— | 0 | Участник | Лига мастеров | — | "};
        // Only the place text switches to the league. The seeds stay 2 and 3 as in the full list,
        // and Вера's missing league place is not filled in with her overall place 3.
        QTest::newRow("league: league places, missing one shown as a dash")
            << "school" << 2 << "Участников: 2"
            << ""
            << QStringList{"1 | 2 | Борис | Школьная лига | 18,5 | ",
                           "— | 3 | Вера · вы | Школьная лига | 12 | own"};
        QTest::newRow("league of one") << "student" << 1 << "Участников: 1"
                                       << "В этой лиге один участник. Отдельный зачёт не проводится."
                                       << QStringList{"1 | 1 | Анна · Казань | Студенческая лига | 20,33 | "};
        // No row has this league, so index and count are those of "all". The empty card list is
        // not an expectation: it tells the test to leave the cards out.
        QTest::newRow("unknown league shows all") << "youth" << 0 << "Участников: 5"
                                                  << "" << QStringList{};
    }
    void filters() {
        QFETCH(QString, filter);
        QFETCH(QStringList, cards);
        TournamentStandingsState state;
        state.setRows(js(kRows));
        // The rows come first, because a filter is checked against the leagues that the rows
        // contain.
        state.setFilter(filter);
        QTEST(state.filterIndex(), "filterIndex");
        QTEST(state.countText(), "countText");
        QTEST(state.note(), "note");
        if (!cards.isEmpty())
            QCOMPARE(cardTexts(state), cards);
    }

    // New rows without the selected league fall back to all rows instead of an empty list.
    void vanishedLeagueFallsBackToAll() {
        TournamentStandingsState state;
        state.setRows(js(kRows));
        state.setFilter("student");
        // Attached after setFilter(), so that the signal counted below can come only from the
        // second setRows().
        QSignalSpy changed(&state, &TournamentStandingsState::changed);
        state.setRows(js(R"([{"place":1,"leagueCode":"school","displayName":"Вера"}])"));
        // At least one signal is asked for, not exactly one, which leaves the state free to report
        // its changes in several steps.
        QVERIFY(changed.size() >= 1);
        QCOMPARE(state.filter(), "all");
        // A count of 1 shows that the new school row is visible, where a filter left on "student"
        // would match nothing.
        QCOMPARE(state.countText(), "Участников: 1");
    }
};

// No application object is created, as all the checks here read the state directly and none waits
// for an event loop.
QTEST_APPLESS_MAIN(TestTournamentStandings)
#include "test_tournament_standings.moc"
