#pragma once

#include "app_export.h"

namespace velmarisa {

class Navigator;

// Names every screen that opens above the first page, with the page that shows it.
VELMARISA_APP_EXPORT void addScreenRoutes(Navigator& navigator);

} // namespace velmarisa
