#pragma once

// Exposes the tournament vocabulary (the singleton TournamentVocabulary) and the tournament screen models
// of the core library to the views.

#include "features/tournaments/k4_lobby.h"
#include "features/tournaments/k4_tournament_detail.h"
#include "features/tournaments/k4_tournament_rules.h"
#include "features/tournaments/tournament_vocabulary.h"

#include <QtQml/qqml.h>

namespace velmarisa::foreign {

struct TournamentVocabularyType {
    Q_GADGET
    QML_FOREIGN(velmarisa::TournamentVocabulary)
    QML_NAMED_ELEMENT(TournamentVocabulary)
    QML_SINGLETON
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
