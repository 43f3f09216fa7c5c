#pragma once

#include "player_profiles.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace devservice {

// One guardian's own decision for one child. Each guardian decides alone; a child may take part while any
// guardian's permission is in force.
struct GuardianPermission {
    bool participationAllowed = false;
    bool publicPhotoAllowed = false;
};

// A guardian looking after a child. `version` counts the changes of the link, so a permission granted
// against an older state of it is refused.
struct FamilyLink {
    QString guardianId;
    QString childId;
    int version = 1;
    GuardianPermission permission;
};

// The families: who looks after whom, each guardian's permission, and the children's records that only a
// guardian edits (their revision and the commands already applied).
class FamilyStore {
public:
    // Links the two accounts; a link that exists stays as it is.
    FamilyLink& link(const QString& guardianId, const QString& childId);
    // False when there was no such link.
    bool unlink(const QString& guardianId, const QString& childId);
    [[nodiscard]] bool isGuardianOf(const QString& guardianId, const QString& childId) const;
    [[nodiscard]] FamilyLink* find(const QString& guardianId, const QString& childId);
    // The guardian's children in the order they were linked.
    [[nodiscard]] QStringList childrenOf(const QString& guardianId) const;
    // Whether any guardian of the child allows it to take part, or to show its own photo.
    [[nodiscard]] bool participationAllowed(const QString& childId) const;
    [[nodiscard]] bool publicPhotoAllowed(const QString& childId) const;
    // The child's profile takes over what the guardians allow: it decides the enrolments and the photo.
    void applyTo(const QString& childId, PlayerProfile& profile) const {
        profile.guardianParticipationAllowed = participationAllowed(childId);
        profile.guardianPhotoAllowed = publicPhotoAllowed(childId);
    }

    // The revision of a child's record; every edit by a guardian moves it on.
    [[nodiscard]] int revisionOf(const QString& childId) const { return m_revisions.value(childId, 1); }
    void touch(const QString& childId) { m_revisions[childId] = revisionOf(childId) + 1; }

    // The child that a guardian's command with this request id was applied to: a repeated command (its
    // answer lost) is answered again instead of being applied twice.
    [[nodiscard]] std::optional<QString> appliedRequest(const QString& guardianId,
                                                        const QString& requestId) const;
    void rememberRequest(const QString& guardianId, const QString& requestId, const QString& childId) {
        m_requests.insert(guardianId + u'/' + requestId, childId);
    }

private:
    QList<FamilyLink> m_links;
    QHash<QString, int> m_revisions;
    QHash<QString, QString> m_requests;
};

} // namespace devservice
