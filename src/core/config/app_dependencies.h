#pragma once

#include "app_config.h"

#include <QObject>

namespace velmarisa {

// What the root component hands down the screen tree; created once and never replaced.
class AppDependencies : public QObject {
    Q_OBJECT
    /// The start-up configuration.
    Q_PROPERTY(velmarisa::AppConfig config READ config CONSTANT)

public:
    explicit AppDependencies(AppConfig config, QObject* parent = nullptr)
        : QObject(parent), m_config(std::move(config)) {}

    [[nodiscard]] const AppConfig& config() const { return m_config; }

private:
    AppConfig m_config;
};

} // namespace velmarisa
