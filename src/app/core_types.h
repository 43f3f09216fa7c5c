/*
 * Registers classes of the core library with QML from outside, so their own headers need no QML
 * macros. The structs are never used as objects; they only carry the registration macros for the
 * class each one names.
 */
#pragma once

// Exposes the QML-facing types of the core library to the Velmarisa module.

#include "config/app_config.h"
#include "navigation/navigator.h"
#include "features/auth/auth_controller.h"
#include "features/shell/active_game_gate.h"
#include "features/shell/product_shell.h"
#include "session/session_context.h"

#include <QtQml/qqml.h>

namespace velmarisa::foreign {

// Views can name this type and use an instance they are given, but creating one in QML fails with
// the text below.
struct SessionContextType {
    Q_GADGET
    QML_FOREIGN(velmarisa::SessionContext)
    QML_NAMED_ELEMENT(SessionContext)
    QML_UNCREATABLE("Created by the start-up sequence")
};

// A value type, which QML copies instead of referencing; such names start with a lower-case
// letter.
struct AppConfigType {
    Q_GADGET
    QML_FOREIGN(velmarisa::AppConfig)
    QML_VALUE_TYPE(appConfig)
};

struct NavigatorType {
    Q_GADGET
    QML_FOREIGN(velmarisa::Navigator)
    QML_NAMED_ELEMENT(Navigator)
    QML_UNCREATABLE("Owned by the application state")
};

struct AuthControllerType {
    Q_GADGET
    QML_FOREIGN(velmarisa::AuthController)
    QML_NAMED_ELEMENT(AuthController)
    QML_UNCREATABLE("Owned by the root component")
};

// Without QML_UNCREATABLE, so views may declare one themselves.
struct ProductShellType {
    Q_GADGET
    QML_FOREIGN(velmarisa::ProductShell)
    QML_NAMED_ELEMENT(ProductShell)
};

struct ActiveGameGateType {
    Q_GADGET
    QML_FOREIGN(velmarisa::ActiveGameGate)
    QML_NAMED_ELEMENT(ActiveGameGate)
};

} // namespace velmarisa::foreign
