#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>
#include <stdexcept>

namespace velmarisa {

// The operating system's secure storage refused or failed an operation (locked, absent, denied).
class StorageError : public std::runtime_error {
public:
    explicit StorageError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The client's one secure key-value container (session, favourites, practice and guest records). Platform
// stores cannot list their entries, so the only bulk operation is deleting everything the client wrote.
class SecureStorage {
public:
    virtual ~SecureStorage() = default;

    // The text stored under the key, or none when there is no such entry. StorageError otherwise.
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    [[nodiscard]] virtual QCoro::Task<> write(QString key, QString value) = 0;
    // Removes every entry of the client.
    [[nodiscard]] virtual QCoro::Task<> deleteAll() = 0;
};

} // namespace velmarisa
