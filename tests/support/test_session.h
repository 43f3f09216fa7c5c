#pragma once

#include "session/session_context.h"
#include "storage/memory_storage.h"
#include "test_config.h"

#include <memory>

// The session a screen model under test is given: the local service on `port`, this token source, and
// in-memory storage unless another is named.
inline std::unique_ptr<velmarisa::SessionContext> testSession(
    quint16 port, velmarisa::AccessTokenProvider& tokens,
    std::shared_ptr<velmarisa::SecureStorage> storage = std::make_shared<velmarisa::MemoryStorage>()) {
    return std::make_unique<velmarisa::SessionContext>(localConfig(port), testHttp(), tokens,
                                                       std::move(storage));
}
