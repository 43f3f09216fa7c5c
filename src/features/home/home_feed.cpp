/*
 * Turns raw JSON answers into what the home section displays, as free functions without state. The
 * list from upcomingTournaments is the input of featuredTournament, whose fallback to the first
 * entry means "the soonest" only because that list is already sorted by start. The two text
 * functions read the profile and the identity answer independently.
 */
#include "home_feed.h"

#include "json/readers.h"

#include <algorithm>

namespace velmarisa {

QList<QJsonObject> upcomingTournaments(const QJsonObject& catalogue) {
    QJsonValue listed = catalogue.value(QLatin1String("tournaments"));
    // Only an absent or null "tournaments" leads to "items"; an empty array there counts as an
    // answer and gives an empty result.
    if (listed.isUndefined() || listed.isNull())
        listed = catalogue.value(QLatin1String("items"));
    QList<QJsonObject> upcoming;
    for (const QJsonObject& tournament : json::maps(listed)) {
        const QString status = json::textForm(tournament.value(QLatin1String("status")));
        if (status != QLatin1String("FINISHED") && status != QLatin1String("CANCELLED"))
            upcoming.append(tournament);
    }
    // ISO date-times of one form sort as text; the order of equal starts is the service's.
    std::stable_sort(upcoming.begin(), upcoming.end(), [](const QJsonObject& a, const QJsonObject& b) {
        // For example, "2024-05-09T18:00" precedes "2024-05-10T09:00" because the texts first
        // differ at the day's tens digit, 0 against 1.
        return json::textForm(a.value(QLatin1String("startAt"))) <
               json::textForm(b.value(QLatin1String("startAt")));
    });
    return upcoming;
}

std::optional<QJsonObject> featuredTournament(const QList<QJsonObject>& upcoming) {
    const auto registered =
        std::find_if(upcoming.cbegin(), upcoming.cend(), [](const QJsonObject& tournament) {
            return tournament.value(QLatin1String("registrationStatus")) == QLatin1String("REGISTERED");
        });
    if (registered != upcoming.cend())
        return *registered;
    // This check must come before first(), which may not be called on an empty list.
    if (upcoming.isEmpty())
        return std::nullopt;
    return upcoming.first();
}

QString homeGreeting(const QJsonObject& profile) {
    const QJsonObject publicProfile = json::map(profile.value(QLatin1String("publicProfile")));
    QString name = json::textOrEmpty(publicProfile.value(QLatin1String("displayName")));
    if (name.isEmpty())
        name = QStringLiteral("игрок");
    return QStringLiteral("Привет, ") + name + QStringLiteral("!");
}

QString identityReminderText(const QJsonObject& identity) {
    // A missing or non-boolean "parentRequired" reads as false and gives the player's own wording.
    if (identity.value(QLatin1String("parentRequired")).toBool())
        return QStringLiteral(
            "Для записи на новый турнир родитель должен подтвердить показ данных в разделе «Семья».");
    return QStringLiteral(
        "Один раз подтвердите показ имени, фамилии и города, чтобы записываться на новые турниры.");
}

} // namespace velmarisa
