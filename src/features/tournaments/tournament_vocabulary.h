#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace velmarisa {

// The tournament vocabulary for the views: the same functions as the C++ ones, taking the
// values that QML holds (records as JS objects, absent values as undefined or null). Stateless, so one
// instance serves as a QML singleton.
class TournamentVocabulary : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE [[nodiscard]] QString tournamentStatus(const QVariant& record) const;
    Q_INVOKABLE [[nodiscard]] QString gameMode(const QVariant& gameModeLabel) const;
    // The message for the record's eligibility reason codes.
    Q_INVOKABLE [[nodiscard]] QString eligibility(const QVariant& record) const;
    // leagueNames: league code → name, as built from the league list.
    Q_INVOKABLE [[nodiscard]] QString tournamentLeagueLabel(const QVariant& allowedLeagueCodes,
                                                            const QVariantMap& leagueNames) const;
    Q_INVOKABLE [[nodiscard]] QString tournamentTrophyAsset(const QVariant& trophyKey) const;
    // The hero card's texts and picture for a tournament record, or for none (null or undefined): caption,
    // title, secondTitleLine, startLine, trophyAsset, actionLabel.
    Q_INVOKABLE [[nodiscard]] QVariantMap tournamentHero(const QVariant& record) const;
};

} // namespace velmarisa
