/*
 * Resolves the optional email query to an account id by testing its presence before its value, so
 * an empty address is refused instead of selecting every account.
 */
#include "account_filter.h"

namespace devservice {

std::optional<QString> accountFilter(const Call& call, AccountStore& accounts, Reply& refusal) {
    if (!call.hasQuery(QStringLiteral("email")))
        return QString();
    const Account* account = accounts.byEmail(call.query(QStringLiteral("email")));
    if (!account) {
        refusal = Reply::error(404, QStringLiteral("ACCOUNT_NOT_FOUND"));
        return std::nullopt;
    }
    return account->id;
}

} // namespace devservice
