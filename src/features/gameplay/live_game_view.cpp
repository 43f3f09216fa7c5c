/*
 * Turns the raw JSON session state into the ready-made values a game screen draws. from() builds a
 * fresh LiveGameView from the state, the active game record and the last question seen, and keeps
 * nothing between calls. The record only helps to find the game module, and the last question only
 * fills in during a reveal. The question in use is settled first, because the question text
 * depends on it; pictures, media chips, the deadline and the options come from the state's own
 * question.
 */
#include "live_game_view.h"

#include "format/tournament_score.h"
#include "game_presentation.h"
#include "time/iso_date_time.h"
#include "json/readers.h"

#include <QJsonArray>

#include <algorithm>
#include <utility>

namespace velmarisa {

namespace {
constexpr int kStandingsShown = 50;

std::optional<QDateTime> dateTimeOf(const QJsonValue& value) {
    if (!value.isString())
        return std::nullopt;
    return parseIsoDateTime(value.toString());
}

// Joins whichever parts are present: topic "История" with value 200 gives "История · 200 очков",
// and one part alone has no separator.
QString topicLineOf(const QJsonValue& topic, const QJsonValue& value) {
    if (!present(topic) && !present(value))
        return {};
    QStringList parts;
    if (present(topic))
        parts.append(json::textForm(topic));
    if (present(value))
        parts.append(json::textForm(value) + QStringLiteral(" очков"));
    return parts.join(QStringLiteral(" · "));
}

QString mediaIcon(const QString& kind) {
    if (kind == QLatin1String("AUDIO"))
        return QStringLiteral("audiotrack");
    if (kind == QLatin1String("VIDEO"))
        return QStringLiteral("movie");
    return QStringLiteral("table_chart");
}
} // namespace

LiveGameView LiveGameView::from(const std::optional<QJsonObject>& state, const QJsonObject& record,
                                const QJsonObject& lastQuestion) {
    // Without a state every key reads as undefined, so the code below needs no separate case for
    // it and falls through to its defaults.
    const auto value = [&state](const char* key) {
        return state ? state->value(QLatin1String(key)) : QJsonValue(QJsonValue::Undefined);
    };
    LiveGameView view;

    // The state's module id wins when it is a string; otherwise the record's is used, so the title
    // can be chosen before the first state arrives.
    const QJsonValue module = value("moduleId");
    const GamePresentation presentation = GamePresentationRegistry::forModule(
        module.isString() ? module.toString() : record.value(QLatin1String("moduleId")).toString());
    view.title = presentation.title;
    view.consecutiveCorrectBanner = presentation.consecutiveCorrectBanner;

    const QJsonValue plainScore = value("ownScore");
    const QJsonValue exactScore = value("ownScoreExact");
    if (present(plainScore) || present(exactScore))
        view.scoreText = QStringLiteral("⚡ ") + formatTournamentScore(plainScore, exactScore);
    const QJsonValue place = value("ownPlace");
    if (present(place))
        view.placeText = QStringLiteral("🏆 ") + json::textForm(place) + QStringLiteral(" место");

    const QJsonValue number = value("questionNumber");
    const QJsonValue count = value("questionCount");
    // The count must be positive because it is the divisor. Question 3 of 12 gives 0.25, and 13 of
    // 12 is held at 1; otherwise the fraction stays empty.
    if (number.isDouble() && count.isDouble() && count.toDouble() > 0)
        view.progressFraction = std::clamp(number.toDouble() / count.toDouble(), 0.0, 1.0);
    // Built even when a number is missing; whether the counter shows depends on progressFraction.
    view.counterText = json::textForm(number) + QStringLiteral(" из ") + json::textForm(count);

    view.finished = value("status") == QLatin1String("FINISHED");
    view.hasReveal = value("reveal").isObject();
    view.reveal = revealCard(json::map(value("reveal")));
    view.topicLine = topicLineOf(value("questionTopic"), value("questionValue"));
    const QJsonValue bonus = value("speedBonusMaximum");
    if (bonus.isDouble() && bonus.toDouble() > 0)
        view.speedBonusLine =
            QStringLiteral("Бонус за скорость: до ") + json::textForm(bonus) + QStringLiteral(" очков");

    const QJsonValue question = value("question");
    view.question = json::map(question);
    // A state without a question object falls back to the last question only during a reveal.
    // Outside one, questionInUse stays empty and the waiting text below appears.
    if (question.isObject())
        view.questionInUse = question.toObject();
    else if (view.hasReveal)
        view.questionInUse = lastQuestion;
    const QJsonValue text = view.questionInUse.value(QLatin1String("questionText"));
    view.questionText = text.isString() ? text.toString() : QStringLiteral("Ожидаем следующий вопрос…");

    bool pictureSeen = false;
    for (const QJsonObject& media : json::maps(view.question.value(QLatin1String("media")))) {
        const QString kind = media.value(QLatin1String("kind")).toString();
        if (kind == QLatin1String("IMAGE")) {
            // The first picture is the one shown; the others are not chips either.
            if (!std::exchange(pictureSeen, true))
                view.picturePath = media.value(QLatin1String("url")).toString();
            continue;
        }
        const QJsonValue fileName = media.value(QLatin1String("fileName"));
        view.mediaChips.append({mediaIcon(kind), fileName.isString() && !fileName.toString().isEmpty()
                                                     ? fileName.toString()
                                                     : QStringLiteral("Материал")});
    }

    const QJsonValue deadline = view.question.value(QLatin1String("answerDeadline"));
    view.answerDeadline = dateTimeOf(deadline);
    view.revealEnd = dateTimeOf(value("resultEndsAt"));
    // Presence decides here, not readability: a deadline that is present but cannot be parsed
    // leaves staleAfter empty instead of falling back to the reveal's end.
    view.staleAfter = present(deadline) ? view.answerDeadline : view.revealEnd;
    view.automaticProgression = value("automaticProgression") == QJsonValue(true);
    // Only a count of 0 marks the last question; a missing or null count does not.
    view.lastQuestion = value("remainingQuestionCount") == QJsonValue(0);

    // During a reveal the remembered question's options are not drawn.
    if (!view.hasReveal) {
        int index = 0;
        for (const QJsonObject& option : json::maps(view.question.value(QLatin1String("answerOptions")))) {
            AnswerOptionRow row;
            row.key = option.value(QLatin1String("key")).toString();
            row.text = option.value(QLatin1String("text")).toString();
            // Letters follow the position in the list, not the option's key, so reordering the
            // options changes their letters.
            row.letter = optionLetter(index++);
            row.accessibleName = row.text;
            view.options.append(row);
        }
    }

    for (const QJsonValue row : value("standings").toArray()) {
        // Of 120 rows the first 50 are kept, in the order the state gives them. League standings
        // are not cut.
        if (view.standings.size() == kStandingsShown)
            break;
        view.standings.append(row.toVariant());
    }
    view.ownPlace = place.toVariant();
    view.leagueStandings = value("leagueStandings").toArray().toVariantList();
    view.participantCount = value("participantCount").toVariant();
    // Keeps the raw values, including standings rows beyond the 50 shown. Undefined keys are left
    // out, so a missing key stays distinct from one that is null.
    for (const char* key : {"standings", "ownPlace", "leagueStandings", "participantCount"}) {
        if (const QJsonValue shown = value(key); !shown.isUndefined())
            view.standingsSource.insert(QLatin1String(key), shown);
    }
    return view;
}

} // namespace velmarisa
