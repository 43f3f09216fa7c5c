#pragma once

#include "app_export.h"

namespace velmarisa {

// Registers the bundled faces (Inter, the text face, and Material Icons); idempotent. Texts name Inter
// itself: an alias with substitutes would make every new size and weight ask the system for fallback
// families.
VELMARISA_APP_EXPORT void loadApplicationFonts();

} // namespace velmarisa
