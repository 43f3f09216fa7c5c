#pragma once

// Exposes the spectator screen's model to the views.

#include "features/audience/spectator_session.h"

#include <QtQml/qqml.h>

namespace velmarisa::foreign {

struct SpectatorSessionType {
    Q_GADGET
    QML_FOREIGN(velmarisa::SpectatorSession)
    QML_NAMED_ELEMENT(SpectatorSession)
};

} // namespace velmarisa::foreign
