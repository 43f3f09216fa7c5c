#pragma once

// The demo accounts by the names the tests, the tools and the README use. The accounts themselves, with
// their names, profiles and devices, are seeded from data/accounts.json; these must match it.
namespace devservice::demo {

// Every demo account that has a password uses this one.
inline constexpr char kPassword[] = "Velmarisa-2026!";

// Ordinary player with sessions on two other devices.
inline constexpr char kPlayerEmail[] = "demo@velmarisa.example";
// Player whose profile settings ask for high contrast.
inline constexpr char kHighContrastEmail[] = "contrast@velmarisa.example";
// Sign-in is refused with ACCOUNT_SUSPENDED.
inline constexpr char kSuspendedEmail[] = "suspended@velmarisa.example";
// Sign-in and refresh are refused with ACCOUNT_DISABLED.
inline constexpr char kDisabledEmail[] = "disabled@velmarisa.example";
// Sessions last one minute, so the session-ended page appears soon after signing in.
inline constexpr char kShortSessionEmail[] = "expiring@velmarisa.example";
// No password: signs in through the Google stand-in, which chooses this identity unless told otherwise.
inline constexpr char kGoogleEmail[] = "google@velmarisa.example";
// Registering this address is answered with parental_consent_required.
inline constexpr char kChildEmail[] = "child@velmarisa.example";

// Guardian of two children: kDaughterEmail, whom she allowed to take part, and kSonEmail, not yet allowed.
inline constexpr char kGuardianEmail[] = "parent@velmarisa.example";
// Second guardian of kDaughterEmail only, without a permission of his own.
inline constexpr char kSecondGuardianEmail[] = "father@velmarisa.example";
inline constexpr char kDaughterEmail[] = "masha@velmarisa.example";
inline constexpr char kSonEmail[] = "tim@velmarisa.example";

inline constexpr long long kShortSessionSeconds = 60;

} // namespace devservice::demo
