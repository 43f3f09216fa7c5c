// The live standings, final standings and result view as a person uses them, on the offscreen platform.
#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

#include "gui_test_main.h"
#include "qml_snippet.h"

// The engine, the window and the theme item live through the whole run. Each test holds its view
// in a unique_ptr, so it is gone before the next one looks items up by name in the same window.
class TestResultsUi : public QObject {
    Q_OBJECT

    QQmlEngine m_engine;
    QQuickWindow m_window;

    // The caller owns the result and wraps it in a unique_ptr; the import path from initTestCase
    // has to be set before the first call.
    QQuickItem* create(const QByteArray& body) { return createSnippet(m_engine, m_window, body); }

    // The first item of that name in the visual tree, popups included (they live in the window's overlay).
    QQuickItem* find(const QString& name) { return findBelow(m_window.contentItem(), name); }
    static QQuickItem* findBelow(QQuickItem* root, const QString& name) {
        // A child comes before its subtree, and hidden children are entered but not matched. Null
        // therefore means absent or hidden, which is what the checks for a closed sheet rely on.
        for (QQuickItem* child : root->childItems()) {
            if (child->objectName() == name && child->isVisible())
                return child;
            if (QQuickItem* found = findBelow(child, name))
                return found;
        }
        return nullptr;
    }
    void click(QQuickItem* item) {
        // A null item fails the test here, but returns from this helper alone. The click goes to
        // the item's centre in window coordinates: an item of 80 by 30 at (10, 20) is hit at (50,
        // 35).
        QVERIFY(item);
        QTest::mouseClick(&m_window, Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    static QString text(QQuickItem* item) { return item ? item->property("text").toString() : QString(); }
    // Needs a real item, unlike text() above. QFont gives -1 when the size was set in points, so
    // the views have to set pixelSize for the comparisons to mean anything.
    static int pixelSize(QQuickItem* item) { return item->property("font").value<QFont>().pixelSize(); }

    QObject* theme() {
        // ArenaTheme is reachable from QML by name, so a bare item hands it over through a
        // property. Made on first use, because the import path must be set by then.
        if (!m_themeHolder)
            m_themeHolder.reset(create("Item { property QtObject theme: ArenaTheme }"));
        return m_themeHolder->property("theme").value<QObject*>();
    }
    // Declared last, so destroyed before the window and the engine it was made with.
    std::unique_ptr<QQuickItem> m_themeHolder;

private Q_SLOTS:
    void initTestCase() {
        m_engine.addImportPath(QStringLiteral(VELMARISA_QML_DIR));
        m_window.resize(1366, 820);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    // Runs after every test and data row, a failed one too: the theme is shared, and a scale of
    // 1.5 left behind would spoil the sizes the next row starts from.
    void cleanup() { theme()->setProperty("textScale", 1.0); }

    // Values as QML holds them: JS numbers, objects, undefined and null.
    void scoresFromQml_data() {
        QTest::addColumn<QByteArray>("expression");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain number") << QByteArray("Scores.format(12.5, undefined)") << "12,5";
        // The fraction wins over the number beside it: 7 / 3 = 2.333 is shown as 2,33, not as 2.
        QTest::newRow("exact wins") << QByteArray(
                                           R"(Scores.format(2, {"numerator": "7", "denominator": "3"}))")
                                    << "2,33";
        QTest::newRow("whole JS number") << QByteArray("Scores.format(3, null)") << "3";
        QTest::newRow("neither") << QByteArray("Scores.format(undefined, null)") << "—";
        // JavaScript could turn "5" into 5 by itself; the dash shows that the formatter looks at
        // the type.
        QTest::newRow("text is not a score") << QByteArray(R"(Scores.format("5", undefined))") << "—";
        QTest::newRow("name and city")
            << QByteArray(R"(Scores.playerName({"displayName": " Анна ", "city": "Омск"}))") << "Анна · Омск";
        QTest::newRow("no row") << QByteArray("Scores.playerName(undefined)") << "Участник";
    }
    void scoresFromQml() {
        QFETCH(QByteArray, expression);
        QFETCH(QString, text);
        // The expression becomes the binding of a string property, so the call runs inside QML
        // with real JS arguments and the test reads back the finished text.
        std::unique_ptr<QQuickItem> item(create("Item { property string value: " + expression + " }"));
        QVERIFY(item);
        QCOMPARE(item->property("value").toString(), text);
    }

    void leagueChipsSwitchTheLiveList() {
        std::unique_ptr<QQuickItem> panel(create(R"(GameLiveStandings {
            width: 340; height: 600; fill: true; ownPlace: 3; participantCount: 40
            rows: [{"place": 1, "displayName": "Анна"}, {"place": 2, "displayName": "Борис"},
                   {"place": 3, "displayName": "Вера", "isSelf": true}]
            leagueBlocks: [{"leagueCode": "school", "ownPlace": 1, "participantCount": 4,
                            "rows": [{"place": 1, "displayName": "Вера", "isSelf": true}]}]
        })"));
        QVERIFY(panel);
        QTRY_VERIFY(find("leagueChip-school"));
        QCOMPARE(text(find("standingsHeader")), "Все лиги · 40");
        auto* list = find("standingsList");
        QVERIFY(list);
        QCOMPARE(list->property("count").toInt(), 3);

        click(find("leagueChip-school"));
        // The chosen league replaces all three: 4 participants and place 1 come from its block,
        // not the 40 and 3 of the panel, and the list shrinks to its one row.
        QCOMPARE(text(find("standingsHeader")), "Школьная лига · 4");
        QCOMPARE(text(find("standingsOwnPlace")), "Вы: 1 место");
        QCOMPARE(list->property("count").toInt(), 1);

        click(find("leagueChip-all"));
        QCOMPARE(text(find("standingsHeader")), "Все лиги · 40");
        QCOMPARE(list->property("count").toInt(), 3);
    }

    // The window's text scale reaches the live standings through the theme: in fill mode the rows and their
    // text grow with it; the fixed-height rows beside a narrow game keep their size.
    void textScaleEnlargesTheFillRows_data() {
        QTest::addColumn<bool>("fill");
        QTest::addColumn<bool>("grows");
        QTest::newRow("fill") << true << true;
        QTest::newRow("fixed rows") << false << false;
    }
    void textScaleEnlargesTheFillRows() {
        QFETCH(bool, fill);
        QFETCH(bool, grows);
        std::unique_ptr<QQuickItem> panel(create(
            "GameLiveStandings { width: 340; height: 600; fill: " + QByteArray(fill ? "true" : "false") +
            R"(; rows: [{"place": 1, "displayName": "Анна", "totalScore": 12}] })"));
        QVERIFY(panel);
        QTRY_VERIFY(find("rowName"));
        QQuickItem* name = find("rowName");
        QQuickItem* score = find("rowScore");
        QQuickItem* place = find("rowPlace");
        QVERIFY(score && place);
        // The row is taken as the grandparent of its name, so another item nested between them in
        // the delegate breaks the height checks.
        QQuickItem* row = name->parentItem()->parentItem();
        const int nameSize = pixelSize(name);
        const int scoreSize = pixelSize(score);
        const int placeSize = pixelSize(place);
        const qreal nameHeight = name->implicitHeight();
        const qreal rowHeight = row->height();

        theme()->setProperty("textScale", 1.5);
        QCOMPARE(panel->property("textScale").toReal(), 1.5);
        // One line serves both data rows: larger must be true in fill mode and false otherwise.
        // "Not larger" would let a shrunken row pass, hence the exact comparisons below.
        QCOMPARE(pixelSize(name) > nameSize, grows);
        QCOMPARE(pixelSize(score) > scoreSize, grows);
        QCOMPARE(pixelSize(place) > placeSize, grows);
        QCOMPARE(name->implicitHeight() > nameHeight, grows);
        QCOMPARE(row->height() > rowHeight, grows);
        if (!grows) {
            QCOMPARE(pixelSize(name), nameSize);
            QCOMPARE(row->height(), rowHeight);
        }
    }

    void resultViewSheetShareAndFinish() {
        std::unique_ptr<QQuickItem> view(create(R"(ResultView {
            width: 1366; height: 820
            result: {"standings": [
                {"place": 1, "leagueCode": "school", "leaguePlace": 1, "displayName": "Анна", "totalScore": 9},
                {"place": 2, "leagueCode": "youth", "leaguePlace": 1, "displayName": "Вера", "own": true,
                 "totalScore": 7.5}]}
        })"));
        QVERIFY(view);
        QTRY_VERIFY(find("openStandingsSheet"));
        QCOMPARE(text(find("placeTitle")), "2 место");
        QVERIFY(find("ownScoreCard"));

        // The sheet opens with the standings and closes with its button.
        QVERIFY(!find("standingsSheet") || !find("sheetStandings"));
        click(find("openStandingsSheet"));
        QTRY_VERIFY(find("closeStandingsSheet"));
        QVERIFY(find("sheetStandings"));
        click(find("closeStandingsSheet"));
        QTRY_VERIFY(!find("sheetStandings"));

        // Sharing puts the text on the clipboard and says so.
        click(find("shareButton"));
        QCOMPARE(QGuiApplication::clipboard()->text(), "Мой результат в Велмарисе: 2 место, 7,5 очков.");
        QVERIFY(find("shareNotice"));

        // The old SIGNAL form finds the signal by name at run time, because QQuickItem has no C++
        // member of that name to point at.
        QSignalSpy finished(view.get(), SIGNAL(finished()));
        click(find("finishViewing"));
        QCOMPARE(finished.size(), 1);
    }

    void dropDownFiltersTheFinalList() {
        std::unique_ptr<QQuickItem> standings(create(R"(TournamentStandings {
            width: 700
            rows: [{"place": 1, "leagueCode": "school", "leaguePlace": 1, "displayName": "Анна"},
                   {"place": 2, "leagueCode": "youth", "leaguePlace": 1, "displayName": "Вера", "own": true},
                   {"place": 3, "leagueCode": "school", "leaguePlace": 2, "displayName": "Глеб"}]
        })"));
        QVERIFY(standings);
        auto* filter = find("standingsFilter");
        QVERIFY(filter);
        QCOMPARE(text(find("standingsCount")), "Участников: 3");
        filter->forceActiveFocus();
        // Down on the focused filter changes the choice directly. From all leagues it goes to
        // school with places 1 and 3, hence 2 participants, then to youth, which holds the
        // player's own row and so carries the mark "моя".
        QTest::keyClick(&m_window, Qt::Key_Down);
        QCOMPARE(filter->property("displayText").toString(), "Школьная лига");
        QCOMPARE(text(find("standingsCount")), "Участников: 2");
        QTest::keyClick(&m_window, Qt::Key_Down);
        QCOMPARE(filter->property("displayText").toString(), "Юношеская лига · моя");
        QCOMPARE(text(find("standingsCount")), "Участников: 1");
        QVERIFY(find("standingsNote"));
        QCOMPARE(text(find("standingsNote")), "В этой лиге один участник. Отдельный зачёт не проводится.");
    }
};

VELMARISA_GUI_TEST_MAIN(TestResultsUi)
#include "test_results_ui.moc"
