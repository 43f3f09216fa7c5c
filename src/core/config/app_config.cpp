/*
 * Turns three build strings into a checked configuration. The checks run in order and stop at the
 * first failure, whose message is returned in place of a configuration; fromBuild turns that
 * message into an exception.
 */
#include "app_config.h"

#include <QStringList>

namespace velmarisa {

namespace {

// Catches addresses that parse but name no host: "https:example.com" has a scheme and a path, yet
// no authority.
bool hasAuthority(const QUrl& url) {
    return !url.authority().isEmpty();
}

} // namespace

std::variant<AppConfig, QString> AppConfig::validate(const QString& appEnv, const QString& apiBaseUrl,
                                                     const QString& webSocketUrl) {
    const auto environment = environmentFromName(appEnv);
    if (!environment)
        return QStringLiteral("Unsupported APP_ENV: ") + appEnv;
    // Only production demands encrypted schemes and a non-local API host; other environments may
    // use http and ws.
    const bool production = *environment == AppEnvironment::production;

    const QUrl api(apiBaseUrl, QUrl::TolerantMode);
    if (!api.isValid() || api.scheme().isEmpty() || !hasAuthority(api))
        return QStringLiteral("Invalid API_BASE_URL");
    if (production && api.scheme() != QLatin1String("https"))
        return QStringLiteral("Production API_BASE_URL must use HTTPS");
    // QUrl gives an IPv6 host without brackets, so "[::1]" in the address matches "::1" here.
    static const QStringList localHosts{"localhost", "127.0.0.1", "::1", "0.0.0.0"};
    if (production && localHosts.contains(api.host().toLower()))
        return QStringLiteral("Production API_BASE_URL cannot be local");

    const QUrl socket(webSocketUrl, QUrl::TolerantMode);
    if (!socket.isValid() || !hasAuthority(socket) ||
        (socket.scheme() != QLatin1String("ws") && socket.scheme() != QLatin1String("wss")))
        return QStringLiteral("Invalid WEBSOCKET_URL");
    if (production && socket.scheme() != QLatin1String("wss"))
        return QStringLiteral("Production WEBSOCKET_URL must use WSS");

    return AppConfig(api, socket, *environment);
}

AppConfig AppConfig::fromBuild(const BuildSettings& settings) {
    auto result = validate(settings.appEnv, settings.apiBaseUrl, settings.webSocketUrl);
    // The variant holds a string only on failure, so the std::get below cannot throw.
    if (auto* message = std::get_if<QString>(&result))
        throw ConfigurationError(message->toStdString());
    return std::get<AppConfig>(std::move(result));
}

} // namespace velmarisa
