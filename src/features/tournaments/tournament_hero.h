#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace velmarisa {

// What the tournament hero card shows for a tournament, or for none (the invitation to find one).
struct TournamentHeroContent {
    QString caption;
    QString title;
    QString secondTitleLine; // only the invitation's title has a second line
    QString startLine;
    QString trophyAsset;
    QString actionLabel;
};

[[nodiscard]] TournamentHeroContent tournamentHeroContent(const std::optional<QJsonObject>& tournament);

} // namespace velmarisa
