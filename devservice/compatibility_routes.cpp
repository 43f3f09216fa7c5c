/*
 * Answers whether a client version is recent enough, checking the request first, then the
 * service's mode, then the version. The mode is held by reference and read at each request, so a
 * change to it shows in the next answer; the referenced object must outlive this one.
 */
#include "compatibility_routes.h"

namespace devservice {

namespace {
const QString kMinimumVersion = QStringLiteral("1.1.7");

// Dotted version numbers compared part by part; a malformed part counts as 0.
int compareVersions(const QString& left, const QString& right) {
    const QStringList a = left.split(QLatin1Char('.'));
    const QStringList b = right.split(QLatin1Char('.'));
    // Parts compare as numbers, so 1.1.10 is above 1.1.7, and a missing part is 0, so 1.2 equals
    // 1.2.0.
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const int x = i < a.size() ? a[i].toInt() : 0;
        const int y = i < b.size() ? b[i].toInt() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}
} // namespace

CompatibilityRoutes::CompatibilityRoutes(Router& router, const CompatibilityMode& mode) : m_mode(mode) {
    router.add("GET", QStringLiteral("/compatibility"), handlerOf(this, &CompatibilityRoutes::compatibility));
}

Reply CompatibilityRoutes::compatibility(const Call& call) {
    for (const QString& key :
         {QStringLiteral("appVersion"), QStringLiteral("protocolVersion"), QStringLiteral("platform")}) {
        // Only appVersion affects the answer; the other two merely have to be present.
        if (call.query(key).isEmpty())
            return Reply::error(400, QStringLiteral("INVALID_QUERY"), key + QStringLiteral(" is required"));
    }
    if (!call.header("x-player-version"))
        return Reply::error(400, QStringLiteral("PLAYER_VERSION_REQUIRED"));
    if (call.header("authorization"))
        return Reply::error(400, QStringLiteral("UNEXPECTED_AUTHORIZATION"));
    // Placed after the request checks, so a malformed request gets its 400 even in failing mode.
    if (m_mode == CompatibilityMode::failing)
        return Reply::error(503, QStringLiteral("SERVICE_UNAVAILABLE"));

    // The upgrade control behaves as if a newer minimum had been published.
    const QString minimum =
        m_mode == CompatibilityMode::upgradeRequired ? QStringLiteral("1.2.0") : kMinimumVersion;
    // 1.1.7 against 1.2.0 differs at the second part, giving -1 and UPGRADE_REQUIRED, still with
    // status 200.
    const bool supported = compareVersions(call.query(QStringLiteral("appVersion")), minimum) >= 0;
    return Reply::json(200, {{"status", supported ? "COMPATIBLE" : "UPGRADE_REQUIRED"},
                             {"minimumSupportedVersion", minimum}});
}

} // namespace devservice
