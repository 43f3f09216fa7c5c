#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace devservice {

// A level of play that follows the overall rating by itself.
struct StandardLeague {
    QString code;
    QString name;
    QString description;
    int minRating = 0;
    std::optional<int> maxRating; // none: the top league
};

// A community joined by application, by an organiser's assignment, or openly.
struct SpecialLeague {
    QString code;
    QString name;
    QString description;
    QString joinPolicy; // APPLICATION, ADMIN_ONLY, OPEN
    QString badgeKey;
    QString openCity; // OPEN leagues: players of this city are members without asking
};

// An age group; the profile's leagueCode names one of these.
struct AgeLeague {
    QString code;
    QString name;
    int minAge = 0;
    std::optional<int> maxAge; // none: the oldest group
};

[[nodiscard]] const QList<StandardLeague>& standardLeagues();
[[nodiscard]] const QList<SpecialLeague>& specialLeagues();
[[nodiscard]] const QList<AgeLeague>& ageLeagues();

[[nodiscard]] const StandardLeague& standardLeagueFor(int ratingTotal);
[[nodiscard]] const SpecialLeague* specialLeague(const QString& code);
[[nodiscard]] const AgeLeague* ageLeague(const QString& code);
[[nodiscard]] const StandardLeague* standardLeague(const QString& code);
// The age group of someone born on `birth` as at `today`; none without a date of birth.
[[nodiscard]] const AgeLeague* ageLeagueOf(const QDate& birth, const QDate& today);
// Where an age group stands among the others, youngest first; -1 for an unknown code.
[[nodiscard]] int ageRank(const QString& code);

} // namespace devservice
