// Favourite tournaments in the secure storage: stored form, order, and storage failures.
#include "await_task.h"
#include "features/tournaments/k4_favorite_store.h"
#include "storage/memory_storage.h"
#include "test_storage.h"

#include <QtTest>

using namespace velmarisa;
using testing::awaitTask;

namespace {
// Checks K4FavoriteStore by working on two sides: through its load() and toggle(), and directly on
// the storage beneath it. The ids are kept as one text under this key, joined by "|" in the order
// of adding. The store and the storage share ownership of nothing else, so a test can change the
// stored text behind the store and see what the next load() makes of it.
const QString kKey = QStringLiteral("velmarisa.favorite-tournaments.v1");
}

class TestFavoriteStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keepsTheOrderOfAdding() {
        auto storage = std::make_shared<MemoryStorage>();
        K4FavoriteStore store(storage);
        QCOMPARE(awaitTask(store.load()), QStringList());
        // toggle() answers whether the id is a favourite afterwards. Each call is awaited before
        // the next, as each one builds on the text stored by the last.
        for (const char* id : {"trn-1", "trn-2", "trn-3"})
            QVERIFY(awaitTask(store.toggle(QString::fromLatin1(id))));
        QCOMPARE(storage->entries(), (QMap<QString, QString>{{kKey, "trn-1|trn-2|trn-3"}}));

        QVERIFY(!awaitTask(store.toggle("trn-2")));
        QCOMPARE(storage->entries().value(kKey), QStringLiteral("trn-1|trn-3"));
        QCOMPARE(awaitTask(store.load()), QStringList({"trn-1", "trn-3"}));

        // Marked again, it counts as newly added.
        QVERIFY(awaitTask(store.toggle("trn-2")));
        QCOMPARE(storage->entries().value(kKey), QStringLiteral("trn-1|trn-3|trn-2"));
    }

    void readsWhatIsStoredEachTime_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("empty pieces dropped") << "|a||b|" << QStringList{"a", "b"};
        // The first occurrence keeps its place: a|b|a gives a, b.
        QTest::newRow("repeats read once") << "a|b|a" << QStringList{"a", "b"};
        QTest::newRow("empty value") << "" << QStringList{};
        QTest::newRow("Cyrillic id") << "турнир-1" << QStringList{"турнир-1"};
    }
    void readsWhatIsStoredEachTime() {
        QFETCH(QString, stored);
        QFETCH(QStringList, ids);
        auto storage = std::make_shared<MemoryStorage>();
        K4FavoriteStore store(storage);
        // Loading once before the write matters: a store that remembered this empty list would
        // return it again below.
        QCOMPARE(awaitTask(store.load()), QStringList());
        awaitTask(storage->write(kKey, stored));
        QCOMPARE(awaitTask(store.load()), ids);
    }

    void idsTheStoredFormCannotHold() {
        auto storage = std::make_shared<MemoryStorage>();
        K4FavoriteStore store(storage);
        QVERIFY(awaitTask(store.toggle("a")));
        // "b|c" would be read back as the two ids b and c, and an empty id would be dropped on
        // reading. Both are refused with false, and the stored text stays as it was.
        QVERIFY(!awaitTask(store.toggle("b|c")));
        QVERIFY(!awaitTask(store.toggle("")));
        QCOMPARE(storage->entries().value(kKey), QStringLiteral("a"));
    }

    void signOutClearsThem() {
        auto storage = std::make_shared<MemoryStorage>();
        K4FavoriteStore store(storage);
        QVERIFY(awaitTask(store.toggle("a")));
        // The storage is emptied without telling the store, which has to notice by reading again.
        awaitTask(storage->deleteAll());
        QCOMPARE(awaitTask(store.load()), QStringList());
    }

    void storageFailuresReachTheCaller() {
        K4FavoriteStore store(std::make_shared<FailingStorage>());
        // An empty list in place of the exception would look like a player without favourites.
        QVERIFY_THROWS_EXCEPTION(StorageError, awaitTask(store.load()));
        QVERIFY_THROWS_EXCEPTION(StorageError, awaitTask(store.toggle("a")));
    }
};

QTEST_GUILESS_MAIN(TestFavoriteStore)
#include "test_favorite_store.moc"
