#pragma once

#include <QObject>
#include <QString>

namespace velmarisa {

// Told by the root navigator about page changes; logs pushes and replacements (pops are not logged).
class QaNavigationObserver : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The route's name, or its type name when it has none.
    Q_INVOKABLE void didPush(const QString& routeName, const QString& typeName) const;
    Q_INVOKABLE void didReplace(const QString& routeName, const QString& typeName) const;
};

} // namespace velmarisa
