#pragma once

#include "navigation/navigator.h"
#include "screen_routes.h"
#include "session/session_context.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtDebug>

#include "velmarisa_modules.h"
#include <memory>

// The client's navigator with its routes, shown in the window (objectName "stack"), with a tournament's
// detail page opened on it as the catalogue opens it. Null (with the engine's errors printed) when the page
// cannot be made.
inline std::unique_ptr<QQuickItem> openDetailPage(QQmlEngine& engine, QQuickWindow& window,
                                                  velmarisa::Navigator& navigator,
                                                  velmarisa::SessionContext* session,
                                                  const QString& tournamentId) {
    velmarisa::addScreenRoutes(navigator);
    QQmlComponent component(&engine);
    component.setData(QByteArray("import QtQuick\n") + kVelmarisaImports +
                          "NavigatorView { objectName: \"stack\"; anchors.fill: parent }\n",
                      QUrl("qrc:/test/Detail.qml"));
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{"navigator", QVariant::fromValue(&navigator)}})));
    if (!root) {
        qWarning() << component.errorString();
        return nullptr;
    }
    root->setParentItem(window.contentItem());
    root->setSize(window.size());
    if (!navigator.open(QStringLiteral("tournamentDetail"),
                        {{"session", QVariant::fromValue(session)}, {"tournamentId", tournamentId}}))
        return nullptr;
    return root;
}
