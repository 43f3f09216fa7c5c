#pragma once

#include <QString>

namespace velmarisa {

// The short label of a league code on a standings chip ("ШЛ", "ПЛ-А"); an unknown code as it is.
[[nodiscard]] QString shortLeagueName(const QString& code);

} // namespace velmarisa
