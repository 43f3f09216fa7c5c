/*
 * Maps each environment to its name and back. The reverse lookup runs the listed environments
 * through the forward mapping, so every name is spelled in one place.
 */
#include "app_environment.h"

#include <array>

namespace velmarisa {

namespace {
// An enum value missing here cannot be found by environmentFromName, even when environmentName has
// a case for it.
constexpr std::array kEnvironments{AppEnvironment::development, AppEnvironment::test, AppEnvironment::staging,
                                   AppEnvironment::production};
}

QString environmentName(AppEnvironment environment) {
    switch (environment) {
    case AppEnvironment::development:
        return QStringLiteral("development");
    case AppEnvironment::test:
        return QStringLiteral("test");
    case AppEnvironment::staging:
        return QStringLiteral("staging");
    case AppEnvironment::production:
        return QStringLiteral("production");
    }
    return {};
}

std::optional<AppEnvironment> environmentFromName(const QString& name) {
    for (auto environment : kEnvironments) {
        if (environmentName(environment) == name)
            return environment;
    }
    return std::nullopt;
}

} // namespace velmarisa
