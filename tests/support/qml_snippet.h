#pragma once

#include "velmarisa_modules.h"
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtDebug>

// Creates a QML snippet that imports QtQuick and every Velmarisa module inside the window's content item,
// with these initial (required) properties; null (with the engine's errors printed) when it cannot be
// created.
inline QQuickItem* createSnippet(QQmlEngine& engine, QQuickWindow& window, const QByteArray& body,
                                 const QVariantMap& properties = {}) {
    QQmlComponent component(&engine);
    component.setData(QByteArray("import QtQuick\n") + kVelmarisaImports + body,
                      QUrl("qrc:/test/Snippet.qml"));
    auto* item = qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties));
    if (!item) {
        qWarning() << component.errorString();
        return nullptr;
    }
    item->setParentItem(window.contentItem());
    return item;
}
