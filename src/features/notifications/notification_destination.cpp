#include "notification_destination.h"

#include "json/readers.h"

#include <QRegularExpression>

namespace velmarisa {

namespace {

// The type a notification's category makes of it: any security notification leads to the security
// settings; a type NONE takes the one its category implies.
QString effectiveType(const QString& category, const QString& type) {
    if (category == QLatin1String("SECURITY"))
        return QStringLiteral("SECURITY_SETTINGS");
    if (type != QLatin1String("NONE"))
        return type;
    if (category == QLatin1String("RATING"))
        return QStringLiteral("RATING");
    if (category == QLatin1String("ACHIEVEMENT") || category == QLatin1String("ACHIEVEMENTS"))
        return QStringLiteral("ACHIEVEMENT");
    if (category == QLatin1String("BILLING") || category == QLatin1String("SUBSCRIPTION"))
        return QStringLiteral("SUBSCRIPTION");
    return type;
}

} // namespace

bool isDestinationId(const QJsonValue& value) {
    // Anchored at both ends of the text: a trailing line break does not pass.
    static const QRegularExpression uuid(QRegularExpression::anchoredPattern(
        QStringLiteral("[0-9a-fA-F]{8}(-[0-9a-fA-F]{4}){3}-[0-9a-fA-F]{12}")));
    return value.isString() && uuid.match(value.toString()).hasMatch();
}

NotificationDestination notificationDestination(const QJsonObject& notification) {
    const QJsonValue idValue = notification.value(QLatin1String("destinationId"));
    const QString id = isDestinationId(idValue) ? idValue.toString() : QString();
    const QString type = effectiveType(json::textForm(notification.value(QLatin1String("category"))),
                                       json::textForm(notification.value(QLatin1String("destinationType"))));
    using Kind = NotificationDestination::Kind;
    if (type == QLatin1String("TOURNAMENT"))
        return {id.isEmpty() ? Kind::None : Kind::Tournament, id};
    if (type == QLatin1String("TOURNAMENT_RESULT"))
        return {id.isEmpty() ? Kind::None : Kind::TournamentResult, id};
    if (type == QLatin1String("SEASON"))
        return {Kind::Season, id};
    if (type == QLatin1String("RATING"))
        return {Kind::Rating, {}};
    if (type == QLatin1String("ACHIEVEMENT"))
        return {Kind::Awards, {}};
    if (type == QLatin1String("SECURITY_SETTINGS"))
        return {Kind::Security, {}};
    return {};
}

} // namespace velmarisa
