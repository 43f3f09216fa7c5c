#pragma once

// Exposes the sign-in types of the core library to the Velmarisa module.

#include "features/auth/auth_flow.h"

#include <QtQml/qqml.h>

namespace velmarisa::foreign {

struct AuthFlowType {
    Q_GADGET
    QML_FOREIGN(velmarisa::AuthFlow)
    QML_NAMED_ELEMENT(AuthFlow)
};

} // namespace velmarisa::foreign
