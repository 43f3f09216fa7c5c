// The result view: the player's row, place picture, texts, shared text and the clipboard notice.
#include "features/results/result_view_state.h"
#include "gui_test_main.h"
#include "recording_share_sheet.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

using namespace velmarisa;

namespace {

// Turns a JSON literal into the variant map that setResult() takes. Text that is not a JSON object
// stops the whole run through qFatal, because an empty map would otherwise pass for the valid case
// of a result without standings.
QVariant record(const QByteArray& text) {
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (!document.isObject())
        qFatal("bad fixture: %s", text.constData());
    return document.object().toVariantMap();
}

} // namespace

// Every test builds its own ResultViewState, so nothing carries over from one to the next. The
// outcome table checks what is derived from a result alone. The two share tests put a recording
// sheet in place of the real one and check how its outcome decides about the notice, and the last
// test goes to the real clipboard.
class TestResultView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void outcome_data() {
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<bool>("hasOwnRow");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("score");
        QTest::addColumn<QString>("shareText");
        const QString dir = "assets/production_visuals/placement_rewards/";
        // The fraction wins over the plain number: 37/3 is 12.333…, shown as "12,33" with a
        // decimal comma, while totalScore alone would have given "12".
        QTest::newRow("first place, exact score")
            << QByteArray(R"({"standings":[{"place":1,"own":true,"totalScore":12,
                              "totalScoreExact":{"numerator":"37","denominator":"3"}}]})")
            << true << dir + "place-1.png"
            << "1 место"
            << "12,33"
            << "Мой результат в Велмарисе: 1 место, 12,33 очков.";
        // The player's row is second in the array, so taking the first row would give place 1. The
        // score 8.5 keeps one decimal and is not padded to "8,50".
        QTest::newRow("second place")
            << QByteArray(R"({"standings":[{"place":1},{"place":2,"own":true,"totalScore":8.5}]})") << true
            << dir + "place-2.png"
            << "2 место"
            << "8,5"
            << "Мой результат в Велмарисе: 2 место, 8,5 очков.";
        // A place of 3.0 has to count as the whole number 3, both for the picture and for the
        // title.
        QTest::newRow("third place written with a fraction")
            << QByteArray(R"({"standings":[{"place":3.0,"own":true,"totalScore":1}]})") << true
            << dir + "place-3.png"
            << "3 место"
            << "1"
            << "Мой результат в Велмарисе: 3 место, 1 очков.";
        // Place 4 has no picture of its own and gets the participant one.
        QTest::newRow("fourth place, no score: 0 shown, a dash shared")
            << QByteArray(R"({"standings":[{"place":4,"own":true}]})") << true << dir + "participant.png"
            << "4 место"
            << "0"
            << "Мой результат в Велмарисе: 4 место, — очков.";
        // Two rows claim to be the player's. Array order decides, not the better place, so the
        // result is 5 and not 1.
        QTest::newRow("first own row counts")
            << QByteArray(R"({"standings":[{"place":5,"own":true,"totalScore":2},{"place":1,"own":true}]})")
            << true << dir + "participant.png"
            << "5 место"
            << "2"
            << "Мой результат в Велмарисе: 5 место, 2 очков.";
        // QVariant::toBool() would turn both the string "true" and the number 1 into true, so a
        // plain conversion would wrongly pick place 1 here.
        QTest::newRow("own must be true, not truthy")
            << QByteArray(R"({"standings":[{"place":1,"own":"true"},{"place":2,"own":1}]})") << false
            << dir + "participant.png"
            << "Результат подтверждён"
            << ""
            << "Мой турнир в Велмарисе завершён!";
        // Another row's score of 3 must not leak into the view. Without an own row the score text
        // is empty, unlike the "0" of an own row that has no score.
        QTest::newRow("no own row") << QByteArray(R"({"standings":[{"place":1,"totalScore":3}]})") << false
                                    << dir + "participant.png"
                                    << "Результат подтверждён"
                                    << ""
                                    << "Мой турнир в Велмарисе завершён!";
        QTest::newRow("no standings") << QByteArray("{}") << false << dir + "participant.png"
                                      << "Результат подтверждён"
                                      << ""
                                      << "Мой турнир в Велмарисе завершён!";
    }
    // Only the input is fetched by hand, since QTEST looks up each expected value by its column
    // name.
    void outcome() {
        QFETCH(QByteArray, result);
        ResultViewState state;
        state.setResult(record(result));
        QTEST(state.hasOwnRow(), "hasOwnRow");
        QTEST(state.placePicture(), "picture");
        QTEST(state.placeTitle(), "title");
        QTEST(state.scoreText(), "score");
        QTEST(state.shareText(), "shareText");
    }

    void copiedTextIsAnnouncedForAWhile() {
        ResultViewState state;
        // The test keeps its own shared pointer to the sheet, so it can read the recorded texts
        // after handing the sheet to the state.
        auto sheet = std::make_shared<RecordingShareSheet>(ShareSheet::Outcome::copied);
        state.setShareSheet(sheet);
        // A notice time of 50 ms lets the wait for the notice to disappear end quickly.
        state.setNoticeMs(50);
        state.setResult(record(R"({"standings":[]})"));
        // The spy is attached after setResult(), so it counts just what share() causes: one change
        // when the notice appears and one when it clears, 2 in all.
        QSignalSpy notices(&state, &ResultViewState::noticeChanged);
        state.share();
        QCOMPARE(sheet->shared, QStringList{"Мой турнир в Велмарисе завершён!"});
        // Nothing is waited for here, so the notice must already be set when share() returns.
        QCOMPARE(state.notice(), "Текст скопирован");
        QTRY_VERIFY(state.notice().isEmpty());
        QCOMPARE(notices.size(), 2);
    }

    void systemShareSheetNeedsNoNotice() {
        ResultViewState state;
        auto sheet = std::make_shared<RecordingShareSheet>(ShareSheet::Outcome::shown);
        state.setShareSheet(sheet);
        state.setResult(record(R"({"standings":[{"place":2,"own":true,"totalScore":4}]})"));
        state.share();
        QCOMPARE(sheet->shared, QStringList{"Мой результат в Велмарисе: 2 место, 4 очков."});
        QVERIFY(state.notice().isEmpty());
    }

    void clipboardTakesTheText() {
        ClipboardShareSheet sheet;
        // Clearing first keeps text left from earlier from satisfying the comparison below.
        QGuiApplication::clipboard()->clear();
        QCOMPARE(sheet.share("Мой турнир в Велмарисе завершён!"), ShareSheet::Outcome::copied);
        QCOMPARE(QGuiApplication::clipboard()->text(), "Мой турнир в Велмарисе завершён!");
    }
};

VELMARISA_GUI_TEST_MAIN(TestResultView)
#include "test_result_view.moc"
