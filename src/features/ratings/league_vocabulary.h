#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace velmarisa {

// The league pictures and public league names for the views, taking the values QML holds (absent as
// undefined or null). Stateless, so one instance serves as a QML singleton.
class LeagueVocabulary : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The badge picture's asset path, or the empty text when there is none (the view draws a hexagon).
    Q_INVOKABLE [[nodiscard]] QString leagueBadgeAsset(const QVariant& badgeKey,
                                                       const QVariant& leagueCode) const;
    Q_INVOKABLE [[nodiscard]] QString publicLeagueName(const QVariant& leagueCode) const;
};

} // namespace velmarisa
