#pragma once

#include "auth_tokens.h"
#include "storage/secure_storage.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace velmarisa {

// The signed-in session between runs, the installation identifier and the refresh request id, kept in
// the client's secure storage. Holds nothing in memory: every call goes to the storage.
class SecureSessionStore {
public:
    static constexpr char sessionKey[] = "a2_session_v2";
    // The older layout, still written beside the record and read only when the record is missing.
    static constexpr char accessKey[] = "a2_access";
    static constexpr char refreshKey[] = "a2_refresh";
    static constexpr char expiryKey[] = "a2_expiry";
    static constexpr char installIdKey[] = "a2_install_id";
    static constexpr char refreshRetryKey[] = "a2_refresh_retry";

    explicit SecureSessionStore(std::shared_ptr<SecureStorage> storage) : m_storage(std::move(storage)) {}

    // The stored session or none. A record that cannot be parsed wipes the whole storage and reads as none;
    // storage errors and records of the wrong shape propagate.
    [[nodiscard]] QCoro::Task<std::optional<AuthTokens>> read();
    [[nodiscard]] QCoro::Task<> write(AuthTokens tokens);
    // 48 lower-case hexadecimal digits, made once per installation (until the storage is cleared).
    [[nodiscard]] QCoro::Task<QString> installId();
    // The same request id for every attempt to refresh the same token, so that the service can recognise a
    // repeated refresh; a new one for a new token. FormatError when the kept record is not JSON.
    [[nodiscard]] QCoro::Task<QString> refreshRequestId(QString refreshToken);

    // The container the store writes into; clearing a session clears all of it.
    [[nodiscard]] const std::shared_ptr<SecureStorage>& storage() const { return m_storage; }

private:
    std::shared_ptr<SecureStorage> m_storage;
};

} // namespace velmarisa
