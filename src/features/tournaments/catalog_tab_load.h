#pragma once

#include "catalog_tab.h"
#include "tournament_api.h"

namespace velmarisa {

// The catalogue object of a tab: every page of the plain catalogue (upcoming), of the finished ones
// (finished), or for "Мои" the plain, running, finalising and finished catalogues fetched together and
// their object records concatenated in that order, duplicates kept. Any failure fails the whole load; the
// API object must outlive the returned task.
[[nodiscard]] QCoro::Task<QJsonObject> loadCatalogTab(std::shared_ptr<TournamentApi> api, QString accessToken,
                                                      CatalogTab tab);

} // namespace velmarisa
