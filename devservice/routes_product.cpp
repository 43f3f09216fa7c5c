#include "dev_service.h"

#include <QJsonArray>

namespace devservice {

namespace {
// The player's profile record as the service keeps it; later families fill in more of it.
QJsonObject profileRecord(const Account& account) {
    const QStringList names = account.displayName.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return {{"publicProfile", QJsonObject{{"displayName", account.displayName},
                                          {"firstName", names.value(0)},
                                          {"lastName", names.mid(1).join(QLatin1Char(' '))},
                                          {"avatarKey", QJsonValue::Null},
                                          {"showLeague", true},
                                          {"showLevel", true},
                                          {"showBadges", true}}},
            {"privateAccount", QJsonObject{{"city", QJsonValue::Null},
                                           {"dateOfBirth", QJsonValue::Null},
                                           {"dateOfBirthLocked", false},
                                           {"identifiers", QJsonArray{}}}},
            {"stats", QJsonObject{{"rating", 1000}, {"wins", 0}, {"tournamentsPlayed", 0}}},
            {"settings", account.settings}};
}
} // namespace

void DevService::addProductRoutes() {
    // Public pictures: no token, no player-version requirement (an image loader fetches them).
    m_router.add("GET", QStringLiteral("/v1/public/avatars/{}"), [this](const Call& call) {
        QString id = call.captures.value(0);
        if (!id.endsWith(QLatin1String(".webp")))
            return Reply::error(404, QStringLiteral("NOT_FOUND"));
        id.chop(5);
        const auto photo = m_avatarPhotos.constFind(id);
        if (photo == m_avatarPhotos.constEnd())
            return Reply::error(404, QStringLiteral("AVATAR_NOT_FOUND"));
        return Reply{200, {{"content-type", "image/webp"}}, *photo};
    });

    m_router.add("GET", QStringLiteral("/v1/player/profile"), [this](const Call& call) {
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
