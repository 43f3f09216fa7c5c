#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace velmarisa {

// The picture of a league: the badge key when it names a badge ("league-gold" or "gold"), else the
// league code's badge. None when neither is known.
[[nodiscard]] std::optional<QString> leagueBadgeAsset(const std::optional<QString>& badgeKey,
                                                      const std::optional<QString>& leagueCode);
// The public name of an age league code; "Лига" for anything else.
[[nodiscard]] QString publicLeagueName(const QJsonValue& code);

} // namespace velmarisa
