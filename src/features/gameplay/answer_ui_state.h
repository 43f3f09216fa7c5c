#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace velmarisa {

namespace answer_ui_state {
Q_NAMESPACE
QML_NAMED_ELEMENT(AnswerUiState)

// Where the player's answer to the current question stands. The enumerators begin with a capital letter:
// QML reaches no other.
enum class AnswerUiState {
    Ready,   // the player may choose and submit
    Sending, // an answer is on its way
    Locked,  // no more answers for this question
};
Q_ENUM_NS(AnswerUiState)
} // namespace answer_ui_state

using answer_ui_state::AnswerUiState;

} // namespace velmarisa
