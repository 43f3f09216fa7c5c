/*
 * Registers the score formatter and four results models with QML through wrapper structs that have
 * no code of their own. The macros in each one decide whether views share an instance, create
 * their own or only receive one.
 */
#pragma once

// Exposes score formatting (the singleton Scores) and the results and standings models to the views.

#include "features/results/game_live_standings_state.h"
#include "features/results/live_standings_rows.h"
#include "features/results/result_view_state.h"
#include "features/results/scores.h"
#include "features/results/tournament_standings_state.h"

#include <QtQml/qqml.h>

namespace velmarisa::foreign {

// The engine supplies one shared Scores object, which views call by type name without declaring
// it.
struct ScoresType {
    Q_GADGET
    QML_FOREIGN(velmarisa::Scores)
    QML_NAMED_ELEMENT(Scores)
    QML_SINGLETON
};

struct GameLiveStandingsStateType {
    Q_GADGET
    QML_FOREIGN(velmarisa::GameLiveStandingsState)
    QML_NAMED_ELEMENT(GameLiveStandingsState)
};

// Views get these rows from another object; declaring them in QML is an error.
struct LiveStandingsRowsType {
    Q_GADGET
    QML_FOREIGN(velmarisa::LiveStandingsRows)
    QML_NAMED_ELEMENT(LiveStandingsRows)
    QML_UNCREATABLE("Owned by the live standings")
};

struct TournamentStandingsStateType {
    Q_GADGET
    QML_FOREIGN(velmarisa::TournamentStandingsState)
    QML_NAMED_ELEMENT(TournamentStandingsState)
};

struct ResultViewStateType {
    Q_GADGET
    QML_FOREIGN(velmarisa::ResultViewState)
    QML_NAMED_ELEMENT(ResultViewState)
};

} // namespace velmarisa::foreign
