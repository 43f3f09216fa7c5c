#pragma once

#include "storage/secure_storage.h"

#include <QStringList>

#include <memory>

namespace velmarisa {

// The favourite tournaments, kept in the client's secure storage as ids joined with "|" in the order they
// were first added. No cache: every call reads the storage, and clearing the storage at sign-out clears
// the favourites with it. Two toggles in flight at once may lose one change (read-modify-write).
class K4FavoriteStore {
public:
    static constexpr char storageKey[] = "velmarisa.favorite-tournaments.v1";

    explicit K4FavoriteStore(std::shared_ptr<SecureStorage> storage) : m_storage(std::move(storage)) {}

    // The favourite ids, each once, in the order of adding. StorageError when the storage fails.
    [[nodiscard]] QCoro::Task<QStringList> load();
    // Adds the id when it was absent, removes it when present, and tells whether it is now a favourite.
    // An id that the stored form cannot hold (empty, or containing "|") is never a favourite and leaves the
    // storage untouched.
    [[nodiscard]] QCoro::Task<bool> toggle(QString tournamentId);

private:
    std::shared_ptr<SecureStorage> m_storage;
};

} // namespace velmarisa
