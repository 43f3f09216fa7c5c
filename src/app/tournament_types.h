#pragma once

// Exposes the tournament vocabulary of the core library to the views as the singleton TournamentVocabulary.

#include "features/tournaments/tournament_vocabulary.h"

#include <QtQml/qqml.h>

namespace velmarisa::foreign {

struct TournamentVocabularyType {
    Q_GADGET
    QML_FOREIGN(velmarisa::TournamentVocabulary)
    QML_NAMED_ELEMENT(TournamentVocabulary)
    QML_SINGLETON
};

} // namespace velmarisa::foreign
