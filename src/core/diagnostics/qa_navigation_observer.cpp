/*
 * Turns page changes into navigation.push and navigation.replace events with a single "route"
 * field. It keeps no state and leaves the decision whether anything is written to
 * QaDiagnostics::event, so the navigator can call it in any environment.
 */
#include "qa_navigation_observer.h"

#include "qa_diagnostics.h"

namespace velmarisa {

namespace {
QString routeLabel(const QString& routeName, const QString& typeName) {
    return routeName.isEmpty() ? typeName : routeName;
}
} // namespace

void QaNavigationObserver::didPush(const QString& routeName, const QString& typeName) const {
    QaDiagnostics::event(QStringLiteral("navigation.push"),
                         {{QStringLiteral("route"), routeLabel(routeName, typeName)}});
}

void QaNavigationObserver::didReplace(const QString& routeName, const QString& typeName) const {
    QaDiagnostics::event(QStringLiteral("navigation.replace"),
                         {{QStringLiteral("route"), routeLabel(routeName, typeName)}});
}

} // namespace velmarisa
