#pragma once

#include "tournament_world.h"

#include <QString>

#include <optional>

namespace devservice {

// Keyset cursor of the catalogue: the position of the last tournament of a page, so that tournaments added
// or forgotten between two pages do not shift the rest.
[[nodiscard]] QString cursorAfter(const TournamentWorld::CatalogueKey& key);
// None for text that is not a cursor this service gave out.
[[nodiscard]] std::optional<TournamentWorld::CatalogueKey> readCursor(const QString& cursor);

} // namespace devservice
