#pragma once

#include "config/app_config.h"

#include <QUrl>

// A configuration that points at a local service on the given port.
inline velmarisa::AppConfig
localConfig(quint16 port, velmarisa::AppEnvironment environment = velmarisa::AppEnvironment::development) {
    return velmarisa::AppConfig(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)),
                                QUrl(QStringLiteral("ws://127.0.0.1:%1/v1/realtime").arg(port)), environment);
}
