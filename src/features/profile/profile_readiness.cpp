#include "profile_readiness.h"

#include "json/readers.h"

namespace velmarisa {

namespace {
// The value's text, or an empty text when it is absent or null.
QString presentText(const QJsonValue& value) {
    return value.isUndefined() || value.isNull() ? QString() : json::textForm(value);
}
} // namespace

QStringList missingProfileItems(const QJsonObject& profile) {
    const QJsonObject publicProfile = json::map(profile.value(QLatin1String("publicProfile")));
    const QJsonObject privateAccount = json::map(profile.value(QLatin1String("privateAccount")));
    QStringList missing;
    const QString name = presentText(publicProfile.value(QLatin1String("displayName"))).trimmed();
    if (name.size() < 2 || name == QStringLiteral("Игрок"))
        missing << QStringLiteral("имя");
    if (presentText(privateAccount.value(QLatin1String("city"))).trimmed().isEmpty())
        missing << QStringLiteral("город");
    if (presentText(privateAccount.value(QLatin1String("dateOfBirth"))).isEmpty())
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
