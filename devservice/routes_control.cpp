/*
 * Offers two development routes: a health probe that always answers ok, and a switch that sets the
 * service's compatibility mode.
 */
#include "dev_service.h"

#include <QJsonDocument>

namespace devservice {

void DevService::addControlRoutes() {
    m_router.add("GET", QStringLiteral("/__dev/health"), [](const Call&) {
        return Reply::json(200, {{"ok", true}});
    });

    // {"mode": "normal" | "upgrade" | "fail"}
    m_router.add("POST", QStringLiteral("/__dev/compatibility"), [this](const Call& call) {
        // Malformed JSON, a non-object body or a missing mode all give an empty string here, which
        // ends in INVALID_MODE with the current mode unchanged.
        const QString mode = QJsonDocument::fromJson(call.request.body()).object().value("mode").toString();
        if (mode == QLatin1String("normal"))
            m_compatibilityMode = CompatibilityMode::normal;
        else if (mode == QLatin1String("upgrade"))
            m_compatibilityMode = CompatibilityMode::upgradeRequired;
        else if (mode == QLatin1String("fail"))
            m_compatibilityMode = CompatibilityMode::failing;
        else
            return Reply::error(400, QStringLiteral("INVALID_MODE"));
        return Reply::json(200, {{"mode", mode}});
    });
}

} // namespace devservice
