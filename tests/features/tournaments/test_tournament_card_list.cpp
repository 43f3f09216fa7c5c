// The catalogue's card list follows a refresh row by row: never a reset, so the view keeps its delegates and
// its scroll position whatever the number of cards.
#include "features/tournaments/tournament_card_list.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace velmarisa;

namespace {

// Ids keep their order and duplicates. The title is the given word plus the id, e.g. "Турнир a",
// so a second call with another word changes the titles and leaves the ids alone.
QList<QJsonObject> records(const QStringList& ids, const QString& title = QStringLiteral("Турнир")) {
    QList<QJsonObject> list;
    for (const QString& id : ids)
        list.append({{"tournamentId", id}, {"title", title + QLatin1Char(' ') + id}});
    return list;
}

QStringList shownIds(const TournamentCardList& cards) {
    QStringList ids;
    for (int row = 0; row < cards.rowCount(); ++row)
        ids.append(cards.data(cards.index(row), TournamentCardList::TournamentIdRole).toString());
    return ids;
}

} // namespace

class TestTournamentCardList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aRefreshChangesRowsInPlace_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("a card arrives on top")
            << QStringList{"b", "c", "d"} << QStringList{"a", "b", "c", "d"};
        QTest::newRow("a card in the middle goes")
            << QStringList{"a", "b", "c", "d"} << QStringList{"a", "c", "d"};
        QTest::newRow("the order changes") << QStringList{"a", "b", "c"} << QStringList{"c", "a", "b"};
        // "b" ends up at rows 0 and 2, so an id alone does not name a single row here.
        QTest::newRow("one tournament shown twice") << QStringList{"a", "b"} << QStringList{"b", "a", "b"};
        QTest::newRow("everything is new") << QStringList{"a", "b"} << QStringList{"x", "y", "z"};
        QTest::newRow("all go") << QStringList{"a", "b"} << QStringList{};
        QTest::newRow("from none") << QStringList{} << QStringList{"a"};
    }
    void aRefreshChangesRowsInPlace() {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        TournamentCardList cards;
        // Attached before the first fill, so both calls of replace() run under its consistency
        // checks. The model is its parent and deletes it.
        new QAbstractItemModelTester(&cards, QAbstractItemModelTester::FailureReportingMode::QtTest, &cards);
        cards.replace(records(before), {});
        // The reader is looking at the card of "c" (or "b") when it is on the list.
        const int watchedRow = static_cast<int>(before.indexOf(after.contains("c") ? "c" : "b"));
        // Taken after the first fill and before the refresh, because the model must carry a
        // persistent index along. For "from none" indexOf gives -1 and the index stays invalid.
        const QPersistentModelIndex watched = watchedRow >= 0 ? cards.index(watchedRow) : QModelIndex();
        // Both spies start after the first fill, so they count signals of the refresh alone.
        QSignalSpy resets(&cards, &QAbstractItemModel::modelReset);
        QSignalSpy counts(&cards, &TournamentCardList::countChanged);

        // The new title word shows whether surviving rows also get fresh data.
        cards.replace(records(after, QStringLiteral("Новый")), {});

        QCOMPARE(shownIds(cards), after);
        QCOMPARE(resets.count(), 0);
        // Going from three cards to three in a new order expects no signal, from two to three
        // exactly one.
        QCOMPARE(counts.count(), before.size() == after.size() ? 0 : 1);
        for (int row = 0; row < cards.rowCount(); ++row) {
            QCOMPARE(cards.data(cards.index(row), TournamentCardList::TitleRole).toString(),
                     QStringLiteral("Новый ") + after.at(row));
            // The accent follows the position, not the card: when "a" arrives on top, "b" moves
            // from row 0 to row 1 and its accent from 0 to 1.
            QCOMPARE(cards.data(cards.index(row), TournamentCardList::AccentRole).toInt(), row % 3);
        }
        // A removed card leaves the index invalid, as in "all go", and there is nothing to
        // compare.
        if (watched.isValid()) {
            QVERIFY(after.contains(watched.data(TournamentCardList::TournamentIdRole).toString()));
            QCOMPARE(watched.data(TournamentCardList::TournamentIdRole).toString(), before.at(watchedRow));
        }
    }
};

QTEST_GUILESS_MAIN(TestTournamentCardList)
#include "test_tournament_card_list.moc"
