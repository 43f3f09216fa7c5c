/*
 * Keeps feedback and deletion requests in two in-memory lists, appended in order of arrival and
 * searched from the front by account and key. Adding does not look for an earlier entry, so a
 * caller has to search first for a key to stay unique.
 */
#include "support_desk.h"

#include "tournament_wire.h"

#include <QUuid>

namespace devservice {

namespace {
// The key counts only together with the account, so two players may use the same one without
// seeing each other's entries.
template <class Entry>
const Entry* byKey(const QList<Entry>& entries, const QString& accountId, const QString& key) {
    for (const Entry& entry : entries) {
        if (entry.accountId == accountId && entry.idempotencyKey == key)
            return &entry;
    }
    return nullptr;
}

QString newId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}
} // namespace

QJsonObject FeedbackMessage::toJson() const {
    return {{"id", id},
            {"accountId", accountId},
            {"idempotencyKey", idempotencyKey},
            {"category", category},
            {"message", message},
            {"receivedAt", wireTime(receivedAt)}};
}

QJsonObject DeletionRequest::toJson() const {
    return {{"id", id},
            {"accountId", accountId},
            {"idempotencyKey", idempotencyKey},
            {"status", status},
            {"requestedAt", wireTime(requestedAt)}};
}

const FeedbackMessage* SupportDesk::feedback(const QString& accountId, const QString& key) const {
    return byKey(m_feedback, accountId, key);
}

const DeletionRequest* SupportDesk::deletion(const QString& accountId, const QString& key) const {
    return byKey(m_deletions, accountId, key);
}

// Replaces any id the caller set. The returned reference points into the list, so use it before
// the next add, which may move the entries.
const FeedbackMessage& SupportDesk::add(FeedbackMessage message) {
    message.id = newId();
    m_feedback.append(std::move(message));
    return m_feedback.constLast();
}

const DeletionRequest& SupportDesk::add(DeletionRequest request) {
    request.id = newId();
    m_deletions.append(std::move(request));
    return m_deletions.constLast();
}

} // namespace devservice
