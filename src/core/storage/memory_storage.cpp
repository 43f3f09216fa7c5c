/*
 * Keeps entries in a map and completes every operation without suspending, so a finished write is
 * what the next read of that key finds.
 */
#include "memory_storage.h"

namespace velmarisa {

QCoro::Task<std::optional<QString>> MemoryStorage::read(QString key) {
    const auto found = m_entries.constFind(key);
    co_return found == m_entries.cend() ? std::nullopt : std::optional<QString>(*found);
}

QCoro::Task<> MemoryStorage::write(QString key, QString value) {
    m_entries.insert(key, value);
    co_return;
}

QCoro::Task<> MemoryStorage::deleteAll() {
    m_entries.clear();
    co_return;
}

} // namespace velmarisa
