/*
 * Lets development tools write a birth date or a guardian's photo permission straight into a
 * player's profile. Both handlers parse the body, check the value and find the account before they
 * write, so a refused request changes nothing. The values set here are the ones the ordinary
 * profile edit and photo upload consult later.
 */
#include "profile_controls.h"

#include "league_catalogue.h"

#include <QJsonDocument>

namespace devservice {

ProfileControls::ProfileControls(Router& router, PlayerProfileStore& profiles, AccountStore& accounts,
                                 const DevClock& clock)
    : m_profiles(profiles), m_accounts(accounts), m_clock(clock) {
    router.add("POST", QStringLiteral("/__dev/profile/birth-date"),
               handlerOf(this, &ProfileControls::birthDate));
    router.add("POST", QStringLiteral("/__dev/profile/photo-permission"),
               handlerOf(this, &ProfileControls::photoPermission));
}

// "email" decides when both names are given, even if "accountId" belongs to another account. Null
// is returned exactly when `refusal` has been filled.
const Account* ProfileControls::account(const QJsonObject& body, Reply& refusal) const {
    const Account* found = body.contains("email") ? m_accounts.byEmail(body.value("email").toString())
                                                  : m_accounts.byId(body.value("accountId").toString());
    if (!found)
        refusal = Reply::error(404, QStringLiteral("ACCOUNT_NOT_FOUND"));
    return found;
}

// {"email" or "accountId", "dateOfBirth": "YYYY-MM-DD" | null}: an administrator corrects the birth date,
// which the player can set only once; the age league follows it.
Reply ProfileControls::birthDate(const Call& call) {
    // A body that is not a JSON object becomes an empty one. Its date is then undefined rather
    // than null, so it is refused below.
    const QJsonObject body = QJsonDocument::fromJson(call.request.body()).object();
    const QJsonValue value = body.value("dateOfBirth");
    const QDate date = QDate::fromString(value.toString(), Qt::ISODate);
    // An explicit null passes with an invalid date, and storing that clears the birth date.
    if (!value.isNull() && !date.isValid())
        return Reply::error(400, QStringLiteral("INVALID_REQUEST"),
                            QStringLiteral("dateOfBirth must be YYYY-MM-DD or null"));
    Reply refusal;
    const Account* found = account(body, refusal);
    if (!found)
        return refusal;
    PlayerProfile& profile = m_profiles.of(found->id);
    profile.dateOfBirth = date;
    // When no league is found for the date, the profile keeps the code it had.
    if (const AgeLeague* league = ageLeagueOf(date, m_clock.now().date()))
        profile.leagueCode = league->code;
    return Reply::json(
        200, {{"accountId", found->id}, {"dateOfBirth", value}, {"leagueCode", profile.leagueCode}});
}

// {"email" or "accountId", "allowed": true | false}: a guardian allows an own photo for an under-age player.
Reply ProfileControls::photoPermission(const Call& call) {
    const QJsonObject body = QJsonDocument::fromJson(call.request.body()).object();
    const QJsonValue allowed = body.value("allowed");
    // Only a real JSON boolean is taken: a missing value, 1 or "true" is refused rather than read
    // as false.
    if (!allowed.isBool())
        return Reply::error(400, QStringLiteral("INVALID_REQUEST"),
                            QStringLiteral("allowed must be a boolean"));
    Reply refusal;
    const Account* found = account(body, refusal);
    if (!found)
        return refusal;
    m_profiles.of(found->id).guardianPhotoAllowed = allowed.toBool();
    return Reply::json(200, {{"accountId", found->id}, {"allowed", allowed}});
}

} // namespace devservice
