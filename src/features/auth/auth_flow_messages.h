#pragma once

#include "config/app_environment.h"

#include <QString>

// The fixed Russian texts that the sign-in screens show for a refusal of the service.
namespace velmarisa::auth_flow_messages {

// A refusal of sign-in, registration or a recovery request. Codes the form does not know are named to the
// tester outside production and hidden behind a general message in production.
[[nodiscard]] QString formFailure(const QString& code, AppEnvironment environment);
// Any other error of those commands: no answer, time-out, unreadable answer, storage failure.
[[nodiscard]] QString formUnexpected();

// A refusal of a provider sign-in; empty when nothing is to be shown (the user cancelled).
[[nodiscard]] QString providerFailure(const QString& code);
[[nodiscard]] QString providerUnexpected();

// A refusal of the new password.
[[nodiscard]] QString resetFailure(const QString& code);
[[nodiscard]] QString resetUnexpected();

} // namespace velmarisa::auth_flow_messages
