#pragma once

#include "json/ordered_json.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace velmarisa {

// One signed-in session: the token pair with the access token's expiry.
struct AuthTokens {
    QString accessToken;
    QString refreshToken;
    QDateTime accessExpiresAt;
    // Server-side identifier of the session; safe to write to diagnostics.
    std::optional<QString> sessionId;

    // Reads a stored record or a service answer. TypeError for a missing or non-text value, FormatError
    // for an expiry that is not an ISO-8601 date-time (kept in its own time zone).
    [[nodiscard]] static AuthTokens fromJson(const QJsonObject& object);
    // The stored record, keys in a fixed order.
    [[nodiscard]] json::OrderedFields toJson() const;

    friend bool operator==(const AuthTokens&, const AuthTokens&) = default;
};

} // namespace velmarisa
