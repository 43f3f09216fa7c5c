#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace devservice {

// One published wording of a legal document. The digest is the SHA-256 of the content in hexadecimal, so a
// player's acceptance names exactly the text that was read.
struct LegalRevision {
    QString revisionId;
    QString version; // "1.0", "1.1", ...
    QString content;
    QString digest;
    QDateTime publishedAt;
};

struct LegalDocument {
    QString code; // PRIVACY, PROCESSING, TERMS, RULES, DISSEMINATION
    QString title;
    QList<LegalRevision> revisions; // oldest first; the last one is in force

    [[nodiscard]] const LegalRevision& current() const { return revisions.constLast(); }
};

// The service's documents in their first wording, published at `publishedAt`, in the order the player
// sees them.
[[nodiscard]] QList<LegalDocument> demoLegalDocuments(const QDateTime& publishedAt);
// A new revision of `document` with the next minor version; `content` empty keeps the wording and adds a
// line about the new edition, so the digest still changes.
[[nodiscard]] LegalRevision nextRevision(const LegalDocument& document, const QString& content,
                                         const QDateTime& publishedAt);
// Lower-case hexadecimal SHA-256 of the text in UTF-8.
[[nodiscard]] QString sha256Hex(const QString& text);

} // namespace devservice
