#pragma once

#include "network/access_token_provider.h"

#include <exception>

// A token source that hands out a fixed token, or fails with a chosen error.
class ScriptedTokenProvider final : public velmarisa::AccessTokenProvider {
public:
    QString token = QStringLiteral("token-1");
    std::exception_ptr failure;
    int calls = 0;

    QCoro::Task<QString> validAccessToken() override {
        ++calls;
        if (failure)
            std::rethrow_exception(failure);
        co_return QString(token);
    }
};
