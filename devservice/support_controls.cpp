#include "support_controls.h"

#include "account_filter.h"

#include <QJsonArray>

namespace devservice {

namespace {
// The entries of the account that ?email= names, or of everyone without it; oldest first.
template <class Entry>
Reply listOf(const Call& call, AccountStore& accounts, const QList<Entry>& entries, const char* key) {
    Reply refusal;
    const std::optional<QString> accountId = accountFilter(call, accounts, refusal);
    if (!accountId)
        return refusal;
    QJsonArray list;
    for (const Entry& entry : entries) {
        if (accountId->isEmpty() || entry.accountId == *accountId)
            list.append(entry.toJson());
    }
    return Reply::json(200, {{QLatin1String(key), list}});
}
} // namespace

SupportControls::SupportControls(Router& router, const SupportDesk& desk, AccountStore& accounts)
    : m_desk(desk), m_accounts(accounts) {
    router.add("GET", QStringLiteral("/__dev/feedback"), handlerOf(this, &SupportControls::feedback));
    router.add("GET", QStringLiteral("/__dev/account-deletion-requests"),
               handlerOf(this, &SupportControls::deletions));
}

// [?email=]: messages to support.
Reply SupportControls::feedback(const Call& call) {
    return listOf(call, m_accounts, m_desk.feedback(), "feedback");
}

// [?email=]: requests to delete an account.
Reply SupportControls::deletions(const Call& call) {
    return listOf(call, m_accounts, m_desk.deletions(), "requests");
}

} // namespace devservice
