#pragma once

#include "app_environment.h"
#include "build_settings.h"

#include <QObject>
#include <QUrl>

#include <QtQml/qqmlregistration.h>
#include <stdexcept>
#include <variant>

namespace velmarisa {

// A build-time setting that does not describe a usable configuration. Start-up ends with its message.
class ConfigurationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The immutable start-up configuration; every API client and screen that talks to the service receives it.
class AppConfig {
    Q_GADGET
    QML_VALUE_TYPE(appConfig)
    Q_PROPERTY(QUrl apiBaseUrl READ apiBaseUrl CONSTANT)
    Q_PROPERTY(QUrl webSocketUrl READ webSocketUrl CONSTANT)
    Q_PROPERTY(velmarisa::AppEnvironment environment READ environment CONSTANT)

public:
    AppConfig() = default;
    AppConfig(QUrl apiBaseUrl, QUrl webSocketUrl, AppEnvironment environment)
        : m_apiBaseUrl(std::move(apiBaseUrl)), m_webSocketUrl(std::move(webSocketUrl)),
          m_environment(environment) {}

    // Validates the three settings in order; the first failing rule gives the message.
    [[nodiscard]] static std::variant<AppConfig, QString>
    validate(const QString& appEnv, const QString& apiBaseUrl, const QString& webSocketUrl);
    // The configuration of these build settings; throws ConfigurationError.
    [[nodiscard]] static AppConfig fromBuild(const BuildSettings& settings);

    [[nodiscard]] const QUrl& apiBaseUrl() const { return m_apiBaseUrl; }
    [[nodiscard]] const QUrl& webSocketUrl() const { return m_webSocketUrl; }
    [[nodiscard]] AppEnvironment environment() const { return m_environment; }

    friend bool operator==(const AppConfig&, const AppConfig&) = default;

private:
    QUrl m_apiBaseUrl;
    QUrl m_webSocketUrl;
    AppEnvironment m_environment = AppEnvironment::production;
};

} // namespace velmarisa

Q_DECLARE_METATYPE(velmarisa::AppConfig)
