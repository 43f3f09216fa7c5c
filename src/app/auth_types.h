#pragma once

// Exposes the sign-in types of the core library to the Velmarisa module.

#include "features/auth/auth_controller.h"
#include "features/auth/auth_flow.h"

#include <QtQml/qqml.h>

namespace velmarisa::foreign {

struct AuthControllerType {
    Q_GADGET
    QML_FOREIGN(velmarisa::AuthController)
    QML_NAMED_ELEMENT(AuthController)
    QML_UNCREATABLE("One controller per run, created by the root component")
};

struct AuthFlowType {
    Q_GADGET
    QML_FOREIGN(velmarisa::AuthFlow)
    QML_NAMED_ELEMENT(AuthFlow)
};

} // namespace velmarisa::foreign
