/*
 * Registers the tournament models with QML through wrapper structs made only of macros. Most
 * become types that a screen declares for itself; the vocabulary is shared, two models are only
 * handed out by their owners, and the filters are a value type.
 */
#pragma once

// Exposes the tournament vocabulary (the singleton TournamentVocabulary) and the tournament screen models
// of the core library to the views.

#include "features/tournaments/k4_favorite_tournaments_model.h"
#include "features/tournaments/k4_favorites.h"
#include "features/tournaments/k4_tournaments_state.h"
#include "features/tournaments/tournament_card_list.h"
#include "features/tournaments/k4_lobby.h"
#include "features/tournaments/k4_tournament_detail.h"
#include "features/tournaments/k4_tournament_rules.h"
#include "features/tournaments/tournament_vocabulary.h"

#include <QtQml/qqml.h>

namespace velmarisa::foreign {

// One instance per engine serves all views, which use it by name without creating it.
struct TournamentVocabularyType {
    Q_GADGET
    QML_FOREIGN(velmarisa::TournamentVocabulary)
    QML_NAMED_ELEMENT(TournamentVocabulary)
    QML_SINGLETON
};

struct K4TournamentsStateType {
    Q_GADGET
    QML_FOREIGN(velmarisa::K4TournamentsState)
    QML_NAMED_ELEMENT(K4TournamentsState)
};

struct K4FavoriteTournamentsModelType {
    Q_GADGET
    QML_FOREIGN(velmarisa::K4FavoriteTournamentsModel)
    QML_NAMED_ELEMENT(K4FavoriteTournamentsModel)
};

// QML can use the type for properties and bindings, but an attempt to create one reports the text
// below.
struct K4FavoritesType {
    Q_GADGET
    QML_FOREIGN(velmarisa::K4Favorites)
    QML_NAMED_ELEMENT(K4Favorites)
    QML_UNCREATABLE("Owned by a tournament screen")
};

// Registered although views cannot create it, so that QML knows the type of the list it receives.
struct TournamentCardListType {
    Q_GADGET
    QML_FOREIGN(velmarisa::TournamentCardList)
    QML_NAMED_ELEMENT(TournamentCardList)
    QML_UNCREATABLE("Owned by the catalogue")
};

// Value types have lower-case names in QML and are copied on assignment, so changing a copy does
// not change the filters it came from.
struct K4TournamentFiltersType {
    Q_GADGET
    QML_FOREIGN(velmarisa::K4TournamentFilters)
    QML_VALUE_TYPE(k4TournamentFilters)
};

struct K4TournamentDetailType {
    Q_GADGET
    QML_FOREIGN(velmarisa::K4TournamentDetail)
    QML_NAMED_ELEMENT(K4TournamentDetail)
};

struct K4TournamentRulesType {
    Q_GADGET
    QML_FOREIGN(velmarisa::K4TournamentRules)
    QML_NAMED_ELEMENT(K4TournamentRules)
};

struct K4LobbyType {
    Q_GADGET
    QML_FOREIGN(velmarisa::K4Lobby)
    QML_NAMED_ELEMENT(K4Lobby)
};

} // namespace velmarisa::foreign
