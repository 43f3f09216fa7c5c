#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace velmarisa {

// Score and name formatting for the views, taking what QML holds (JS objects, numbers, undefined).
// Stateless, so one instance serves as a QML singleton.
class Scores : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // formatTournamentScore of a plain and an exact value.
    Q_INVOKABLE [[nodiscard]] QString format(const QVariant& plain, const QVariant& exact) const;
    // publicPlayerName of a standings row.
    Q_INVOKABLE [[nodiscard]] QString playerName(const QVariant& row) const;
};

} // namespace velmarisa
