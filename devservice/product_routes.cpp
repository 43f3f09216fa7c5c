#include "product_routes.h"

#include <QJsonArray>

namespace devservice {

namespace {
// The player's profile record as the service keeps it; later families fill in more of it.
QJsonObject profileRecord(const Account& account, const PlayerProfile& profile) {
    const auto textOrNull = [](const QString& text) {
        return text.isEmpty() ? QJsonValue() : QJsonValue(text);
    };
    const QString displayName = profile.firstName.isEmpty()
                                    ? account.displayName
                                    : (profile.firstName + QLatin1Char(' ') + profile.lastName).trimmed();
    return {{"publicProfile", QJsonObject{{"displayName", displayName},
                                          {"firstName", profile.firstName},
                                          {"lastName", profile.lastName},
                                          {"avatarKey", textOrNull(profile.avatarKey)},
                                          {"showLeague", true},
                                          {"showLevel", true},
                                          {"showBadges", true}}},
            {"privateAccount",
             QJsonObject{{"city", textOrNull(profile.city)},
                         {"dateOfBirth", profile.dateOfBirth.isValid()
                                             ? QJsonValue(profile.dateOfBirth.toString(Qt::ISODate))
                                             : QJsonValue()},
                         {"dateOfBirthLocked", profile.dateOfBirth.isValid()},
                         {"identifiers", QJsonArray{}}}},
            {"stats", QJsonObject{{"rating", 1000}, {"wins", 0}, {"tournamentsPlayed", 0}}},
            {"settings", account.settings}};
}
} // namespace

ProductRoutes::ProductRoutes(Router& router, ClientGate& gate, const PlayerProfileStore& profiles,
                             const QHash<QString, QByteArray>& avatarPhotos)
    : m_gate(gate), m_profiles(profiles), m_avatarPhotos(avatarPhotos) {
    router.add("GET", QStringLiteral("/v1/public/avatars/{}"), handlerOf(this, &ProductRoutes::avatar));
    router.add("GET", QStringLiteral("/v1/player/profile"), handlerOf(this, &ProductRoutes::profile));
}

// Public pictures: no token, no player-version requirement (an image loader fetches them).
Reply ProductRoutes::avatar(const Call& call) {
    QString id = call.captures.value(0);
    if (!id.endsWith(QLatin1String(".webp")))
        return Reply::error(404, QStringLiteral("NOT_FOUND"));
    id.chop(5);
    const auto photo = m_avatarPhotos.constFind(id);
    if (photo == m_avatarPhotos.constEnd())
        return Reply::error(404, QStringLiteral("AVATAR_NOT_FOUND"));
    return Reply{200, {{"content-type", "image/webp"}}, *photo};
}

Reply ProductRoutes::profile(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    return Reply::json(200, profileRecord(*caller->account, m_profiles.profileOf(caller->account->id)));
}

} // namespace devservice
