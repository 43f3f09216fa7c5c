#pragma once

#include "account_store.h"
#include "client_gate.h"
#include "code_challenges.h"
#include "dev_clock.h"
#include "dev_router.h"
#include "family_store.h"
#include "mailbox.h"
#include "player_profiles.h"
#include "rating_world.h"

#include <optional>

namespace devservice {

// The family endpoints: a guardian's children, separate child accounts made by the guardian, the child's
// record and e-mail confirmation, its tournament history, the unlinking, and each guardian's own permission
// for the child to take part in tournaments and to show its own photo.
class FamilyRoutes {
public:
    struct Stores {
        AccountStore& accounts;
        PlayerProfileStore& profiles;
        FamilyStore& families;
        CodeChallengeStore& codes;
        Mailbox& mailbox;
        const RatingWorld& ratings;
    };

    FamilyRoutes(Router& router, ClientGate& gate, Stores stores, const DevClock& clock);

    // The version of the permission text a guardian confirms.
    static constexpr char kPolicyVersion[] = "family-participation-2026-1";
    [[nodiscard]] static QString policyText();

private:
    Reply children(const Call& call);
    Reply createChild(const Call& call);
    Reply overview(const Call& call);
    Reply updateChild(const Call& call);
    Reply startContact(const Call& call);
    Reply confirmContact(const Call& call);
    Reply history(const Call& call);
    Reply unlink(const Call& call);
    Reply permission(const Call& call);
    Reply changePermission(const Call& call);

    // Why the caller may not act as a guardian (create children, grant permissions); none when it may.
    [[nodiscard]] std::optional<QString> guardianRefusal(const Account& caller) const;
    // The caller's child named by the first path segment; null with `refusal` set for anyone else.
    Account* childOf(const Caller& caller, const QString& childId, Reply& refusal);
    [[nodiscard]] QJsonObject overviewOf(const Account& child) const;
    [[nodiscard]] QJsonObject permissionOf(const Account& guardian, const Account& child,
                                           const FamilyLink& link);

    ClientGate& m_gate;
    Stores m_stores;
    const DevClock& m_clock;
};

} // namespace devservice
