#pragma once

#include <QJsonObject>
#include <QString>

namespace velmarisa {

// The one action the detail screen offers for a tournament record (with "activeGame" added).
struct TournamentDetailAction {
    enum class Kind {
        results,
        returnToGame,
        unavailable,
        completeProfile,
        confirmIdentity,
        enterLobby,
        enroll
    };

    Kind kind = Kind::enroll;
    QString label;
    bool enabled = true;
    // The orange-to-green style of actions that take the player into a game.
    bool energetic = false;
    bool large = false;

    friend bool operator==(const TournamentDetailAction&, const TournamentDetailAction&) = default;
};

// The first action that applies, in the order: finished, running game of this tournament, subscription,
// incomplete profile, identity confirmation, then enrolment. enrolmentBusy disables the enrolment action.
[[nodiscard]] TournamentDetailAction tournamentDetailAction(const QJsonObject& tournament,
                                                            const QString& tournamentId, bool enrolmentBusy);

// The reason codes hold ALREADY_REGISTERED.
[[nodiscard]] bool alreadyRegistered(const QJsonObject& tournament);
// "eligibility.eligible" is exactly true.
[[nodiscard]] bool eligibleToEnrol(const QJsonObject& tournament);

} // namespace velmarisa
