/*
 * Answers a signed-in player's request for their own profile. The request passes the client header
 * check and then authentication, and the account found there is turned into JSON by a helper that
 * only reads it.
 */
#include "dev_service.h"

#include <QJsonArray>

namespace devservice {

namespace {
// The player's profile record as the service keeps it; later families fill in more of it.
QJsonObject profileRecord(const Account& account) {
    // "Anna Maria Petrova" gives firstName "Anna" and lastName "Maria Petrova"; one word leaves
    // lastName empty. value(0) yields an empty string for a blank name, where indexing would be
    // out of range.
    const QStringList names = account.displayName.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return {{"publicProfile",
             QJsonObject{{"displayName", account.displayName},
                         {"firstName", names.value(0)},
                         {"lastName", names.mid(1).join(QLatin1Char(' '))},
                         {"avatarKey", QJsonValue::Null},
                         {"showLeague", true},
                         {"showLevel", true},
                         {"showBadges", true}}},
            {"privateAccount",
             QJsonObject{{"city", QJsonValue::Null},
                         {"dateOfBirth", QJsonValue::Null},
                         {"dateOfBirthLocked", false},
                         {"identifiers", QJsonArray{}}}},
            {"stats", QJsonObject{{"rating", 1000}, {"wins", 0}, {"tournamentsPlayed", 0}}},
            {"settings", account.settings}};
}
} // namespace

void DevService::addProductRoutes() {
    m_router.add("GET", QStringLiteral("/v1/player/profile"), [this](const Call& call) {
        // Headers come first, so a request failing both checks gets the header refusal.
        if (auto refusal = checkClientHeaders(call, true))
            return *refusal;
        Reply refusal;
        const auto caller = authenticate(call, refusal);
        if (!caller)
            return refusal;
        return Reply::json(200, profileRecord(*caller->account));
    });
}

} // namespace devservice
