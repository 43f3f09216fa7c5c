#pragma once

#include "account_store.h"
#include "client_gate.h"
#include "dev_clock.h"
#include "dev_router.h"
#include "family_store.h"
#include "legal_book.h"
#include "player_profiles.h"
#include "rating_world.h"
#include "tournament_identity.h"

namespace devservice {

// The player's legal confirmations: the documents with their revisions and the player's decisions on each,
// and the one-time confirmation that name and city may be shown in tournaments, also given by a guardian
// for a child.
class LegalRoutes {
public:
    // Decisions a player may send within the window before the service asks to wait.
    static constexpr int kDecisionLimit = 30;
    static constexpr qint64 kDecisionWindowSeconds = qint64{15} * 60;

    struct Stores {
        LegalBook& legal;
        IdentityBook& identities;
        const FamilyStore& families;
        AccountStore& accounts;
        PlayerProfileStore& profiles;
        const RatingWorld& ratings;
    };

    LegalRoutes(Router& router, ClientGate& gate, Stores stores, const DevClock& clock);

private:
    Reply documents(const Call& call);
    Reply decide(const Call& call);
    Reply ownIdentity(const Call& call);
    Reply childIdentity(const Call& call);
    Reply decideOwnIdentity(const Call& call);
    Reply decideChildIdentity(const Call& call);

    [[nodiscard]] QJsonObject documentRecord(const QString& accountId, const LegalDocument& document) const;
    // The child the caller looks after, by the id in the path; null for anyone else.
    [[nodiscard]] const Account* childOf(const Caller& caller, const QString& childId);
    // A child deciding alone: the guardian decides instead.
    [[nodiscard]] bool needsGuardian(const Account& subject) const;
    [[nodiscard]] QJsonObject identityRecord(const Account& subject, bool decidingForSelf) const;
    Reply decideIdentity(const Call& call, const Account& caller, const Account& subject,
                         bool decidingForSelf);

    ClientGate& m_gate;
    Stores m_stores;
    const DevClock& m_clock;
};

} // namespace devservice
