/*
 * Reads one JSON game state into a PracticeView, or throws when it cannot be shown. The small
 * readers at the top each fetch one key and throw instead of falling back to a default.
 * PracticeView::fromState reads the keys common to all phases first, then lets the phase pick
 * which further fields are filled; the rest keep their defaults. PracticeOption names its roles
 * and answers them for the list model.
 */
#include "practice_view.h"

#include "network/unexpected_errors.h"
#include "time/iso_date_time.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmarisa {

namespace {

// A whole number that an int holds: a count of questions has no use for more.
int wholeNumber(const QJsonObject& state, const char* key) {
    const QJsonValue value = state.value(QLatin1String(key));
    const double number = value.toDouble();
    if (!value.isDouble() || number != std::trunc(number) || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        throw TypeError(std::string("the practice state has no whole number ") + key);
    return static_cast<int>(number);
}

QString text(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        throw TypeError(std::string("the practice state has no text ") + key);
    return value.toString();
}

QDateTime time(const QJsonObject& state, const char* key) {
    // A missing or non-string value throws TypeError inside text; FormatError is left for a string
    // that does not parse.
    const std::optional<QDateTime> parsed = parseIsoDateTime(text(state, key));
    if (!parsed)
        throw FormatError(std::string("the practice state has an unreadable ") + key);
    return *parsed;
}

QJsonObject object(const QJsonObject& state, const char* key) {
    const QJsonValue value = state.value(QLatin1String(key));
    if (!value.isObject())
        throw TypeError(std::string("the practice state has no object ") + key);
    return value.toObject();
}

} // namespace

QHash<int, QByteArray> PracticeOption::roleNames() {
    return {{KeyRole, "key"}, {TextRole, "text"}};
}

QVariant PracticeOption::value(int role) const {
    switch (role) {
    case KeyRole:
        return key;
    case TextRole:
        return text;
    default:
        return {};
    }
}

PracticeView PracticeView::fromState(const QJsonObject& state) {
    PracticeView view;
    view.phase = text(state, "phase");
    view.questionIndex = wholeNumber(state, "questionIndex");
    view.questionCount = wholeNumber(state, "questionCount");
    // The index counts from 0: with 10 questions 0 to 9 pass and 10 throws. A count of 0 is
    // refused too.
    if (view.questionIndex < 0 || view.questionCount <= 0 || view.questionIndex >= view.questionCount)
        throw TypeError("the practice state counts its questions wrongly");
    // Both times come from the state, so the device clock plays no part. Adding 999 before
    // dividing rounds up: 1 ms and 1000 ms give 1 second, 1001 ms gives 2.
    const qint64 ms = time(state, "serverTime").msecsTo(time(state, "deadline"));
    // A deadline decades away shows the most seconds an int holds.
    view.secondsLeft =
        ms <= 0 ? 0 : static_cast<int>(std::min<qint64>((ms + 999) / 1000, std::numeric_limits<int>::max()));

    if (view.isQuestion()) {
        const QJsonObject question = object(state, "question");
        view.questionText = text(question, "text");
        // An empty array passes and leaves the question without options.
        const QJsonValue options = question.value(QLatin1String("options"));
        if (!options.isArray())
            throw TypeError("the practice question has no options");
        for (const QJsonValue option : options.toArray()) {
            if (!option.isObject())
                throw TypeError("a practice option is not an object");
            view.options.append({text(option.toObject(), "key"), text(option.toObject(), "text")});
        }
    } else if (view.isFinished()) {
        view.correct = wholeNumber(state, "correct");
        if (view.correct < 0 || view.correct > view.questionCount)
            throw TypeError("the practice state counts its correct answers wrongly");
    } else {
        // An unknown phase lands here as well, so it must carry a result object.
        const QJsonObject result = object(state, "result");
        view.outcome = text(result, "outcome");
        view.correctText = text(result, "correctText");
        // Only an absent key leaves selectedText unset; a null under the key throws.
        if (result.contains(QLatin1String("selectedText")))
            view.selectedText = text(result, "selectedText");
    }
    return view;
}

} // namespace velmarisa
