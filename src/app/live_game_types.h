/*
 * Registers three core classes and one namespace as QML types through wrappers that hold only
 * macros. Nothing creates the structs; their static meta-objects carry the registration, and QML
 * works with the foreign type itself.
 */
#pragma once

// Exposes the live game screen's models of the core library to the views.

#include "features/gameplay/answer_ui_state.h"
#include "features/gameplay/game_package_progress.h"
#include "features/gameplay/game_picture_loader.h"
#include "features/gameplay/live_game_session.h"
#include "realtime/realtime_phase.h"

#include <QtQml/qqml.h>

namespace velmarisa::foreign {

struct LiveGameSessionType {
    Q_GADGET
    QML_FOREIGN(velmarisa::LiveGameSession)
    QML_NAMED_ELEMENT(LiveGameSession)
};

// Views can name this type and read its members, but creating one in QML fails with the message
// below.
struct GamePackageProgressType {
    Q_GADGET
    QML_FOREIGN(velmarisa::GamePackageProgress)
    QML_NAMED_ELEMENT(GamePackageProgress)
    QML_UNCREATABLE("Owned by the live game session")
};

struct GamePictureLoaderType {
    Q_GADGET
    QML_FOREIGN(velmarisa::GamePictureLoader)
    QML_NAMED_ELEMENT(GamePictureLoader)
};

namespace answer_ui_state_foreign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(velmarisa::answer_ui_state)
QML_NAMED_ELEMENT(AnswerUiState)
} // namespace answer_ui_state_foreign

} // namespace velmarisa::foreign
