#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace velmarisa {

// The screen a notification points to, before anything is loaded.
struct NotificationDestination {
    enum class Kind { None, Tournament, TournamentResult, Season, Rating, Awards, Security };

    Kind kind = Kind::None;
    // The destination's identifier when it is a UUID; empty otherwise.
    QString id;

    bool operator==(const NotificationDestination&) const = default;
};

// True for a text in the UUID form (8-4-4-4-12 hexadecimal digits, either case) and nothing else.
[[nodiscard]] bool isDestinationId(const QJsonValue& value);
// The destination of a notification record: the security settings for any SECURITY notification; a type
// NONE decided by the category; an identifier-bound screen only with a valid identifier.
[[nodiscard]] NotificationDestination notificationDestination(const QJsonObject& notification);

} // namespace velmarisa
