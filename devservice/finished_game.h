#pragma once

#include "demo_questions.h"
#include "exact_score.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace devservice {

// One seat of a finished game.
struct FinishedSeat {
    QString accountId; // empty for a bot
    QString displayName;
    QString avatarKey;
    int place = 0; // equal scores share a place
    ExactScore score;
    QStringList answerKeys;   // per question: the chosen option key, empty when none was given
    QList<ExactScore> earned; // per question
};

// What a game came to, as the engine reports it when the last reveal is over.
struct FinishedGame {
    QString tournamentId;
    QDateTime finishedAt;
    QList<DemoQuestion> questions;
    QList<FinishedSeat> seats; // best first
};

} // namespace devservice
