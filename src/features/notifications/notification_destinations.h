#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

namespace velmarisa {

// Where a tapped notification leads. The inbox is handed one by whoever opens it; the shell knows the
// screens behind the destinations.
class NotificationDestinations : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by whoever opens the inbox")

public:
    using QObject::QObject;

    // Opens the notification's destination and completes once that page has been closed again; completes
    // at once with a message for the player when there is nothing to open. A failure to find the
    // destination propagates.
    [[nodiscard]] virtual QCoro::Task<QString> open(QJsonObject notification) = 0;
};

} // namespace velmarisa
