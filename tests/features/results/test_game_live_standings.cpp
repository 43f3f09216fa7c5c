// The live standings panel: league selection, header, the player's place, row texts and list heights.
#include "features/results/game_live_standings_state.h"
#include "features/results/league_short_name.h"
#include "gui_test_main.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

using namespace velmarisa;

namespace {

// Turns a JSON fragment into the variant a setter takes. The brackets let a bare number or null
// pass as a document: "120" is parsed as [120], and its first element is returned.
QVariant js(const QByteArray& text) {
    // Empty text gives an invalid variant, which stands for a value never supplied. The text
    // "null" gives a null value instead, so the tables can test both.
    if (text.isEmpty())
        return {};
    const QJsonDocument document = QJsonDocument::fromJson("[" + text + "]");
    // Broken JSON yields a document that is no array. Stopping here keeps a typing error in a
    // fixture from passing as a missing value.
    if (!document.isArray())
        qFatal("bad fixture: %s", text.constData());
    return document.array().at(0).toVariant();
}

// Marks the selected chip with a star, so that one list comparison covers the labels, their order
// and the selection.
QStringList chipLabels(const GameLiveStandingsState& state) {
    QStringList labels;
    for (const QVariant& chip : state.chips()) {
        const QVariantMap map = chip.toMap();
        labels << map.value("label").toString() + (map.value("selected").toBool() ? "*" : "");
    }
    return labels;
}

// Joins the place and name of each visible row, so "1." and "Анна · вы" become "1. Анна · вы".
QStringList shownNames(GameLiveStandingsState& state) {
    QStringList names;
    for (const LiveStandingsRow& row : state.shownRows()->rows())
        names << row.placeText + " " + row.name;
    return names;
}

// Three overall rows and three league blocks, one of them without its own place and count, one with a
// code that is not text.
const QByteArray kRows = R"([{"place":1,"displayName":"Анна","isSelf":true},
                             {"place":2,"displayName":"Борис"},
                             {"place":3,"displayName":"Вера"}])";
// In the school block the player is second, while the overall rows have the same player first. A
// view that mixed up the two sources would therefore show the wrong place.
const QByteArray kBlocks = R"([
    {"leagueCode":"school","ownPlace":2,"participantCount":7,
     "rows":[{"place":1,"displayName":"Глеб"},{"place":2,"displayName":"Анна","isSelf":true}]},
    {"leagueCode":"premier_a","rows":[{"place":1,"displayName":"Дина"}]},
    {"leagueCode":"custom","rows":[]},
    {"leagueCode":5,"rows":[{"place":1,"displayName":"Ева"}]}])";

} // namespace

