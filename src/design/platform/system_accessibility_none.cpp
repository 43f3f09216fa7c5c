// Platforms whose settings are not read yet: the defaults stay.
#include "system_accessibility.h"

namespace velmarisa {

void SystemAccessibility::watchPlatform() {
    settle();
}

} // namespace velmarisa
