#pragma once

#include "storage/secure_storage.h"

#include <QMap>

namespace velmarisa {

// Secure storage held in memory, for tests and for runs that must leave nothing behind.
class MemoryStorage final : public SecureStorage {
public:
    [[nodiscard]] QCoro::Task<std::optional<QString>> read(QString key) override;
    [[nodiscard]] QCoro::Task<> write(QString key, QString value) override;
    [[nodiscard]] QCoro::Task<> deleteAll() override;

    [[nodiscard]] const QMap<QString, QString>& entries() const { return m_entries; }

private:
    QMap<QString, QString> m_entries;
};

} // namespace velmarisa
