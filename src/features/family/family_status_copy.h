#pragma once

#include <QString>

namespace velmarisa {

// The Russian sentence the family screens show for a service code or a child's restriction reason; any
// code not known here, "FAMILY_ERROR" included, gives the general sentence.
[[nodiscard]] QString familyStatusCopy(const QString& code);

// Why a guardian cannot grant the participation permission now, for the permission screen.
[[nodiscard]] QString guardianRefusalText(const QString& reason);

} // namespace velmarisa