// Each test drives a fresh state object through its setters and compares the finished texts and
// sizes the panel would show.
class TestGameLiveStandings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void leagueSelection_data() {
        QTest::addColumn<QByteArray>("blocks");
        QTest::addColumn<QByteArray>("participantCount");
        QTest::addColumn<QByteArray>("ownPlace");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("ownPlaceText");
        QTest::addColumn<QStringList>("rows");
        const QStringList overall{"1. Анна · вы", "2. Борис", "3. Вера"};
        const QStringList noChips;
        // The code "custom" has no short name and appears as it is. The block with the numeric
        // code 5 gets no chip.
        const QStringList allChips{"Все лиги*", "ШЛ", "ПЛ-А", "custom"};
        // With no count given, the header counts the rows it has, here 3.
        QTest::newRow("no leagues, count of rows")
            << QByteArray() << QByteArray() << QByteArray("1") << "" << noChips << "Участники · 3"
            << "Вы: 1 место" << overall;
        // A given count goes before the number of rows: 120, though only 3 rows are listed. An
        // empty list of blocks acts like none, and a null place shows a dash.
        QTest::newRow("no leagues, given count") << QByteArray("[]") << QByteArray("120")
                                                 << QByteArray("null") << "" << noChips << "Участники · 120"
                                                 << "Вы: —" << overall;
        QTest::newRow("leagues, none selected")
            << kBlocks << QByteArray("120") << QByteArray("1") << "" << allChips << "Все лиги · 120"
            << "Вы: 1 место" << overall;
        // The block's own values win over the overall ones: 7 instead of 120 and place 2 instead
        // of 1.
        QTest::newRow("league with its own place and count")
            << kBlocks << QByteArray("120") << QByteArray("1") << "school"
            << QStringList{"Все лиги", "ШЛ*", "ПЛ-А", "custom"} << "Школьная лига · 7"
            << "Вы: 2 место" << QStringList{"1. Глеб", "2. Анна · вы"};
        QTest::newRow("league without place and count takes the overall ones")
            << kBlocks << QByteArray("120") << QByteArray("1") << "premier_a"
            << QStringList{"Все лиги", "ШЛ", "ПЛ-А*", "custom"} << "Премьер-лига «А» · 120"
            << "Вы: 1 место" << QStringList{"1. Дина"};
        // This is the end of the fallback chain: the block has no count, no overall count exists
        // either, so its single row is counted.
        QTest::newRow("league without place or any count counts its rows")
            << kBlocks << QByteArray() << QByteArray() << "premier_a"
            << QStringList{"Все лиги", "ШЛ", "ПЛ-А*", "custom"} << "Премьер-лига «А» · 1"
            << "Вы: —" << QStringList{"1. Дина"};
        // The block exists, so its empty list is shown as it is and the count is 0. A code without
        // a full name gets the plain header "Лига", while its chip shows the code.
        QTest::newRow("league with no rows yet shows none, not the overall rows")
            << kBlocks << QByteArray() << QByteArray("1") << "custom"
            << QStringList{"Все лиги", "ШЛ", "ПЛ-А", "custom*"} << "Лига · 0"
            << "Вы: 1 место" << QStringList{};
        // A selection may outlive its block when the leagues change. It then acts like no
        // selection, and the star goes back to "Все лиги".
        QTest::newRow("code of no block shows all leagues")
            << kBlocks << QByteArray("120") << QByteArray("1") << "masters" << allChips << "Все лиги · 120"
            << "Вы: 1 место" << overall;
        // The header says "Все лиги" instead of "Участники" because the list of blocks is not
        // empty, even though none of them yields a chip.
        QTest::newRow("blocks without text codes still make a league view")
            << QByteArray(R"([{"leagueCode":5,"rows":[]}])") << QByteArray() << QByteArray() << ""
            << QStringList{"Все лиги*"} << "Все лиги · 3"
            << "Вы: —" << overall;
    }
    void leagueSelection() {
        QFETCH(QByteArray, blocks);
        QFETCH(QByteArray, participantCount);
        QFETCH(QByteArray, ownPlace);
        QFETCH(QString, selected);
        GameLiveStandingsState state;
        // Attached before the first setter so that every change of the rows is checked, with
        // errors reported as failures of this test.
        QAbstractItemModelTester tester(state.shownRows(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        state.setRows(js(kRows));
        state.setLeagueBlocks(js(blocks));
        state.setParticipantCount(js(participantCount));
        state.setOwnPlace(js(ownPlace));
        state.selectLeague(selected);
        QTEST(chipLabels(state), "chips");
        QTEST(state.header(), "header");
        QTEST(state.ownPlaceText(), "ownPlaceText");
        QTEST(shownNames(state), "rows");
    }

    // A null code leads back to the overall view. No participant count is set, so the header falls
    // back to the 3 overall rows.
    void backToAllLeagues() {
        GameLiveStandingsState state;
        state.setRows(js(kRows));
        state.setLeagueBlocks(js(kBlocks));
        state.selectLeague("school");
        QCOMPARE(state.shownRows()->count(), 2);
        state.selectLeague(QString());
        QCOMPARE(state.header(), "Все лиги · 3");
        QCOMPARE(state.shownRows()->count(), 3);
    }

    void rowTexts_data() {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("placeText");
        QTest::addColumn<bool>("crown");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("score");
        QTest::addColumn<QString>("accessible");
        // Only place 1 has the crown. The city joins the name with a dot, and the spoken text
        // repeats both along with the score.
        QTest::newRow("leader with city") << QByteArray(R"({"place":1,"displayName":"Анна","city":"Казань",
                                                         "totalScore":12.5})")
                                          << "1." << true << "Анна · Казань"
                                          << "12,5"
                                          << "1 место, Анна · Казань, 12,5 очков";
        // The exact score 7/3 gives 2,33 and goes before totalScore 3. The mark "· вы" belongs to
        // the visible name only; the spoken text says "это вы" at its end instead.
        QTest::newRow("own row") << QByteArray(R"({"place":4,"displayName":"Борис","isSelf":true,
                                                "totalScore":3,"totalScoreExact":{"numerator":"7","denominator":"3"}})")
                                 << "4." << false << "Борис · вы"
                                 << "2,33"
                                 << "4 место, Борис, 2,33 очков, это вы";
        QTest::newRow("no place: position")
            << QByteArray(R"({"displayName":"Вера","totalScore":1})") << "5." << false << "Вера"
            << "1"
            << "5 место, Вера, 1 очков";
        // An empty city adds no separator, so the name stays a plain "Участник". A missing score
        // reads as 0.
        QTest::newRow("no name, empty city, no score")
            << QByteArray(R"({"place":7,"city":""})") << "7." << false << "Участник"
            << "0"
            << "7 место, Участник, 0 очков";
        // JSON has one number type, so 1.0 must read as place 1, with "1." as its text and with
        // the crown. A null score reads as 0, just like a missing one.
        QTest::newRow("place written with a fraction")
            << QByteArray(R"({"place":1.0,"displayName":"Глеб","totalScore":null})") << "1." << true << "Глеб"
            << "0"
            << "1 место, Глеб, 0 очков";
        // The text "true" is not a boolean and must not mark the row as the player's.
        QTest::newRow("isSelf not a truth value")
            << QByteArray(R"({"place":2,"displayName":"Дина","isSelf":"true"})") << "2." << false << "Дина"
            << "0"
            << "2 место, Дина, 0 очков";
    }
    void rowTexts() {
        QFETCH(QByteArray, row);
        GameLiveStandingsState state;
        // Four rows before it, so a missing place shows the position 5.
        state.setRows(js("[{},{},{},{}," + row + "]"));
        const LiveStandingsRow shown = state.shownRows()->rows().last();
        QTEST(shown.placeText, "placeText");
        QTEST(shown.crown, "crown");
        QTEST(shown.name, "name");
        QTEST(shown.score, "score");
        QTEST(shown.accessibleText, "accessible");
    }

    // The list height is the row height times the number of visible rows, which is kept between
    // one and a limit that depends on the window height.
    void heights_data() {
        QTest::addColumn<bool>("fill");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<qreal>("textScale");
        QTest::addColumn<qreal>("windowHeight");
        QTest::addColumn<int>("rows");
        QTest::addColumn<qreal>("rowHeight");
        QTest::addColumn<qreal>("listHeight");
        QTest::addColumn<qreal>("rowTextScale");
        QTest::newRow("normal") << false << false << 1.0 << 900.0 << 3 << 29.0 << 87.0 << 1.0;
        QTest::newRow("compact") << false << true << 1.0 << 900.0 << 3 << 24.0 << 72.0 << 1.0;
        // With no rows the list keeps the height of one, 29, so the panel does not collapse before
        // the first standings arrive.
        QTest::newRow("empty keeps one row") << false << false << 1.0 << 900.0 << 0 << 29.0 << 29.0 << 1.0;
        // 820 is the lowest window height that still allows ten rows: of 15 rows 10 are visible,
        // 10 × 29 = 290.
        QTest::newRow("at most ten") << false << false << 1.0 << 820.0 << 15 << 29.0 << 290.0 << 1.0;
        // One unit lower the limit drops to eight rows, 8 × 29 = 232. The two cases together pin
        // the boundary.
        QTest::newRow("low window: at most eight")
            << false << false << 1.0 << 819.0 << 15 << 29.0 << 232.0 << 1.0;
        QTest::newRow("fill") << true << false << 1.0 << 900.0 << 3 << 23.0 << 69.0 << 1.0;
        QTest::newRow("fill ignores compact") << true << true << 1.0 << 900.0 << 3 << 23.0 << 69.0 << 1.0;
        // 23 × 1.3 is 29.9, and the row takes the whole number 30. The list is built from that
        // rounded height, 3 × 30 = 90, not from 89.7.
        QTest::newRow("fill grows with the text")
            << true << false << 1.3 << 900.0 << 3 << 30.0 << 90.0 << 1.3;
        // Fixed-height rows keep their text size, or it would not fit.
        QTest::newRow("scale ignored outside fill")
            << false << false << 1.3 << 900.0 << 3 << 29.0 << 87.0 << 1.0;
    }
    void heights() {
        QFETCH(bool, fill);
        QFETCH(bool, compact);
        QFETCH(qreal, textScale);
        QFETCH(qreal, windowHeight);
        QFETCH(int, rows);
        QJsonArray array;
        for (int i = 0; i < rows; ++i)
            array.append(QJsonObject{{"place", i + 1}});
        GameLiveStandingsState state;
        state.setFill(fill);
        state.setCompact(compact);
        state.setTextScale(textScale);
        state.setWindowHeight(windowHeight);
        // Passes the QJsonArray itself inside the variant, where js() gives a plain variant list.
        // The setter has to read both forms.
        state.setRows(QVariant::fromValue(array));
        QTEST(state.rowHeight(), "rowHeight");
        QTEST(state.listHeight(), "listHeight");
        QTEST(state.rowTextScale(), "rowTextScale");
    }

    // A poll with new scores must not reset the list (which would lose the player's scroll position).
    void updatesInPlace() {
        GameLiveStandingsState state;
        QAbstractItemModelTester tester(state.shownRows(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The first fill comes before the spies, so its own insertions are not counted in the
        // checks below.
        state.setRows(js(kRows));
        QSignalSpy resets(state.shownRows(), &QAbstractItemModel::modelReset);
        QSignalSpy changes(state.shownRows(), &QAbstractItemModel::dataChanged);
        QSignalSpy inserts(state.shownRows(), &QAbstractItemModel::rowsInserted);
        // New blocks change the chips, so this comes before the chips spy, which must start at
        // zero.
        state.setLeagueBlocks(js(kBlocks));
        QSignalSpy chips(&state, &GameLiveStandingsState::chipsChanged);
        QSignalSpy removals(state.shownRows(), &QAbstractItemModel::rowsRemoved);

        state.setRows(js(R"([{"place":1,"displayName":"Анна","isSelf":true},
                             {"place":2,"displayName":"Борис","totalScore":5},
                             {"place":3,"displayName":"Вера"}])"));
        // Only Борис has a new score, so one signal has to cover exactly row 1. Its first two
        // arguments are the top left and bottom right index of the changed range.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(changes.first().at(1).toModelIndex().row(), 1);

        // Growing from 3 to 4 rows must arrive as a single insertion, even though texts in the
        // kept rows change in the same call.
        state.setRows(js(R"([{"place":1,"displayName":"Анна"},{"place":2},{"place":3},{"place":4}])"));
        QCOMPARE(inserts.size(), 1);
        // Shrinking from 4 rows to 1 must send one removal for the three rows together, not one
        // for each.
        state.setRows(js(R"([{"place":1}])"));
        QCOMPARE(removals.size(), 1);
        // Checked after all the updates, so it covers changing, growing and shrinking alike.
        QCOMPARE(resets.size(), 0);
        QCOMPARE(shownNames(state), QStringList{"1. Участник"});

        // The same leagues with new rows keep the chips; selecting one changes them.
        state.setLeagueBlocks(js(kBlocks));
        // The blocks were parsed again and are new objects with equal content, so the chips must
        // be compared by value before the signal is sent.
        QCOMPARE(chips.size(), 0);
        state.selectLeague("school");
        QCOMPARE(chips.size(), 1);
    }

    // Codes are matched by exact case: "school" gives "ШЛ", while "SCHOOL" is unknown and comes
    // back unchanged. An empty code stays empty.
    void shortNames_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("label");
        const QList<QPair<QString, QString>> table{
            {"children", "ДЛ"},    {"school", "ШЛ"},  {"youth", "ЮЛ"},       {"student", "СЛ"},
            {"young_adult", "МЛ"}, {"higher", "ВЛ"},  {"premier_b", "ПЛ-Б"}, {"premier_a", "ПЛ-А"},
            {"super", "Супер"},    {"masters", "ЛМ"}, {"SCHOOL", "SCHOOL"},  {"", ""},
        };
        for (const auto& [code, label] : table)
            QTest::newRow(qPrintable(code.isEmpty() ? "empty" : code)) << code << label;
    }
    void shortNames() {
        QFETCH(QString, code);
        QTEST(shortLeagueName(code), "label");
    }
};

VELMARISA_GUI_TEST_MAIN(TestGameLiveStandings)
#include "test_game_live_standings.moc"
