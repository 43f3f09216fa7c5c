#pragma once

#include "answer_ui_state.h"

#include <QChar>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace velmarisa {

// The letter of the option at this position (from 0): А, Б, В, Г, Д, …
[[nodiscard]] QChar optionLetter(int index);
// The option that a typed key chooses: digits 1–9, the option letters (А, Б, В…) and the Latin letters in
// the same order (A, B, C…), either case; -1 for any other key.
[[nodiscard]] int optionIndexForKey(const QString& text);

// What the main action of the game screen says, shows and allows.
struct MainAction {
    QString label;
    bool lockIcon = false; // a lock while the answer is locked, else the lightning
    bool enabled = false;

    friend bool operator==(const MainAction&, const MainAction&) = default;
};

struct MainActionInput {
    bool hasReveal = false;
    AnswerUiState answerState = AnswerUiState::Ready;
    bool answerAccepted = false;
    bool timeUp = false;
    bool automaticProgression = false;
    bool lastQuestion = false; // remainingQuestionCount is 0
    std::optional<int> revealSeconds;
    bool optionSelected = false;
    bool live = false;
};

[[nodiscard]] MainAction mainAction(const MainActionInput& input);

// The result of the last question as its card shows it.
struct RevealCard {
    enum class Outcome { correct, timeOut, wrong };
    Outcome outcome = Outcome::timeOut;
    QString title;
    QString pointsLine;
    QString correctAnswerLine;  // empty: not shown
    QString selectedAnswerLine; // empty: not shown
    QString noAnswerLine;       // empty: not shown
};

[[nodiscard]] RevealCard revealCard(const QJsonObject& reveal);

// Whether a loosely typed state value is given at all (absent and null are not).
[[nodiscard]] bool present(const QJsonValue& value);

} // namespace velmarisa
