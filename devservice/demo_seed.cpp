/*
 * Fills the stores with the demo world. Accounts come first, because family links find them by
 * e-mail and the tournaments are given the account store. Ages in the data count back from `now`,
 * so the world looks equally old whenever it is seeded.
 */
#include "demo_seed.h"

#include "secrets.h"

namespace devservice {

void seedDemoWorld(const DemoWorld& world, const QDateTime& now, DemoStores stores) {
    for (const DemoAccount& demo : world.accounts) {
        Account& account =
            stores.accounts.add(demo.email, demo.password, now.addSecs(-demo.createdAgoSeconds));
        // Demo accounts have proved their addresses long ago.
        account.emailVerified = true;
        account.displayName = demo.displayName;
        account.status = demo.status;
        // Merged key by key, so settings the entry does not name stay as they were.
        for (auto it = demo.settings.begin(); it != demo.settings.end(); ++it)
            account.settings.insert(it.key(), it.value());
        account.sessionLifetimeSeconds = demo.sessionLifetimeSeconds;
        account.providers = demo.providers;
        // Without a profile in the data, the profile store is left alone here.
        if (demo.profile)
            stores.profiles.of(account.id) = *demo.profile;
        for (const DemoDevice& device : demo.otherDevices)
            stores.sessions.seedForeign(account.id, {randomToken(18), device.platform, device.appVersion},
                                        device.label, now.addSecs(-device.signedInAgoSeconds),
                                        now.addSecs(-device.lastUsedAgoSeconds));
    }
    for (const DemoFamilyLink& demo : world.families) {
        // Both addresses must belong to seeded accounts, as the lookups are used without a null
        // test.
        const QString childId = stores.accounts.byEmail(demo.childEmail)->id;
        stores.families.link(stores.accounts.byEmail(demo.guardianEmail)->id, childId).permission = {
            demo.participationAllowed, demo.publicPhotoAllowed};
        // Runs after each link's permission is set, so a child with two guardians is updated
        // twice.
        stores.families.applyTo(childId, stores.profiles.of(childId));
    }
    for (const QString& email : world.parentalConsentRequired)
        stores.accounts.requireParentalConsent(email);
    stores.providers.setGoogleIdentity(world.googleIdentity);
    stores.tournaments.seedDemo(world.tournaments, now, stores.accounts);
}

} // namespace devservice
