#include "keychain_storage.h"

#include "async/async_mutex.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <QCoro/QCoroSignal>
#include <qt6keychain/keychain.h>

namespace velmarisa {

namespace {

// Index updates are read-modify-write; every instance in the process shares the one platform store.
AsyncMutex& indexLock() {
    static AsyncMutex mutex;
    return mutex;
}

StorageError jobError(const QKeychain::Job& job, const char* operation) {
    return StorageError(QStringLiteral("secure storage %1 failed (%2): %3")
                            .arg(QLatin1String(operation))
                            .arg(int(job.error()))
                            .arg(job.errorString()));
}

// Runs a job that the caller has set up and owns, and waits for it to finish.
QCoro::Task<> run(QKeychain::Job* job) {
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, job, [&finished] { finished = true; });
    job->start();
    if (!finished)
        co_await qCoro(job, &QKeychain::Job::finished);
}

QCoro::Task<std::optional<QString>> readEntry(QString service, QString key) {
    QKeychain::ReadPasswordJob job(service);
    job.setAutoDelete(false);
    job.setKey(key);
    co_await run(&job);
    if (job.error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job.error() != QKeychain::NoError)
        throw jobError(job, "read");
    co_return job.textData();
}

QCoro::Task<> writeEntry(QString service, QString key, QString value) {
    QKeychain::WritePasswordJob job(service);
    job.setAutoDelete(false);
    job.setKey(key);
    job.setTextData(value);
    co_await run(&job);
    if (job.error() != QKeychain::NoError)
        throw jobError(job, "write");
}

QCoro::Task<> deleteEntry(QString service, QString key) {
    QKeychain::DeletePasswordJob job(service);
    job.setAutoDelete(false);
    job.setKey(key);
    co_await run(&job);
    // Already gone is as good as deleted: a write or a deletion may have been interrupted earlier.
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound)
        throw jobError(job, "delete");
}

QCoro::Task<QStringList> readIndex(QString service) {
    const std::optional<QString> text =
        co_await readEntry(service, QString::fromLatin1(KeychainStorage::indexKey));
    QStringList keys;
    if (!text)
        co_return keys;
    // Only this class writes the index; anything unreadable in it is skipped rather than blocking writes.
    const QJsonArray listed = QJsonDocument::fromJson(text->toUtf8()).array();
    for (const QJsonValue key : listed) {
        if (key.isString() && !keys.contains(key.toString()))
            keys.append(key.toString());
    }
    co_return keys;
}

} // namespace

KeychainStorage::KeychainStorage(QString service) : m_service(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainStorage::read(QString key) {
    co_return co_await readEntry(m_service, key);
}

QCoro::Task<> KeychainStorage::write(QString key, QString value) {
    if (key == QLatin1String(indexKey))
        throw StorageError(QStringLiteral("the key is reserved for the storage index"));
    const QString service = m_service;
    const AsyncMutex::Guard guard = co_await indexLock().lock();
    QStringList keys = co_await readIndex(service);
    if (!keys.contains(key)) {
        keys.append(key);
        co_await writeEntry(
            service, QString::fromLatin1(indexKey),
            QString::fromUtf8(
                QJsonDocument(QJsonArray::fromStringList(keys)).toJson(QJsonDocument::Compact)));
    }
    co_await writeEntry(service, key, value);
}

QCoro::Task<> KeychainStorage::deleteAll() {
    const QString service = m_service;
    const AsyncMutex::Guard guard = co_await indexLock().lock();
    const QStringList keys = co_await readIndex(service);
    for (const QString& key : keys)
        co_await deleteEntry(service, key);
    // Last, so that an interrupted clearing is finished by the next one.
    co_await deleteEntry(service, QString::fromLatin1(indexKey));
}

} // namespace velmarisa
