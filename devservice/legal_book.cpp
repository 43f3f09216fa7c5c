/*
 * Keeps the legal documents, the players' grants and the decision log in memory. A decision goes
 * to the end of the log and updates the grants in the same call, so the two stay in step. The book
 * does not judge a decision: callers check the revision, the digest and the request id before they
 * apply it.
 */
#include "legal_book.h"

#include "tournament_wire.h"

namespace devservice {

QJsonObject LegalDecision::toJson() const {
    return {{"accountId", accountId},          {"requestId", requestId}, {"code", code},
            {"revisionId", revisionId},        {"digest", digest},       {"action", action},
            {"decidedAt", wireTime(decidedAt)}};
}

const LegalDocument* LegalBook::document(const QString& code) const {
    for (const LegalDocument& document : m_documents) {
        if (document.code == code)
            return &document;
    }
    return nullptr;
}

// Returns a copy of the revision just added, which is now the one in force.
std::optional<LegalRevision> LegalBook::publish(const QString& code, const QString& content,
                                                const QDateTime& now) {
    for (LegalDocument& document : m_documents) {
        if (document.code == code) {
            document.revisions.append(nextRevision(document, content, now));
            return document.current();
        }
    }
    return std::nullopt;
}

std::optional<LegalGrant> LegalBook::grant(const QString& accountId, const QString& code) const {
    // value() gives an empty hash for an unknown account, so asking about a grant never creates an
    // entry.
    const QHash<QString, LegalGrant> grants = m_grants.value(accountId);
    const auto found = grants.constFind(code);
    if (found == grants.constEnd())
        return std::nullopt;
    return *found;
}

void LegalBook::apply(const LegalDecision& decision) {
    m_decisions.append(decision);
    if (decision.action == QLatin1String("ACCEPT"))
        m_grants[decision.accountId].insert(decision.code, {decision.revisionId, decision.digest});
    else
        m_grants[decision.accountId].remove(decision.code);
}

// Request ids count per account, so two players may use the same one. Use the returned pointer
// before the next apply(), which can move the list's elements.
const LegalDecision* LegalBook::decision(const QString& accountId, const QString& requestId) const {
    for (const LegalDecision& decision : m_decisions) {
        if (decision.accountId == accountId && decision.requestId == requestId)
            return &decision;
    }
    return nullptr;
}

bool LegalBook::admitAttempt(const QString& accountId, const QDateTime& now, int limit,
                             qint64 windowSeconds) {
    QList<QDateTime>& attempts = m_attempts[accountId];
    const QDateTime windowStart = now.addSecs(-windowSeconds);
    // With a window of 60 seconds and now at second 100, an attempt at second 40 is dropped and
    // one at second 41 still counts.
    attempts.removeIf([&](const QDateTime& at) { return at <= windowStart; });
    // A refused attempt is not stored, so trying again while blocked does not lengthen the wait.
    if (attempts.size() >= limit)
        return false;
    attempts.append(now);
    return true;
}

} // namespace devservice
