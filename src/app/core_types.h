#pragma once

// Exposes the QML-facing types of the core library to the Velmarisa module.

#include "config/app_config.h"
#include "config/app_dependencies.h"
#include "diagnostics/qa_navigation_observer.h"

#include <QtQml/qqml.h>

namespace velmarisa::foreign {

struct AppDependenciesType {
    Q_GADGET
    QML_FOREIGN(velmarisa::AppDependencies)
    QML_NAMED_ELEMENT(AppDependencies)
    QML_UNCREATABLE("Created by the start-up sequence")
};

struct AppConfigType {
    Q_GADGET
    QML_FOREIGN(velmarisa::AppConfig)
    QML_VALUE_TYPE(appConfig)
};

struct QaNavigationObserverType {
    Q_GADGET
    QML_FOREIGN(velmarisa::QaNavigationObserver)
    QML_NAMED_ELEMENT(QaNavigationObserver)
};

} // namespace velmarisa::foreign
