// The practice game state as the service sends it: any JSON object gives a view the screen can show, or a
// decode error that the screen shows as its network message; never a crash.
#include "fuzz_check.h"
#include "json_input.h"

#include "features/practice/practice_view.h"
#include "network/unexpected_errors.h"

#include <QJsonArray>
#include <QJsonObject>

#include <limits>

using namespace velmarisa;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<QJsonValue> root = jsonValueOf(data, size);
    if (!root || !root->isObject())
        return 0;
    const QJsonObject state = root->toObject();
    PracticeView view;
    try {
        view = PracticeView::fromState(state);
    } catch (const DecodeError&) {
        return 0;
    }
    // "Вопрос n из m": the index is one of the questions counted.
    FUZZ_CHECK(view.questionIndex >= 0 && view.questionIndex < view.questionCount);
    FUZZ_CHECK(view.secondsLeft >= 0);
    FUZZ_CHECK(view.phase == state.value(QLatin1String("phase")).toString());
    if (view.isQuestion()) {
        const QJsonArray options = state.value(QLatin1String("question"))[QLatin1String("options")].toArray();
        FUZZ_CHECK(view.options.size() == options.size());
        for (qsizetype i = 0; i < options.size(); ++i) {
            FUZZ_CHECK(view.options[i].key == options[i][QLatin1String("key")].toString());
            FUZZ_CHECK(view.options[i].value(PracticeOption::TextRole).toString() == view.options[i].text);
        }
    } else if (view.isFinished()) {
        // "n из m" correct answers.
        FUZZ_CHECK(view.correct >= 0 && view.correct <= view.questionCount);
    } else {
        FUZZ_CHECK(view.outcome == state.value(QLatin1String("result"))[QLatin1String("outcome")].toString());
    }
    return 0;
}
