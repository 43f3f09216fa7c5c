#pragma once

#include "app_export.h"
#include "config/build_settings.h"

class QQmlApplicationEngine;
class QQuickWindow;

namespace velmarisa {

struct StartedClient {
    QQuickWindow* window = nullptr;
    // Development and test builds accept the developer command-line options of the host.
    bool developerBuild = false;
};

// The start-up sequence after the toolkit is initialised: validates the program's build settings,
// configures diagnostics, installs the error hooks, builds the session and creates the root component in
// the engine. Throws ConfigurationError (a std::exception) before anything is shown.
VELMARISA_APP_EXPORT StartedClient startVelmarisa(QQmlApplicationEngine& engine, const BuildSettings& build);

} // namespace velmarisa
