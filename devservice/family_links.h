#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace devservice {

// Which accounts a guardian looks after, by account id.
class FamilyLinks {
public:
    void link(const QString& guardianId, const QString& childId) { m_children[guardianId].insert(childId); }
    [[nodiscard]] bool isGuardianOf(const QString& guardianId, const QString& childId) const {
        return m_children.value(guardianId).contains(childId);
    }

private:
    QHash<QString, QSet<QString>> m_children;
};

} // namespace devservice
