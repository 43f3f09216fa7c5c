#pragma once

#include <QString>

namespace velmarisa {

// The addresses and identifiers fixed when a program is built. Each program compiles its own small object
// with them (see compiledBuildSettings), so the libraries carry no addresses of their own.
struct BuildSettings {
    QString appEnv;
    QString apiBaseUrl;
    QString webSocketUrl;
    QString googleClientId;
    QString googleAuthorizationEndpoint;
};

// The settings compiled into this program; defined by the build-settings object that the program links.
[[nodiscard]] BuildSettings compiledBuildSettings();

} // namespace velmarisa
