/*
 * Reads and rewrites the whole favourites list under one storage key: toggle() gets the list from
 * load(), changes it and writes it back joined.
 */
#include "k4_favorite_store.h"

namespace velmarisa {

namespace {
const QChar kSeparator = QLatin1Char('|');
}

QCoro::Task<QStringList> K4FavoriteStore::load() {
    // The local copy keeps the storage alive across the wait, even if the store is destroyed
    // meanwhile.
    const std::shared_ptr<SecureStorage> storage = m_storage;
    const std::optional<QString> stored = co_await storage->read(QString::fromLatin1(storageKey));
    QStringList ids;
    if (!stored)
        co_return ids;
    // "a||b|a" gives a, b: empty pieces are skipped and a repeated id keeps its first place.
    for (const QString& id : stored->split(kSeparator, Qt::SkipEmptyParts)) {
        if (!ids.contains(id))
            ids.append(id);
    }
    co_return ids;
}

QCoro::Task<bool> K4FavoriteStore::toggle(QString tournamentId) {
    if (tournamentId.isEmpty() || tournamentId.contains(kSeparator))
        co_return false;
    const std::shared_ptr<SecureStorage> storage = m_storage;
    QStringList ids = co_await load();
    // removeOne() returns false when the id was absent, which is the case where it has to be
    // added.
    const bool nowFavorite = !ids.removeOne(tournamentId);
    if (nowFavorite)
        ids.append(tournamentId);
    co_await storage->write(QString::fromLatin1(storageKey), ids.join(kSeparator));
    co_return nowFavorite;
}

} // namespace velmarisa
