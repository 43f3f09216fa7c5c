/*
 * Lets an operator publish a new wording, switch the two kinds of confirmation on or off, and read
 * back what was decided. The handlers ask for no login and act directly on the same books that
 * serve the players, so a change shows in the next player request. Both switches share one body
 * parser, and both decision lists share one e-mail filter.
 */
#include "legal_controls.h"

#include "account_filter.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace devservice {

namespace {
// {"enabled": true | false}, or the refusal.
std::optional<bool> enabledFlag(const Call& call, Reply& refusal) {
    // A body that is not JSON, or not an object, parses to an empty object and so ends in the same
    // refusal as a missing field. The strings "true" and "false" and the numbers 0 and 1 are
    // refused too: nothing is converted.
    const QJsonValue enabled = QJsonDocument::fromJson(call.request.body()).object().value("enabled");
    if (!enabled.isBool()) {
        refusal =
            Reply::error(400, QStringLiteral("INVALID_REQUEST"), QStringLiteral("enabled must be a boolean"));
        return std::nullopt;
    }
    return enabled.toBool();
}
} // namespace

LegalControls::LegalControls(Router& router, LegalBook& legal, IdentityBook& identities,
                             AccountStore& accounts, const DevClock& clock)
    : m_legal(legal), m_identities(identities), m_accounts(accounts), m_clock(clock) {
    router.add("POST", QStringLiteral("/__dev/legal/publish"), handlerOf(this, &LegalControls::publish));
    router.add("POST", QStringLiteral("/__dev/legal/enabled"), handlerOf(this, &LegalControls::setEnabled));
    router.add("POST", QStringLiteral("/__dev/legal/identity/enabled"),
               handlerOf(this, &LegalControls::setIdentityEnabled));
    router.add("GET", QStringLiteral("/__dev/legal/decisions"), handlerOf(this, &LegalControls::decisions));
    router.add("GET", QStringLiteral("/__dev/legal/identity"),
               handlerOf(this, &LegalControls::identityDecisions));
}

// {"code", "content"?}: the next wording of the document; without content the old text with a new edition
// line.
Reply LegalControls::publish(const Call& call) {
    const QJsonObject body = QJsonDocument::fromJson(call.request.body()).object();
    const QJsonValue content = body.value("content");
    // Leaving content out is allowed, but an explicit null is not a string and gets the 400.
    if (!content.isUndefined() && !content.isString())
        return Reply::error(400, QStringLiteral("INVALID_REQUEST"),
                            QStringLiteral("content must be a string"));
    // Missing content becomes an empty string here, which nextRevision() takes as the request to
    // reuse the old text; sending "" does the same. A code that is missing or not a string also
    // becomes empty, matches no document and ends in the 404.
    const auto revision = m_legal.publish(body.value("code").toString(), content.toString(), m_clock.now());
    if (!revision)
        return Reply::error(404, QStringLiteral("LEGAL_DOCUMENT_NOT_FOUND"));
    // The id and the digest are what a player's ACCEPT must name from now on.
    return Reply::json(200, {{"code", body.value("code")},
                             {"version", revision->version},
                             {"revisionId", revision->revisionId},
                             {"digest", revision->digest}});
}

Reply LegalControls::setEnabled(const Call& call) {
    Reply refusal;
    const auto enabled = enabledFlag(call, refusal);
    if (!enabled)
        return refusal;
    m_legal.setEnabled(*enabled);
    return Reply::json(200, {{"enabled", *enabled}});
}

Reply LegalControls::setIdentityEnabled(const Call& call) {
    Reply refusal;
    const auto enabled = enabledFlag(call, refusal);
    if (!enabled)
        return refusal;
    m_identities.setEnabled(*enabled);
    return Reply::json(200, {{"enabled", *enabled}});
}

// [?email=]: the decisions on documents, oldest first.
Reply LegalControls::decisions(const Call& call) {
    Reply refusal;
    // Three outcomes: no value means the filter refused the request and filled in the reply, an
    // empty id means no filter, and an id limits the list to that account.
    const auto accountId = accountFilter(call, m_accounts, refusal);
    if (!accountId)
        return refusal;
    QJsonArray list;
    for (const LegalDecision& decision : m_legal.decisions()) {
        if (accountId->isEmpty() || decision.accountId == *accountId)
            list.append(decision.toJson());
    }
    return Reply::json(200, {{"decisions", list}});
}

// [?email=]: the decisions on showing name and city, oldest first; the e-mail names whose data they are.
Reply LegalControls::identityDecisions(const Call& call) {
    Reply refusal;
    const auto accountId = accountFilter(call, m_accounts, refusal);
    if (!accountId)
        return refusal;
    QJsonArray list;
    // The filter compares the account the data belongs to, so a decision made by a guardian is
    // found under the child's e-mail and not under the guardian's.
    for (const IdentityDecision& decision : m_identities.decisions()) {
        if (accountId->isEmpty() || decision.accountId == *accountId)
            list.append(decision.toJson());
    }
    return Reply::json(200, {{"decisions", list}});
}

} // namespace devservice
