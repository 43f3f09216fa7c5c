#pragma once

#include "catalog_tab.h"
#include "k4_tournament_filters.h"
#include "prepared_tournament.h"

#include <QDateTime>
#include <QList>

namespace velmarisa {

// The records a tab lists, in the catalogue's order: the title contains the search text (letter case
// ignored), the filters accept the record, and the tab keeps it (the upcoming tab drops finished and
// cancelled tournaments, "Мои" keeps the player's registrations, the finished tab keeps everything it got).
[[nodiscard]] QList<QJsonObject> catalogListing(const QList<PreparedTournament>& tournaments, CatalogTab tab,
                                                const QString& searchText, const K4TournamentFilters& filters,
                                                const QDateTime& now);

} // namespace velmarisa
