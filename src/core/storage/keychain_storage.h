#pragma once

#include "storage/secure_storage.h"

#include <QStringList>

namespace velmarisa {

// Secure storage on the platform's credential store through QtKeychain: Windows Credential Manager,
// Secret Service on Linux, Keychain on macOS. All entries live under one service name.
//
// The stores cannot enumerate entries, so the keys written are listed in an index entry of their own.
// A key is listed before it is written and the index is removed after every listed key, so an
// interruption at any point leaves no entry that a later deleteAll() would not find.
class KeychainStorage final : public SecureStorage {
public:
    static constexpr char defaultService[] = "Velmarisa";
    static constexpr char indexKey[] = "velmarisa.storage_index.v1";

    explicit KeychainStorage(QString service = QString::fromLatin1(defaultService));

    [[nodiscard]] QCoro::Task<std::optional<QString>> read(QString key) override;
    [[nodiscard]] QCoro::Task<> write(QString key, QString value) override;
    [[nodiscard]] QCoro::Task<> deleteAll() override;

    [[nodiscard]] const QString& service() const { return m_service; }

private:
    QString m_service;
};

} // namespace velmarisa
