#pragma once

#include "tournament_world.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace devservice {

// A tournament of the demo catalogue, its times relative to the moment of seeding.
struct DemoTournament {
    Tournament shape; // all but the times, the bots, the players, the author and the rules
    qint64 startsInSeconds = 0;
    qint64 registrationLeadSeconds = 0; // registration opens this long before the start
    int botCount = 0;
    QString authorEmail; // empty: none
    QStringList playerEmails;
    bool withRules = true;
};

// One series of the schedule that keeps the catalogue full; the series take turns.
struct ScheduledSeries {
    QString title;
    QString gameMode; // empty: none
    QString format;
};

// The wording of a tournament's rules: the opening, the paragraph of its game mode, the closing.
struct RulesWording {
    QString opening; // %1: title, %2: question count, %3: seconds per answer
    QString unknownQuestionCount;
    QList<std::pair<QString, QString>> modes; // game mode prefix, its paragraph
    QString otherModes;
    QString closing;
};

struct DemoTournaments {
    QList<DemoTournament> seeded;
    QList<ScheduledSeries> schedule;
    QString scheduleOrganizer;
    QString scheduleDescription;
    RulesWording rules;
    // Who fills the seats: bot names and the avatars they take in turn.
    QStringList botNames;
    QStringList avatarKeys;
};

} // namespace devservice
