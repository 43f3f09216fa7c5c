/*
 * Turns keys, answer state and reveal data into the letters, texts and flags that the game screen
 * shows. The functions keep no state, so their results depend on their arguments alone. mainAction
 * works by precedence, with a reveal outranking the answer state, and revealCard leans on present
 * to treat null and absent fields alike.
 */
#include "live_game_labels.h"

#include "format/tournament_score.h"
#include "json/readers.h"

namespace velmarisa {

namespace {
// Unicode places these letters one after another, which is what lets an index be added to or
// subtracted from the first; Ё lies outside that run.
constexpr char16_t kFirstLetter = u'А';
constexpr int kLetterCount = 32; // А … Я without Ё
} // namespace

QChar optionLetter(int index) {
    // The index must be 0 to 31 to stay within the alphabet; 4 gives Д.
    return QChar(char16_t(kFirstLetter + index));
}

int optionIndexForKey(const QString& text) {
    if (text.size() != 1)
        return -1;
    // Raising the case first lets one range test serve both cases: "в", "c" and "3" all give 2.
    const QChar key = text.at(0).toUpper();
    if (key >= u'1' && key <= u'9')
        return key.unicode() - u'1';
    if (key >= u'A' && key <= u'Z')
        return key.unicode() - u'A';
    if (key.unicode() >= kFirstLetter && key.unicode() < kFirstLetter + kLetterCount)
        return key.unicode() - kFirstLetter;
    return -1;
}

MainAction mainAction(const MainActionInput& input) {
    MainAction action;
    action.lockIcon = input.answerState == AnswerUiState::Locked;
    // All five conditions must hold; LiveGameSession::submit relies on this flag as well.
    action.enabled = !input.hasReveal && !input.timeUp && input.answerState == AnswerUiState::Ready &&
                     input.optionSelected && input.live;
    // Sending and Locked are tested before the time, so an answer already sent keeps its own text
    // when the clock runs out.
    if (!input.hasReveal) {
        if (input.answerState == AnswerUiState::Sending)
            action.label = QStringLiteral("Отправляем ответ…");
        else if (input.answerState == AnswerUiState::Locked)
            action.label = input.answerAccepted ? QStringLiteral("Ответ принят")
                                                : QStringLiteral("Приём ответов завершён");
        else
            action.label =
                input.timeUp ? QStringLiteral("Время вышло") : QStringLiteral("Зафиксировать ответ");
        return action;
    }
    if (!input.automaticProgression) {
        action.label = QStringLiteral("Ожидаем следующий вопрос");
        return action;
    }
    action.label = input.lastQuestion ? QStringLiteral("Итоги турнира") : QStringLiteral("Следующий вопрос");
    // Five seconds left gives "через 5 с"; zero or an unknown end gives the ellipsis.
    if (input.revealSeconds && *input.revealSeconds >= 1)
        action.label += QStringLiteral(" через %1 с").arg(*input.revealSeconds);
    else
        action.label += QStringLiteral("…");
    return action;
}

RevealCard revealCard(const QJsonObject& reveal) {
    RevealCard card;
    const QJsonValue outcome = reveal.value(QLatin1String("outcome"));
    const QString name = outcome.toString();
    // A missing outcome counts as no answer, but one that is present with an unknown name or a
    // type other than string falls through to wrong.
    const bool noAnswer =
        !present(outcome) || name == QLatin1String("SKIPPED") || name == QLatin1String("NO_ANSWER");
    if (name == QLatin1String("CORRECT")) {
        card.outcome = RevealCard::Outcome::correct;
        card.title = QStringLiteral("Верно!");
    } else if (noAnswer) {
        card.outcome = RevealCard::Outcome::timeOut;
        card.title = QStringLiteral("Время вышло");
    } else {
        card.outcome = RevealCard::Outcome::wrong;
        card.title = QStringLiteral("Неверно");
    }
    const QJsonValue earned = reveal.value(QLatin1String("earnedPoints"));
    // Missing points are formatted as 0, and the plus sign needs a number above 0.
    const QJsonValue plain = present(earned) ? earned : QJsonValue(0);
    card.pointsLine = (earned.isDouble() && earned.toDouble() > 0 ? QStringLiteral("+") : QString()) +
                      formatTournamentScore(plain, reveal.value(QLatin1String("earnedPointsExact"))) +
                      QStringLiteral(" очков");
    const QJsonValue correct = reveal.value(QLatin1String("correctAnswerText"));
    if (present(correct))
        card.correctAnswerLine = QStringLiteral("Правильный ответ: ") + json::textForm(correct);
    const QJsonValue selected = reveal.value(QLatin1String("selectedAnswerText"));
    // The no-answer line needs both a missing selected text and a no-answer outcome; a wrong
    // outcome without the text shows neither line.
    if (present(selected))
        card.selectedAnswerLine = QStringLiteral("Ваш ответ: ") + json::textForm(selected);
    else if (noAnswer)
        card.noAnswerLine = QStringLiteral("Вы не дали ответ");
    return card;
}

bool present(const QJsonValue& value) {
    return !value.isUndefined() && !value.isNull();
}

} // namespace velmarisa
