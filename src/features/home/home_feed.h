#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace velmarisa {

// What the home section makes of the service's answers.

// The catalogue's tournaments still to come: the objects of "tournaments" (of "items" when "tournaments" is
// absent) without the finished and cancelled ones, by the text of "startAt", earliest first.
[[nodiscard]] QList<QJsonObject> upcomingTournaments(const QJsonObject& catalogue);
// The first upcoming tournament the player is registered for, else the first one; none when nothing is
// upcoming.
[[nodiscard]] std::optional<QJsonObject> featuredTournament(const QList<QJsonObject>& upcoming);
// "Привет, Анна!" ("игрок" when the profile has no display name).
[[nodiscard]] QString homeGreeting(const QJsonObject& profile);
// The text of the reminder to confirm name and city for tournaments; whether it shows at all is the
// identity answer's "legacyReminder".
[[nodiscard]] QString identityReminderText(const QJsonObject& identity);

} // namespace velmarisa
