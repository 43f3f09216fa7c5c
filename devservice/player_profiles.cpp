#include "player_profiles.h"

#include "demo_accounts.h"

namespace devservice {

void PlayerProfileStore::seedDemo(AccountStore& accounts) {
    const auto seed = [&](const char* email, PlayerProfile profile) {
        if (const Account* account = accounts.byEmail(QString::fromLatin1(email)))
            m_profiles.insert(account->id, std::move(profile));
    };
    // The demo player may enter most tournaments; she has no subscription and has not yet confirmed her
    // name and city for tournaments, so those two actions show up in the catalogue too.
    seed(demo::kPlayerEmail,
         {QStringLiteral("Алина"), QStringLiteral("Соколова"), QStringLiteral("Казань"), QDate(2001, 4, 12),
          QStringLiteral("young_adult"), QStringLiteral("avatar-bright-girl"), false, false});
    seed(demo::kHighContrastEmail,
         {QStringLiteral("Марк"), QStringLiteral("Орлов"), QStringLiteral("Самара"), QDate(1994, 9, 3),
          QStringLiteral("higher"), QStringLiteral("avatar-professor"), true, true});
    seed(demo::kShortSessionEmail,
         {QStringLiteral("Игорь"), QStringLiteral("Волков"), QStringLiteral("Пермь"), QDate(2004, 1, 20),
          QStringLiteral("student"), QStringLiteral("avatar-gamer"), false, true});
    // Signed up through Google and never finished the profile: every tournament asks to complete it.
    seed(demo::kGoogleEmail, {QStringLiteral("Вера"), QStringLiteral("Николаева"), QString(), QDate(),
                              QStringLiteral("student"), QStringLiteral("avatar-wise-books"), false, false});
}

} // namespace devservice
