#pragma once

#include <QString>

#include <QCoro/QCoroTask>

namespace velmarisa {

// A source of access tokens for authenticated requests and the realtime connection: the signed-in
// player's session, or a guest session. Ask it immediately before each use; never keep the token.
class AccessTokenProvider {
public:
    virtual ~AccessTokenProvider() = default;
    // A token valid for at least a short while, refreshed first when needed; fails when none can be had.
    [[nodiscard]] virtual QCoro::Task<QString> validAccessToken() = 0;
};

} // namespace velmarisa
