#pragma once

#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace velmarisa {

// What a player still has to give before tournaments accept them, in the order the reminder names it:
// "имя" (a display name shorter than two characters, or the placeholder "Игрок"), "город", "дату рождения".
[[nodiscard]] QStringList missingProfileItems(const QJsonObject& profile);
// "Укажите город, дату рождения"; empty when nothing is missing.
[[nodiscard]] QString profileReadinessLine(const QJsonObject& profile);

// The readiness rule for the views.
class ProfileReadiness : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The reminder's line for a profile record; empty when the profile is complete.
    Q_INVOKABLE [[nodiscard]] QString missingLine(const QVariantMap& profile) const;
};

} // namespace velmarisa
