/*
 * Keeps guardian and child pairs as entries of one flat list, so lookups scan it and its order is
 * the order of linking. Permissions sit on the link itself, so removing a link removes that
 * guardian's consent with it, and a child's rights are worked out afresh from the links that
 * remain.
 */
#include "family_store.h"

#include <algorithm>

namespace devservice {

// The reference points into the list, so it must not be kept across a later link or unlink, which
// may move the entries.
FamilyLink& FamilyStore::link(const QString& guardianId, const QString& childId) {
    if (FamilyLink* existing = find(guardianId, childId))
        return *existing;
    m_links.append({guardianId, childId});
    return m_links.last();
}

bool FamilyStore::unlink(const QString& guardianId, const QString& childId) {
    return m_links.removeIf([&](const FamilyLink& link) {
        return link.guardianId == guardianId && link.childId == childId;
    }) > 0;
}

bool FamilyStore::isGuardianOf(const QString& guardianId, const QString& childId) const {
    return std::any_of(m_links.cbegin(), m_links.cend(), [&](const FamilyLink& link) {
        return link.guardianId == guardianId && link.childId == childId;
    });
}

FamilyLink* FamilyStore::find(const QString& guardianId, const QString& childId) {
    const auto it = std::find_if(m_links.begin(), m_links.end(), [&](const FamilyLink& link) {
        return link.guardianId == guardianId && link.childId == childId;
    });
    return it == m_links.end() ? nullptr : &*it;
}

QStringList FamilyStore::childrenOf(const QString& guardianId) const {
    QStringList children;
    for (const FamilyLink& link : m_links) {
        if (link.guardianId == guardianId)
            children.append(link.childId);
    }
    return children;
}

bool FamilyStore::participationAllowed(const QString& childId) const {
    // A child without links gets false, and one allowing guardian outweighs any number who do not.
    return std::any_of(m_links.cbegin(), m_links.cend(), [&](const FamilyLink& link) {
        return link.childId == childId && link.permission.participationAllowed;
    });
}

bool FamilyStore::publicPhotoAllowed(const QString& childId) const {
    return std::any_of(m_links.cbegin(), m_links.cend(), [&](const FamilyLink& link) {
        return link.childId == childId && link.permission.publicPhotoAllowed;
    });
}

std::optional<QString> FamilyStore::appliedRequest(const QString& guardianId,
                                                   const QString& requestId) const {
    // No entry means the command has not been remembered for this guardian.
    const auto it = m_requests.constFind(guardianId + u'/' + requestId);
    return it == m_requests.cend() ? std::nullopt : std::optional(*it);
}

} // namespace devservice
