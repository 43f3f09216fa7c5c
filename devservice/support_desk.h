#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace devservice {

struct FeedbackMessage {
    QString id;
    QString accountId;
    QString idempotencyKey;
    QString category;
    QString message;
    QDateTime receivedAt;

    [[nodiscard]] QJsonObject toJson() const;
};

struct DeletionRequest {
    QString id;
    QString accountId;
    QString idempotencyKey;
    QString status; // PENDING until support has dealt with it
    QDateTime requestedAt;

    [[nodiscard]] QJsonObject toJson() const;
};

// What players sent to support: messages and requests to delete the account, each kept once per key.
class SupportDesk {
public:
    // The earlier message or request the player sent under the key, if any.
    [[nodiscard]] const FeedbackMessage* feedback(const QString& accountId, const QString& key) const;
    [[nodiscard]] const DeletionRequest* deletion(const QString& accountId, const QString& key) const;

    const FeedbackMessage& add(FeedbackMessage message);
    const DeletionRequest& add(DeletionRequest request);

    [[nodiscard]] const QList<FeedbackMessage>& feedback() const { return m_feedback; }
    [[nodiscard]] const QList<DeletionRequest>& deletions() const { return m_deletions; }

private:
    QList<FeedbackMessage> m_feedback;  // oldest first
    QList<DeletionRequest> m_deletions; // oldest first
};

} // namespace devservice
