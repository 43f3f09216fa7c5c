#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

namespace velmarisa {

Q_NAMESPACE

enum class AppEnvironment { development, test, staging, production };
Q_ENUM_NS(AppEnvironment)

[[nodiscard]] QString environmentName(AppEnvironment environment);
// Exact, case-sensitive match of the names above.
[[nodiscard]] std::optional<AppEnvironment> environmentFromName(const QString& name);

} // namespace velmarisa
