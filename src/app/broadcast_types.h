#pragma once

// Exposes the spectator screen's model to the views.

#include "features/audience/broadcast_session.h"

#include <QtQml/qqml.h>

namespace velmarisa::foreign {

struct BroadcastSessionType {
    Q_GADGET
    QML_FOREIGN(velmarisa::BroadcastSession)
    QML_NAMED_ELEMENT(BroadcastSession)
};

} // namespace velmarisa::foreign
