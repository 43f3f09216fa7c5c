/*
 * Converts a session between its JSON record and AuthTokens, using the same four keys in both
 * directions. Reading checks each value and throws at the first bad one, so a caller never
 * receives a partly filled session.
 */
#include "auth_tokens.h"

#include "network/unexpected_errors.h"
#include "time/iso_date_time.h"

namespace velmarisa {

namespace {

QString requiredText(const QJsonObject& object, const char* key) {
    // The check is on the JSON type, not on the content: an empty string passes.
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        throw TypeError(std::string("the session record has no text \"") + key + "\"");
    return value.toString();
}

} // namespace

AuthTokens AuthTokens::fromJson(const QJsonObject& object) {
    AuthTokens tokens;
    tokens.accessToken = requiredText(object, "accessToken");
    tokens.refreshToken = requiredText(object, "refreshToken");
    const std::optional<QDateTime> expiry = parseIsoDateTime(requiredText(object, "accessExpiresAt"));
    if (!expiry)
        throw FormatError("the session expiry is not an ISO-8601 date-time");
    tokens.accessExpiresAt = *expiry;
    // Absent and null both leave the identifier unset; a number or an object is an error, not a
    // missing identifier.
    const QJsonValue sessionId = object.value(QLatin1String("sessionId"));
    if (sessionId.isString())
        tokens.sessionId = sessionId.toString();
    else if (!sessionId.isNull() && !sessionId.isUndefined())
        throw TypeError("the session identifier is not text");
    return tokens;
}

json::OrderedFields AuthTokens::toJson() const {
    // A session without an identifier still writes its key, as null, which fromJson reads back as
    // unset.
    return {{QStringLiteral("accessToken"), accessToken},
            {QStringLiteral("refreshToken"), refreshToken},
            {QStringLiteral("accessExpiresAt"), formatIsoDateTime(accessExpiresAt)},
            {QStringLiteral("sessionId"), sessionId ? QJsonValue(*sessionId) : QJsonValue(QJsonValue::Null)}};
}

} // namespace velmarisa
