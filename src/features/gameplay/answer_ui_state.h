#pragma once

#include <QObject>

namespace velmarisa {

namespace answer_ui_state {
Q_NAMESPACE

// Where the player's answer to the current question stands.
enum class AnswerUiState {
    ready,   // the player may choose and submit
    sending, // an answer is on its way
    locked,  // no more answers for this question
};
Q_ENUM_NS(AnswerUiState)
} // namespace answer_ui_state

using answer_ui_state::AnswerUiState;

} // namespace velmarisa
