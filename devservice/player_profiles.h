#pragma once

#include <QDate>
#include <QHash>
#include <QString>

namespace devservice {

// What the service knows of a player beyond sign-in: the fields that decide who may enter a tournament.
struct PlayerProfile {
    QString firstName;
    QString lastName;
    QString city;
    QDate dateOfBirth; // invalid: not given
    // The age league the player belongs to ("young_adult", ...).
    QString leagueCode;
    QString avatarKey;
    // What other players may see beside the name and the avatar.
    bool showLeague = true;
    bool showLevel = true;
    bool showBadges = true;
    // A guardian allowed an own photo for this under-age player; ready-made avatars need no permission.
    bool guardianPhotoAllowed = false;
    // Some guardian's permission to take part in tournaments is in force for this under-age player.
    bool guardianParticipationAllowed = false;
    bool subscription = false;
    // The player agreed that name and city may be shown in tournaments that require it; an edit of either
    // undoes the agreement.
    bool tournamentIdentityConfirmed = false;

    // Name, surname, city and date of birth are what a tournament needs.
    [[nodiscard]] bool complete() const {
        return !firstName.isEmpty() && !lastName.isEmpty() && !city.isEmpty() && dateOfBirth.isValid();
    }
};

// Profiles by account id; an account without one has an empty profile.
class PlayerProfileStore {
public:
    [[nodiscard]] PlayerProfile& of(const QString& accountId) { return m_profiles[accountId]; }
    [[nodiscard]] PlayerProfile profileOf(const QString& accountId) const {
        return m_profiles.value(accountId);
    }

private:
    QHash<QString, PlayerProfile> m_profiles;
};

} // namespace devservice
