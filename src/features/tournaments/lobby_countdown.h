#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QString>

namespace velmarisa {

// The time left until a start, as the lobby's ring shows it. Hours are not wrapped at a day.
struct LobbyCountdown {
    QString hours;   // at least two digits
    QString minutes; // two digits
    QString seconds; // two digits

    // "HH:MM:SS".
    [[nodiscard]] QString text() const;
    // The label for assistive technologies.
    [[nodiscard]] QString accessibleLabel() const;
};

// The remaining time from now to an ISO-8601 start; zero when the start is absent, unreadable or past.
[[nodiscard]] LobbyCountdown lobbyCountdown(const QJsonValue& startAt, const QDateTime& now);

} // namespace velmarisa
