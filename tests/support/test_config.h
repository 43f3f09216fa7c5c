#pragma once

#include "config/app_config.h"
#include "network/qa_http_client.h"

#include <QUrl>

#include <memory>

// A configuration that points at a local service on the given port.
inline velmarisa::AppConfig
localConfig(quint16 port, velmarisa::AppEnvironment environment = velmarisa::AppEnvironment::development) {
    return velmarisa::AppConfig(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)),
                                QUrl(QStringLiteral("ws://127.0.0.1:%1/v1/realtime").arg(port)), environment);
}

// A fresh HTTP client for the API objects of a test.
inline std::shared_ptr<velmarisa::QaHttpClient> testHttp() {
    return std::make_shared<velmarisa::QaHttpClient>();
}
