#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace velmarisa {

// A place or count as the standings print it: numbers without a needless ".0", texts as they are; none
// for null, absent and structured values.
[[nodiscard]] std::optional<QString> standingsText(const QJsonValue& value);

} // namespace velmarisa
