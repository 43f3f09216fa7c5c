#pragma once

// Exposes score formatting (the singleton Scores) and the results and standings models to the views.

#include "features/results/scores.h"

#include <QtQml/qqml.h>

namespace velmarisa::foreign {

struct ScoresType {
    Q_GADGET
    QML_FOREIGN(velmarisa::Scores)
    QML_NAMED_ELEMENT(Scores)
    QML_SINGLETON
};

} // namespace velmarisa::foreign
