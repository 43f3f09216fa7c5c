#pragma once

#include <QQuickItem>
#include <QString>

// An object of the visual tree (items and their non-visual children, whatever their QObject parent) of
// that type and name; any of its type when no name is given.
template <typename T> T* findInTree(QQuickItem* item, const QString& name = {}) {
    if (!item)
        return nullptr;
    if (auto* self = qobject_cast<T*>(item); self && (name.isEmpty() || item->objectName() == name))
        return self;
    for (QObject* child : item->children()) {
        if (auto* found = qobject_cast<T*>(child); found && (name.isEmpty() || child->objectName() == name))
            return found;
    }
    for (QQuickItem* child : item->childItems()) {
        if (T* found = findInTree<T>(child, name))
            return found;
    }
    return nullptr;
}
