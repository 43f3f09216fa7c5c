#pragma once

#include "player_profiles.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace devservice {

// The wording the player agrees to when letting name and city be shown in tournaments.
[[nodiscard]] const QString& tournamentIdentityPolicy();
[[nodiscard]] QString tournamentIdentityPolicyDigest();
// What would be shown: {displayName, city, identityDigest}, or null while first name, last name or city
// is missing. The digest covers the three, so any edit of them asks for a new confirmation.
[[nodiscard]] QJsonValue identitySnapshot(const PlayerProfile& profile);

// One confirmation or withdrawal that the service applied.
struct IdentityDecision {
    QString accountId;   // whose name and city
    QString decidedById; // the player, or the guardian for a child
    QString requestId;
    QString identityDigest;
    QString policyDigest;
    bool accepted = false;
    QDateTime decidedAt;

    [[nodiscard]] QJsonObject toJson() const;
};

// The decisions on showing name and city; whether one is in force lives in the player's profile.
class IdentityBook {
public:
    [[nodiscard]] bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    void record(const IdentityDecision& decision) { m_decisions.append(decision); }
    [[nodiscard]] const QList<IdentityDecision>& decisions() const { return m_decisions; }
    // The decision made under this request id by this caller, if any.
    [[nodiscard]] const IdentityDecision* decision(const QString& decidedById,
                                                   const QString& requestId) const;

private:
    bool m_enabled = true;
    QList<IdentityDecision> m_decisions; // oldest first
};

} // namespace devservice
