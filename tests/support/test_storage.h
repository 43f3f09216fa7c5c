#pragma once

#include "storage/memory_storage.h"

// Secure storage whose every operation fails, as the platform store does when it is missing or locked.
class FailingStorage final : public velmarisa::SecureStorage {
public:
    QCoro::Task<std::optional<QString>> read(QString) override {
        throw velmarisa::StorageError(QStringLiteral("no secure storage"));
        co_return std::nullopt;
    }
    QCoro::Task<> write(QString, QString) override {
        throw velmarisa::StorageError(QStringLiteral("no secure storage"));
        co_return;
    }
    QCoro::Task<> deleteAll() override {
        throw velmarisa::StorageError(QStringLiteral("no secure storage"));
        co_return;
    }
};
