#pragma once

#include "live_game_labels.h"
#include "live_game_rows.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace velmarisa {

// What the game screen draws from one state, made once when the state changes instead of on every read
// of a property. Moments stay moments here: the session counts the seconds to them with its clock.
struct LiveGameView {
    QString title;
    bool consecutiveCorrectBanner = false;
    QString scoreText;
    QString placeText;
    std::optional<double> progressFraction;
    QString counterText;
    bool finished = false;
    bool hasReveal = false;
    RevealCard reveal;
    QString topicLine;
    QString speedBonusLine;
    QString questionText;
    // The current question, empty without one.
    QJsonObject question;
    // The current question, or during a reveal the last one seen.
    QJsonObject questionInUse;
    // The picture's address as the state gives it (relative to the API), empty without one.
    QString picturePath;
    std::optional<QDateTime> answerDeadline;
    std::optional<QDateTime> revealEnd;
    // Past this moment the state may be stale: the answer deadline when the question names one (an
    // unreadable one counts as none), else the end of the reveal.
    std::optional<QDateTime> staleAfter;
    bool automaticProgression = false;
    bool lastQuestion = false;
    // The options as the question gives them; the answer's marks are added by the session.
    QList<AnswerOptionRow> options;
    QList<MediaChipRow> mediaChips;
    // The first 50 standings rows.
    QVariantList standings;
    QVariant ownPlace;
    QVariantList leagueStandings;
    QVariant participantCount;
    // What the standings were made from, to tell whether they changed.
    QJsonObject standingsSource;

    // `state` is the last state read, if any; `record` the active game; `lastQuestion` the last question
    // seen, shown during a reveal.
    [[nodiscard]] static LiveGameView from(const std::optional<QJsonObject>& state, const QJsonObject& record,
                                           const QJsonObject& lastQuestion);
};

} // namespace velmarisa
