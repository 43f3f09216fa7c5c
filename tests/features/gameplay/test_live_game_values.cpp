// What the game screen derives from its state without any connection: the main action, the reveal card,
// option letters and keys, the presentation by module, and the progress grid's geometry.
#include "features/gameplay/game_package_progress.h"
#include "features/gameplay/game_presentation.h"
#include "features/gameplay/live_game_labels.h"
#include "features/gameplay/live_game_view.h"
#include "gui_test_main.h"
#include "time/iso_date_time.h"

#include <QJsonArray>
#include <QtTest>

using namespace velmarisa;

// Test table columns keep their values through Qt's meta-type system, so the enum and the optional
// are declared before addColumn and QFETCH use them. The macros specialise a Qt template and
// therefore stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(velmarisa::AnswerUiState)
Q_DECLARE_METATYPE(std::optional<int>)

namespace {
// Builds one topic's run of progress entries, each worth 2 and numbered from 1. The numbering
// restarts with every call, so joined runs contain repeated numbers.
QJsonArray cells(const QString& topic, int count, const QString& status = QStringLiteral("UPCOMING")) {
    QJsonArray array;
    for (int i = 0; i < count; ++i)
        array.append(QJsonObject{{"topic", topic}, {"status", status}, {"number", i + 1}, {"value", 2}});
    return array;
}

// Takes the first array by value and appends to that copy, so the caller's array stays as it was
// and the order is first, then second.
QJsonArray joined(QJsonArray first, const QJsonArray& second) {
    for (const QJsonValue& value : second)
        first.append(value);
    return first;
}
} // namespace

