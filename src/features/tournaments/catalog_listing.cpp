/*
 * Filters prepared tournaments by search text, user filters and tab, and returns the original
 * records of those that pass all three, without reordering them.
 */
#include "catalog_listing.h"

namespace velmarisa {

namespace {
bool keptByTab(const PreparedTournament& tournament, CatalogTab tab) {
    switch (tab) {
    case CatalogTab::upcoming:
        return tournament.status != QLatin1String("FINISHED") &&
               tournament.status != QLatin1String("CANCELLED");
    case CatalogTab::mine:
        return tournament.registrationStatus == QLatin1String("REGISTERED");
    case CatalogTab::finished:
        // Nothing is tested here, so this tab depends on being given a list that already holds
        // finished tournaments only.
        return true;
    }
    return true;
}
} // namespace

QList<QJsonObject> catalogListing(const QList<PreparedTournament>& tournaments, CatalogTab tab,
                                  const QString& searchText, const K4TournamentFilters& filters,
                                  const QDateTime& now) {
    const QString search = searchText.toLower();
    // Built once before the loop, so every record is judged against the same moment.
    const K4TournamentFilters::Moment moment(now);
    QList<QJsonObject> listed;
    for (const PreparedTournament& tournament : tournaments) {
        // contains() is case-sensitive and only the search text is lowered here, so searchTitle
        // has to be in lower case already.
        if (!search.isEmpty() && !tournament.searchTitle.contains(search))
            continue;
        if (!filters.accepts(tournament, moment) || !keptByTab(tournament, tab))
            continue;
        listed.append(tournament.record);
    }
    return listed;
}

} // namespace velmarisa
