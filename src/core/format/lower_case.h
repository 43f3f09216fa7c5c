#pragma once

#include <QString>

namespace velmarisa {

// QString::toLower, by a short table for text of ASCII and basic Cyrillic (U+0400 to U+045F) alone — titles
// and formats, lower-cased for search once per record of every catalogue load; other text goes to
// QString::toLower.
[[nodiscard]] QString lowerCase(QString text);

} // namespace velmarisa
