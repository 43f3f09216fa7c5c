#pragma once

#include <QQuickItem>

namespace velmarisa {

// The first screen model of type Model in the item tree under `item`, depth first: the developer options
// that play by themselves drive a screen through its model, as its view does.
template <typename Model> Model* findScreenModel(QQuickItem* item) {
    if (!item)
        return nullptr;
    for (QObject* child : item->children()) {
        if (auto* model = qobject_cast<Model*>(child))
            return model;
    }
    for (QQuickItem* child : item->childItems()) {
        if (auto* model = findScreenModel<Model>(child))
            return model;
    }
    return nullptr;
}

} // namespace velmarisa
