#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace devservice {

// The PNG of a demo question's picture by its file name; none for a name no question uses.
// Drawn once on first use, without text, so it needs no fonts and no display.
[[nodiscard]] std::optional<QByteArray> demoPicture(const QString& fileName);

} // namespace devservice
