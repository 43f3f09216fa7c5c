/*
 * Keeps an in-memory copy of the stored favourite ids in step with the storage. reloadNow() and
 * toggleNow() await the store, pass the new list through setIds() and let a StorageError reach
 * their caller. reload() and toggle() start them detached and swallow that error.
 */
#include "k4_favorites.h"

#include "async/detached.h"

#include <QHash>
#include <QPointer>

namespace velmarisa {

K4Favorites::K4Favorites(std::shared_ptr<SecureStorage> storage, QObject* parent)
    : QObject(parent), m_store(std::move(storage)) {}

std::shared_ptr<K4Favorites> K4Favorites::shared(const std::shared_ptr<SecureStorage>& storage) {
    // Keyed by the storage the marks live in; an entry whose marks are gone is made anew.
    static QHash<const SecureStorage*, std::weak_ptr<K4Favorites>> instances;
    // The map holds weak pointers, so the last holder still destroys the marks. Live marks own
    // their storage through m_store, so its address cannot pass to another storage while the entry
    // can still be locked.
    if (std::shared_ptr<K4Favorites> existing = instances.value(storage.get()).lock())
        return existing;
    auto favorites = std::make_shared<K4Favorites>(storage);
    instances.insert(storage.get(), favorites);
    return favorites;
}

void K4Favorites::setIds(QStringList ids) {
    if (ids == m_ids)
        return;
    m_ids = std::move(ids);
    Q_EMIT idsChanged();
}

QCoro::Task<> K4Favorites::reloadNow() {
    QPointer self(this);
    QStringList ids = co_await m_store.load();
    if (!self)
        co_return;
    setIds(std::move(ids));
}

QCoro::Task<bool> K4Favorites::toggleNow(QString tournamentId) {
    QPointer self(this);
    const bool favorite = co_await m_store.toggle(tournamentId);
    if (!self)
        co_return favorite;
    // The known list is patched, not read again. Removing the id before appending keeps it single
    // even if m_ids already held it.
    QStringList ids = m_ids;
    ids.removeAll(tournamentId);
    if (favorite)
        ids.append(tournamentId);
    // The ids change before toggled is emitted, so its listeners already see the new list.
    setIds(std::move(ids));
    Q_EMIT toggled(tournamentId, favorite);
    co_return favorite;
}

void K4Favorites::reload() {
    detached([](QPointer<K4Favorites> self) -> QCoro::Task<> {
        try {
            if (self)
                co_await self->reloadNow();
        } catch (const StorageError&) {
            // The marks stay as they were.
        }
    }(this));
}

void K4Favorites::toggle(const QString& tournamentId) {
    // The pointer and the id are parameters, not captures: parameters are copied into the
    // coroutine, while captures would die with the temporary lambda.
    detached([](QPointer<K4Favorites> self, QString id) -> QCoro::Task<> {
        try {
            if (self)
                co_await self->toggleNow(id);
        } catch (const StorageError&) {
            // The mark stays as it was.
        }
    }(this, tournamentId));
}

} // namespace velmarisa
