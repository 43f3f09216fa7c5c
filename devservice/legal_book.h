#pragma once

#include "legal_documents.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace devservice {

// What a player accepted of one document: the revision and the digest of its text.
struct LegalGrant {
    QString revisionId;
    QString digest;

    friend bool operator==(const LegalGrant&, const LegalGrant&) = default;
};

// One decision the service applied, kept for the record.
struct LegalDecision {
    QString accountId;
    QString requestId;
    QString code;
    QString revisionId;
    QString digest;
    QString action; // ACCEPT or WITHDRAW
    QDateTime decidedAt;

    [[nodiscard]] QJsonObject toJson() const;
};

// The legal documents with their revisions, each player's grants and every decision applied.
class LegalBook {
public:
    explicit LegalBook(const QDateTime& now) : m_documents(demoLegalDocuments(now)) {}

    // Off: players can read the documents but decide nothing.
    [[nodiscard]] bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    [[nodiscard]] const QList<LegalDocument>& documents() const { return m_documents; }
    [[nodiscard]] const LegalDocument* document(const QString& code) const;
    // Publishes the next revision of the document; players who accepted an earlier one hold it as their
    // previous grant until they accept again. None for an unknown code.
    std::optional<LegalRevision> publish(const QString& code, const QString& content, const QDateTime& now);

    [[nodiscard]] std::optional<LegalGrant> grant(const QString& accountId, const QString& code) const;
    // Records the decision and moves the player's grant: ACCEPT grants the decision's revision,
    // WITHDRAW takes the grant away.
    void apply(const LegalDecision& decision);
    [[nodiscard]] const QList<LegalDecision>& decisions() const { return m_decisions; }
    // The applied decision made under this request id by this player, if any.
    [[nodiscard]] const LegalDecision* decision(const QString& accountId, const QString& requestId) const;

    // Counts one more decision attempt of the player at `now`; false when the player already made
    // `limit` attempts within the window before it.
    bool admitAttempt(const QString& accountId, const QDateTime& now, int limit, qint64 windowSeconds);

private:
    QList<LegalDocument> m_documents;
    bool m_enabled = true;
    QHash<QString, QHash<QString, LegalGrant>> m_grants; // by account, then by code
    QList<LegalDecision> m_decisions;                    // oldest first
    QHash<QString, QList<QDateTime>> m_attempts;         // by account, oldest first
};

} // namespace devservice
