/*
 * Registers a health check and two POST controls on the router. The controls parse a JSON body,
 * refuse unusable values with 400, and otherwise write through references to a mode and an
 * override list that belong to the caller, so other holders of those objects see the change.
 */
#include "service_controls.h"

#include <QJsonDocument>

namespace devservice {

// The handlers are bound to this object and it keeps references to `mode` and `overrides`, so all
// three must live as long as the router may call them.
ServiceControls::ServiceControls(Router& router, CompatibilityMode& mode, ReplyOverrides& overrides)
    : m_mode(mode), m_overrides(overrides) {
    router.add("GET", QStringLiteral("/__dev/health"), [](const Call&) {
        return Reply::json(200, {{"ok", true}});
    });
    router.add("POST", QStringLiteral("/__dev/compatibility"),
               handlerOf(this, &ServiceControls::setCompatibility));
    router.add("POST", QStringLiteral("/__dev/fail-next"), handlerOf(this, &ServiceControls::failNext));
}

// {"mode": "normal" | "upgrade" | "fail"}
Reply ServiceControls::setCompatibility(const Call& call) {
    // A body that is not a JSON object ends up as an empty mode and falls through to the 400,
    // leaving the current mode as it was.
    const QString mode = QJsonDocument::fromJson(call.request.body()).object().value("mode").toString();
    if (mode == QLatin1String("normal"))
        m_mode = CompatibilityMode::normal;
    else if (mode == QLatin1String("upgrade"))
        m_mode = CompatibilityMode::upgradeRequired;
    else if (mode == QLatin1String("fail"))
        m_mode = CompatibilityMode::failing;
    else
        return Reply::error(400, QStringLiteral("INVALID_MODE"));
    return Reply::json(200, {{"mode", mode}});
}

// {"method": "GET", "path": "/v1/...", "status": 503, "code": "...", "times": n}: the next n requests to that
// path (without its query) are refused so.
Reply ServiceControls::failNext(const Call& call) {
    const QJsonObject body = QJsonDocument::fromJson(call.request.body()).object();
    // Upper-casing lets "get" stand for "GET".
    const QString method = body.value("method").toString().toUpper();
    const QString path = body.value("path").toString();
    // toInt falls back to its default for a missing value and also for one that is not a whole
    // number, so "times": 2.5 counts as 1. A whole number out of range is refused below.
    const int status = body.value("status").toInt(503);
    const int times = body.value("times").toInt(1);
    if (method.isEmpty() || !path.startsWith(u'/') || status < 400 || status > 599 || times < 1)
        return Reply::error(400, QStringLiteral("INVALID_REQUEST"),
                            QStringLiteral("method, path, status 400-599 and times >= 1 are required"));
    m_overrides.failNext(method.toLatin1(), path, status,
                         body.value("code").toString(QStringLiteral("SERVICE_UNAVAILABLE")), times);
    return Reply::json(200, {{"method", method}, {"path", path}, {"status", status}, {"times", times}});
}

} // namespace devservice
