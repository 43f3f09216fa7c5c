#pragma once

#include "session/session_context.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtDebug>

#include <memory>

// A navigator (objectName "stack") in the window with a tournament's detail page opened on it, as the
// catalogue opens it; null (with the engine's errors printed) when the page cannot be made.
inline std::unique_ptr<QQuickItem> openDetailPage(QQmlEngine& engine, QQuickWindow& window,
                                                  velmarisa::SessionContext* session,
                                                  const QString& tournamentId) {
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport QtQuick.Controls\nimport Velmarisa\nItem {\n"
                      "  anchors.fill: parent\n"
                      "  StackView { id: stack; objectName: \"stack\"; anchors.fill: parent }\n"
                      "  Component { id: detailPage; TournamentDetailPage {} }\n"
                      "  function openDetail(session, id) {\n"
                      "    stack.push(detailPage, { session: session, tournamentId: id })\n"
                      "  }\n"
                      "}\n",
                      QUrl("qrc:/test/Detail.qml"));
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
    if (!root) {
        qWarning() << component.errorString();
        return nullptr;
    }
    root->setParentItem(window.contentItem());
    if (!QMetaObject::invokeMethod(root.get(), "openDetail",
                                   Q_ARG(QVariant, QVariant::fromValue<QObject*>(session)),
                                   Q_ARG(QVariant, tournamentId)))
        return nullptr;
    return root;
}
