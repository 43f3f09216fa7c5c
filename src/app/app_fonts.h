#pragma once

#include "app_export.h"

namespace velmarisa {

// Registers the bundled faces and makes "VelmarisaSans" name the text face; idempotent.
VELMARISA_APP_EXPORT void loadApplicationFonts();

} // namespace velmarisa
