#pragma once

#include "player_profiles.h"
#include "request_body.h"

#include <QDate>
#include <QSet>
#include <QStringList>

#include <variant>

namespace devservice {

// Players younger than this need a guardian's permission for an own photo.
inline constexpr int kAdultAge = 18;
// Nobody younger plays on an account of their own, so an earlier birth date is a typing mistake.
inline constexpr int kYoungestPlayerAge = 6;

// What an edit of the profile is checked against.
struct ProfileEditContext {
    PlayerProfile current;
    QDate today;
    // An administrator fixed the player's age league, and with it the birth date.
    bool ageLeagueLocked = false;
    QStringList catalogueAvatarKeys;
    // "upload:<id>" keys of the photos this player uploaded.
    QSet<QString> ownPhotoKeys;
};

// Full years between `birth` and `today`.
[[nodiscard]] int ageOn(const QDate& birth, const QDate& today);

// The profile after the edit in `body`, or the refusal to send. Every key is optional (only what is sent
// changes) but unknown keys and wrong types are refused; nothing changes unless the whole edit passes.
[[nodiscard]] std::variant<PlayerProfile, Reply> editedProfile(RequestBody& body,
                                                               const ProfileEditContext& context);

} // namespace devservice