// Qt Test finds the private slots by name and runs each one that has a matching _data function
// once per table row. The _data function sets the columns and rows, and the slot fetches them by
// column name, calls the code under test and compares. A renamed slot needs its _data partner
// renamed too. Each test builds its own input and its own view or grid, so no state passes between
// rows and the order of the tests does not matter.
class TestLiveGameValues : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows fill the columns strictly in the order they are declared. Most columns are bool, so two
    // swapped values still compile and run but describe another situation. The last three columns,
    // label, lock and enabled, are the expected result.
    void mainActionFollowsTheSituation_data() {
        QTest::addColumn<bool>("reveal");
        QTest::addColumn<AnswerUiState>("answer");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("timeUp");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("last");
        QTest::addColumn<std::optional<int>>("revealSeconds");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("live");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("lock");
        QTest::addColumn<bool>("enabled");
        const std::optional<int> none;
        const auto ready = AnswerUiState::Ready;
        // The one row that expects an enabled button: answer state Ready, an option selected and a
        // live connection. The next two rows each take away one of the last two conditions; the
        // label stays and only enabled drops to false.
        QTest::newRow("ready, chosen, live") << false << ready << false << false << false << false << none
                                             << true << true << "Зафиксировать ответ" << false << true;
        QTest::newRow("ready, nothing chosen") << false << ready << false << false << false << false << none
                                               << false << true << "Зафиксировать ответ" << false << false;
        QTest::newRow("ready, not live") << false << ready << false << false << false << false << none << true
                                         << false << "Зафиксировать ответ" << false << false;
        QTest::newRow("time up") << false << ready << false << true << false << false << none << true << true
                                 << "Время вышло" << false << false;
        // Time is up here as well, yet the label still reports the answer being sent: an answer
        // already under way takes precedence over the expired clock.
        QTest::newRow("sending beats time up")
            << false << AnswerUiState::Sending << false << true << false << false << none << true << true
            << "Отправляем ответ…" << false << false;
        // Locked has two labels, chosen by accepted: this row reports the answer as taken, while
        // the next one, not accepted and with time up, reports that answering has closed. Both
        // show the lock icon.
        QTest::newRow("locked, accepted") << false << AnswerUiState::Locked << true << false << false << false
                                          << none << true << true << "Ответ принят" << true << false;
        QTest::newRow("locked, closed") << false << AnswerUiState::Locked << false << true << false << false
                                        << none << true << true << "Приём ответов завершён" << true << false;
        QTest::newRow("reveal, next in 4 s")
            << true << ready << false << false << true << false << std::optional<int>(4) << true << true
            << "Следующий вопрос через 4 с" << false << false;
        // A countdown of 0 drops the number instead of showing "через 0 с", and gives the same
        // label as the next row, where no end time is known at all.
        QTest::newRow("reveal, next now")
            << true << ready << false << false << true << false << std::optional<int>(0) << true << true
            << "Следующий вопрос…" << false << false;
        QTest::newRow("reveal, no end") << true << ready << false << false << true << false << none << false
                                        << true << "Следующий вопрос…" << false << false;
        // The reveal decides the label even though the answer is Locked and accepted, but the lock
        // icon still follows the Locked state. With last set, the 3 seconds count down to the
        // final results, not to another question.
        QTest::newRow("reveal of the last question")
            << true << AnswerUiState::Locked << true << false << true << true << std::optional<int>(3) << true
            << true << "Итоги турнира через 3 с" << true << false;
        // Without automatic advance the 3 seconds are ignored, because the end of the reveal does
        // not bring the next question by itself.
        QTest::newRow("reveal, host moves on")
            << true << ready << false << false << false << false << std::optional<int>(3) << true << true
            << "Ожидаем следующий вопрос" << false << false;
    }
    void mainActionFollowsTheSituation() {
        QFETCH(bool, reveal);
        QFETCH(AnswerUiState, answer);
        QFETCH(bool, accepted);
        QFETCH(bool, timeUp);
        QFETCH(bool, automatic);
        QFETCH(bool, last);
        QFETCH(std::optional<int>, revealSeconds);
        QFETCH(bool, selected);
        QFETCH(bool, live);
        QFETCH(QString, label);
        QFETCH(bool, lock);
        QFETCH(bool, enabled);
        // The braces fill the argument by position, so this order has to match the member order of
        // the parameter type; a mix-up among the bools would not be caught by the compiler.
        const MainAction action =
            mainAction({reveal, answer, accepted, timeUp, automatic, last, revealSeconds, selected, live});
        QCOMPARE(action.label, label);
        QCOMPARE(action.lockIcon, lock);
        QCOMPARE(action.enabled, enabled);
    }

    void revealCardReadsTheOutcome_data() {
        QTest::addColumn<QJsonObject>("reveal");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QStringList>("lines");
        // 7/2 is the same amount as the 3.5 in earnedPoints. The expected line writes it with a
        // decimal comma and, being positive, a leading plus; zero points carry no sign.
        const QJsonObject exact{{"numerator", "7"}, {"denominator", "2"}};
        QTest::newRow("correct, exact points")
            << QJsonObject{{"outcome", "CORRECT"},
                           {"earnedPoints", 3.5},
                           {"earnedPointsExact", exact},
                           {"correctAnswerText", "Волга"},
                           {"selectedAnswerText", "Волга"}}
            << "Верно!"
            << "+3,5 очков" << QStringList{"Правильный ответ: Волга", "Ваш ответ: Волга", ""};
        QTest::newRow("wrong") << QJsonObject{{"outcome", "INCORRECT"},
                                              {"earnedPoints", 0},
                                              {"correctAnswerText", "Волга"},
                                              {"selectedAnswerText", "Дунай"}}
                               << "Неверно"
                               << "0 очков" << QStringList{"Правильный ответ: Волга", "Ваш ответ: Дунай", ""};
        // A missing outcome is read like SKIPPED: time ran out and no answer was given. The
        // correct answer is still shown when the reveal contains it.
        QTest::newRow("no outcome, no points")
            << QJsonObject{{"correctAnswerText", "Волга"}} << "Время вышло"
            << "0 очков" << QStringList{"Правильный ответ: Волга", "", "Вы не дали ответ"};
        QTest::newRow("skipped") << QJsonObject{{"outcome", "SKIPPED"}} << "Время вышло"
                                 << "0 очков" << QStringList{"", "", "Вы не дали ответ"};
        // An outcome that is present but not understood, here a number instead of a string, counts
        // as wrong and not as missing, so the line about giving no answer stays empty.
        QTest::newRow("unknown outcome is wrong") << QJsonObject{{"outcome", 5}} << "Неверно"
                                                  << "0 очков" << QStringList{"", "", ""};
    }
    void revealCardReadsTheOutcome() {
        QFETCH(QJsonObject, reveal);
        QFETCH(QString, title);
        QFETCH(QString, points);
        QFETCH(QStringList, lines);
        const RevealCard card = revealCard(reveal);
        QCOMPARE(card.title, title);
        QCOMPARE(card.pointsLine, points);
        // The extra parentheses keep the commas inside the braces from being taken as separators
        // between macro arguments. The list order matches the "lines" column: correct answer,
        // selected answer, no answer.
        QCOMPARE((QStringList{card.correctAnswerLine, card.selectedAnswerLine, card.noAnswerLine}), lines);
    }

    void optionsAreLettered() {
        QString letters;
        for (int i = 0; i < 5; ++i)
            letters += optionLetter(i);
        // These are Cyrillic letters. Several look just like Latin ones, so a retyped literal can
        // fail the comparison without any visible difference.
        QCOMPARE(letters, QStringLiteral("АБВГД"));
    }

    // Digits count from 1 while option indexes count from 0, so "1" gives 0 and "9" gives 8. The
    // value -1 means that the key chooses nothing.
    void keysChooseOptions_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("index");
        QTest::newRow("1") << "1" << 0;
        QTest::newRow("9") << "9" << 8;
        QTest::newRow("0 chooses nothing") << "0" << -1;
        QTest::newRow("А") << "А" << 0;
        QTest::newRow("lower-case г") << "г" << 3;
        // Latin letters are accepted by their place in their own alphabet, so c is index 2, the
        // same option as Cyrillic В. Upper and lower case both work.
        QTest::newRow("Latin A") << "A" << 0;
        QTest::newRow("Latin c") << "c" << 2;
        QTest::newRow("punctuation") << "?" << -1;
        // Only a single character can choose an option; a longer text is refused even though its
        // first letter would be valid alone.
        QTest::newRow("two characters") << "АБ" << -1;
        QTest::newRow("nothing") << "" << -1;
    }
    void keysChooseOptions() {
        QFETCH(QString, key);
        QFETCH(int, index);
        QCOMPARE(optionIndexForKey(key), index);
    }

    void presentationByModule_data() {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("banner");
        QTest::newRow("marathon") << "erudit-marathon"
                                  << "Эрудит-лото (марафон)" << false;
        QTest::newRow("quick choice") << "quick-choice"
                                      << "Быстрый выбор" << true;
        // A module name that is not known and an empty one both get the general title without a
        // banner, so a new module still has something to show.
        QTest::newRow("unknown") << "team_classic"
                                 << "Игровой турнир" << false;
        QTest::newRow("absent") << ""
                                << "Игровой турнир" << false;
    }
    void presentationByModule() {
        QFETCH(QString, module);
        QFETCH(QString, title);
        QFETCH(bool, banner);
        QCOMPARE(GamePresentationRegistry::forModule(module), (GamePresentation{title, banner}));
    }

    // The state may be stale after the answer deadline; only without one does the reveal's end count. A
    // deadline that cannot be read is no deadline, and does not fall back to the reveal.
    void theStateMayBeStaleAfterItsDeadline_data() {
        QTest::addColumn<QJsonValue>("deadline");
        QTest::addColumn<QJsonValue>("revealEnd");
        QTest::addColumn<QString>("staleAfter"); // empty: never
        const QString deadline = QStringLiteral("2026-03-05T12:00:30.000Z");
        const QString revealEnd = QStringLiteral("2026-03-05T12:00:40.000Z");
        // Undefined stands for a key that is left out of the JSON altogether, whereas the default
        // QJsonValue() used below is a JSON null that is really inserted. Both must lead to the
        // reveal's end.
        const QJsonValue absent(QJsonValue::Undefined);
        QTest::newRow("the deadline") << QJsonValue(deadline) << QJsonValue(revealEnd) << deadline;
        QTest::newRow("no deadline: the reveal's end") << absent << QJsonValue(revealEnd) << revealEnd;
        QTest::newRow("a null deadline: the reveal's end")
            << QJsonValue() << QJsonValue(revealEnd) << revealEnd;
        QTest::newRow("an unreadable deadline") << QJsonValue("soon") << QJsonValue(revealEnd) << "";
        QTest::newRow("a number for a deadline") << QJsonValue(30) << QJsonValue(revealEnd) << "";
        QTest::newRow("neither") << absent << absent << "";
    }
    void theStateMayBeStaleAfterItsDeadline() {
        QFETCH(QJsonValue, deadline);
        QFETCH(QJsonValue, revealEnd);
        QFETCH(QString, staleAfter);
        QJsonObject question{{"questionInstanceId", "qi_1"}};
        // The deadline goes in before the question is placed into the state, because the state
        // receives the object by value and would not see a later insert.
        if (!deadline.isUndefined())
            question.insert("answerDeadline", deadline);
        QJsonObject state{{"question", question}};
        if (!revealEnd.isUndefined())
            state.insert("resultEndsAt", revealEnd);
        const LiveGameView view = LiveGameView::from(state, {}, {});
        // Presence is compared first, so the optional is dereferenced only when it holds a time
        // and a wrongly empty one fails here. Formatting it back to text then checks the whole
        // value, milliseconds and zone included.
        QCOMPARE(view.staleAfter.has_value(), !staleAfter.isEmpty());
        if (view.staleAfter)
            QCOMPARE(formatIsoDateTime(*view.staleAfter), staleAfter);
    }

    // During a reveal the last question stays readable, but its options are not offered again.
    void aRevealKeepsTheQuestionButNotItsOptions() {
        const QJsonObject asked{
            {"questionInstanceId", "qi_1"},
            {"questionText", "Столица Австралии?"},
            {"answerOptions", QJsonArray{QJsonObject{{"key", "a"}, {"text", "Канберра"}}}}};
        const LiveGameView asking = LiveGameView::from(QJsonObject{{"question", asked}}, {}, {});
        QCOMPARE(asking.questionText, QStringLiteral("Столица Австралии?"));
        QCOMPARE(asking.options.size(), 1);
        // The letter is the Cyrillic А shown to the player, while the option's own key is a Latin
        // a.
        QCOMPARE(asking.options.at(0).letter, QStringLiteral("А"));
        // This state has a reveal but no question of its own; the text can come only from the last
        // question, passed as the third argument.
        const LiveGameView revealing =
            LiveGameView::from(QJsonObject{{"reveal", QJsonObject{{"outcome", "CORRECT"}}}}, {}, asked);
        QVERIFY(revealing.hasReveal);
        QCOMPARE(revealing.questionText, QStringLiteral("Столица Австралии?"));
        QVERIFY(revealing.options.isEmpty());
        // The question object stays empty although its text is filled in, so code that needs a
        // question to answer must not judge by questionText.
        QVERIFY(revealing.question.isEmpty());
        // Without a reveal the last question is not shown.
        const LiveGameView waiting = LiveGameView::from(QJsonObject{{"status", "RUNNING"}}, {}, asked);
        QCOMPARE(waiting.questionText, QStringLiteral("Ожидаем следующий вопрос…"));
    }

    void progressCellsAreSizedForTheLongestTopic_data() {
        QTest::addColumn<QJsonArray>("progress");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<double>("cellWidth");
        // Twelve is the longest row, not the total of 15 cells, and it is the count that divides
        // the width in the first three rows.
        const QJsonArray threeAndTwelve = joined(cells("A", 3), cells("B", 12));
        // The width loses 150 and then 4 for each cell before it is divided: (800 - 150 - 48) / 12
        // is about 50.17. Compact mode takes off 116 and 2.5 per cell instead, so 500 gives 29.5.
        QTest::newRow("3 of A and 12 of B")
            << threeAndTwelve << 800.0 << false << (800.0 - 150 - 4 * 12) / 12;
        QTest::newRow("compact") << threeAndTwelve << 500.0 << true << (500.0 - 116 - 2.5 * 12) / 12;
        // The formula alone would give (300 - 116 - 30) / 12, about 12.8, so the lower limit of 16
        // applies.
        QTest::newRow("narrow compact, at least 16") << threeAndTwelve << 300.0 << true << 16.0;
        // A topic with 3 cells is sized as if it had 8, giving 77.25, which keeps short topics
        // from stretching their cells across the whole width.
        QTest::newRow("few cells count as 8") << cells("A", 3) << 800.0 << false << (800.0 - 150 - 4 * 8) / 8;
    }
    void progressCellsAreSizedForTheLongestTopic() {
        QFETCH(QJsonArray, progress);
        QFETCH(double, width);
        QFETCH(bool, compact);
        QFETCH(double, cellWidth);
        GamePackageProgress grid;
        grid.setProgress(progress);
        grid.setWidth(width);
        grid.setCompact(compact);
        QCOMPARE(grid.cellWidth(), cellWidth);
    }

    void progressRowsFollowTheTopics() {
        GamePackageProgress grid;
        QJsonArray progress = joined(cells("История", 2, "CORRECT"), cells("Наука", 1, "CURRENT"));
        progress.append(QJsonObject{{"status", "NO_ANSWER"}, {"number", 4}});
        // This entry returns to the first topic after others have come between. It joins the
        // existing row at its end, and the rows keep the order in which their topics first
        // appeared.
        progress.append(
            QJsonObject{{"topic", "История"}, {"status", "INCORRECT"}, {"number", 5}, {"value", 3}});
        // No status is given here; the entry is treated as still to come, as its label below
        // shows.
        progress.append(QJsonObject{{"topic", "Наука"}, {"number", 6}, {"value", 1}});
        // An element that is not an object is skipped and does not enter the total, which stays at
        // 6 for an array of seven.
        progress.append(QStringLiteral("not a cell"));
        grid.setProgress(progress);
        QVERIFY(grid.visible());
        // Four entries have an outcome: two CORRECT, one NO_ANSWER and one INCORRECT. The CURRENT
        // one and the one without a status are not counted as done.
        QCOMPARE(grid.countText(), QStringLiteral("4/6"));
        QStringList topics;
        QList<QStringList> texts;
        for (const GamePackageProgress::Row& row : grid.rows()) {
            topics.append(row.topic);
            QStringList rowTexts;
            for (const GamePackageProgress::Cell& cell : row.cells)
                rowTexts.append(cell.text);
            texts.append(rowTexts);
        }
        QCOMPARE(topics, (QStringList{"История", "Наука", "Без темы"}));
        // Each text is a mark for the outcome followed by the value, and entries without an
        // outcome show the value alone. In the last row the short dash marks the missing answer
        // and the long one the missing value.
        QCOMPARE(texts, (QList<QStringList>{{"✓2", "✓2", "×3"}, {"2", "1"}, {"–—"}}));
        const GamePackageProgress::Cell& missing = grid.rows().at(2).cells.at(0);
        QCOMPARE(missing.tooltip, QStringLiteral("Без ответа · — очков"));
        QCOMPARE(missing.accessibleText, QStringLiteral("Без темы, вопрос 4, — очков, Без ответа"));
        QCOMPARE(grid.rows().at(1).cells.at(0).label, QStringLiteral("Сейчас"));
        QCOMPARE(grid.rows().at(1).cells.at(1).label, QStringLiteral("Впереди"));

        // A null value clears what was set before and hides the grid, so progress from an earlier
        // state does not linger.
        grid.setProgress(QJsonValue());
        QVERIFY(!grid.visible());
    }

    void progressShowsFewerRowsOnLowWindows_data() {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<double>("windowHeight");
        QTest::addColumn<int>("rows");
        QTest::newRow("normal") << false << 820.0 << 6;
        QTest::newRow("compact") << true << 700.0 << 5;
        QTest::newRow("low") << false << 640.0 << 4;
        // The low window decides before compact mode does: compact alone gives 5 rows, but at this
        // height the result is 4 in either mode.
        QTest::newRow("low and compact") << true << 600.0 << 4;
    }
    void progressShowsFewerRowsOnLowWindows() {
        QFETCH(bool, compact);
        QFETCH(double, windowHeight);
        QFETCH(int, rows);
        GamePackageProgress grid;
        grid.setCompact(compact);
        grid.setWindowHeight(windowHeight);
        QCOMPARE(grid.visibleRows(), rows);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output is included below, where the full
// class definition is already known.
VELMARISA_GUI_TEST_MAIN(TestLiveGameValues)
#include "test_live_game_values.moc"
