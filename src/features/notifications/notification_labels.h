#pragma once

#include <QString>

namespace velmarisa {

// The icon of a notification's category in the inbox (a glyph of the icon font).
[[nodiscard]] QString inboxCategoryIcon(const QString& category);
// "Турниры", ..., "Системные" for a preference's category.
[[nodiscard]] QString preferenceCategoryLabel(const QString& category);
// The icon of a preference's category.
[[nodiscard]] QString preferenceCategoryIcon(const QString& category);
// "На устройство", ..., "Основной канал".
[[nodiscard]] QString channelLabel(const QString& channel);

} // namespace velmarisa
