/*
 * Turns a profile record into a Russian reminder of what is still to be filled in. The variant map
 * from the view becomes JSON, the missing items are gathered from its two nested objects, and the
 * line is joined from that list, so an empty list gives an empty line.
 */
#include "profile_readiness.h"

#include "json/readers.h"

namespace velmarisa {

QStringList missingProfileItems(const QJsonObject& profile) {
    const QJsonObject publicProfile = json::map(profile.value(QLatin1String("publicProfile")));
    const QJsonObject privateAccount = json::map(profile.value(QLatin1String("privateAccount")));
    QStringList missing;
    const QString name = json::textOrEmpty(publicProfile.value(QLatin1String("displayName"))).trimmed();
    // The length is taken after trimming, so " А " counts as one character and is still a missing
    // name.
    if (name.size() < 2 || name == QStringLiteral("Игрок"))
        missing << QStringLiteral("имя");
    if (json::textOrEmpty(privateAccount.value(QLatin1String("city"))).trimmed().isEmpty())
        missing << QStringLiteral("город");
    if (json::textOrEmpty(privateAccount.value(QLatin1String("dateOfBirth"))).isEmpty())
        missing << QStringLiteral("дату рождения");
    return missing;
}

QString profileReadinessLine(const QJsonObject& profile) {
    const QStringList missing = missingProfileItems(profile);
    return missing.isEmpty() ? QString() : QStringLiteral("Укажите ") + missing.join(QStringLiteral(", "));
}

QString ProfileReadiness::missingLine(const QVariantMap& profile) const {
    return profileReadinessLine(QJsonObject::fromVariantMap(profile));
}

} // namespace velmarisa
