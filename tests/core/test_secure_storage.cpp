/*
 * Exercises `KeychainStorage` against the real secret store: round trips, clearing, and protection
 * of the index entry that lists the stored keys. The storage's operations are coroutine tasks,
 * which each test drives to their end with `awaitTask`. What is really left in the store is
 * checked by `rawRead`, which talks to QtKeychain directly, so the storage cannot hide an entry it
 * has merely forgotten. All tests share one storage object, and `cleanup` empties it after each.
 */
#include "storage/keychain_storage.h"

#include "await_task.h"

#include <QCoro/QCoroTask>
#include <QtTest>

#include <qt6keychain/keychain.h>

using namespace velmarisa;

// Runs against the platform's secure storage (the Secret Service of a D-Bus session on Linux).
class TestSecureStorage : public QObject {
    Q_OBJECT

private:
    // A service name of its own, so that a run on a developer's machine never touches the client's entries.
    KeychainStorage m_storage{QStringLiteral("Velmarisa-test-%1").arg(QCoreApplication::applicationPid())};

    // Reads an entry behind the storage's back, index included.
    std::optional<QString> rawRead(const QString& key) {
        QKeychain::ReadPasswordJob job(m_storage.service());
        // A job normally deletes itself when finished, which would be fatal for one living on the
        // stack.
        job.setAutoDelete(false);
        job.setKey(key);
        QEventLoop loop;
        // Connected before the start, so that the end of the job cannot be missed; the loop then
        // blocks until it comes.
        connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
        job.start();
        loop.exec();
        // Only a missing entry counts as none. Any other error aborts the run, or a locked store
        // would look like a successful deletion.
        if (job.error() == QKeychain::EntryNotFound)
            return std::nullopt;
        if (job.error() != QKeychain::NoError)
            qFatal("raw read failed: %s", qPrintable(job.errorString()));
        return job.textData();
    }

    void rawDelete(const QString& key) {
        QKeychain::DeletePasswordJob job(m_storage.service());
        job.setAutoDelete(false);
        job.setKey(key);
        QEventLoop loop;
        connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
        job.start();
        loop.exec();
    }

private Q_SLOTS:
    void initTestCase() {
        // A skip in `initTestCase` skips all the tests of the class, not just this step.
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("no D-Bus session bus: run under scripts/test (dbus-run-session with gnome-keyring)");
    }

    void cleanup() { testing::awaitTask(m_storage.deleteAll()); }

    void roundTripsTextAndReadsMissingAsNone() {
        // The Cyrillic letters show that text outside ASCII survives the trip, and the quotes that
        // JSON is stored as it is.
        const QString value = QStringLiteral("{\"accessToken\":\"токен\"}");
        testing::awaitTask(m_storage.write(QStringLiteral("a2_session_v2"), value));
        QCOMPARE(testing::awaitTask(m_storage.read(QStringLiteral("a2_session_v2"))),
                 std::optional<QString>(value));
        QCOMPARE(testing::awaitTask(m_storage.read(QStringLiteral("a2_missing"))), std::nullopt);

        // A second write to the same key replaces the value.
        testing::awaitTask(m_storage.write(QStringLiteral("a2_session_v2"), QStringLiteral("second")));
        QCOMPARE(testing::awaitTask(m_storage.read(QStringLiteral("a2_session_v2"))),
                 std::optional<QString>(QStringLiteral("second")));
    }

    void deleteAllRemovesEveryEntryAndTheIndex() {
        const QStringList keys{QStringLiteral("a2_session_v2"), QStringLiteral("a2_install_id"),
                               QStringLiteral("velmarisa.favourites.v1")};
        // Started together: the index must list every key even when the writes interleave.
        std::vector<QCoro::Task<>> writes;
        // A QCoro task starts running when it is called, so all the writes are under way before
        // the first one is awaited.
        for (const QString& key : keys)
            writes.push_back(m_storage.write(key, key + QStringLiteral("-value")));
        // Tasks can be moved but not copied, hence the move out of the vector.
        for (auto& write : writes)
            testing::awaitTask(std::move(write));
        // Proves that the index was there; otherwise its absence after the clearing would mean
        // nothing.
        QVERIFY(rawRead(QString::fromLatin1(KeychainStorage::indexKey)).has_value());

        testing::awaitTask(m_storage.deleteAll());

        for (const QString& key : keys)
            QCOMPARE(rawRead(key), std::nullopt);
        QCOMPARE(rawRead(QString::fromLatin1(KeychainStorage::indexKey)), std::nullopt);
    }

    void deleteAllFinishesAnInterruptedClearing() {
        testing::awaitTask(m_storage.write(QStringLiteral("a2_access"), QStringLiteral("a")));
        testing::awaitTask(m_storage.write(QStringLiteral("a2_refresh"), QStringLiteral("r")));
        // As if an earlier clearing stopped after its first deletion: the index still lists a gone entry.
        rawDelete(QStringLiteral("a2_access"));

        // The entry already gone must not stop the clearing: `a2_refresh` and the index itself
        // still have to go.
        testing::awaitTask(m_storage.deleteAll());

        QCOMPARE(rawRead(QStringLiteral("a2_refresh")), std::nullopt);
        QCOMPARE(rawRead(QString::fromLatin1(KeychainStorage::indexKey)), std::nullopt);
    }

    void writingTheIndexKeyIsRefused() {
        // Such a write would replace the list of keys with the caller's text, so it has to fail.
        // The task is awaited inside the macro because the exception must surface there.
        QVERIFY_THROWS_EXCEPTION(
            StorageError, testing::awaitTask(m_storage.write(QString::fromLatin1(KeychainStorage::indexKey),
                                                             QStringLiteral("[]"))));
    }
};

// An application object is needed for the event loops, but no GUI.
QTEST_GUILESS_MAIN(TestSecureStorage)
#include "test_secure_storage.moc"
