/*
 * Turns JSON entries of a finished tournament into display-ready rows: one builder for the final
 * table, one for the reviewed answers. The builders put fallback wording in place of missing
 * fields, so value() only hands out stored fields by role. A new field needs its role in the enum,
 * in roleNames() for the QML delegate, and in value().
 */
#include "history_detail_rows.h"

#include "format/tournament_score.h"
#include "rating_labels.h"

namespace velmarisa {

namespace {
// A non-empty text, else nothing.
QString text(const QJsonObject& entry, const char* key) {
    // A number, null or missing key gives an empty string, just as an empty text does, so the
    // builders need a single isEmpty() test before falling back.
    const QJsonValue value = entry.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}
} // namespace

QHash<int, QByteArray> FinalStandingRow::roleNames() {
    return {{PlaceRole, "place"}, {NameRole, "name"}, {ScoreRole, "score"}, {OwnRole, "own"}};
}

QVariant FinalStandingRow::value(int role) const {
    switch (role) {
    case PlaceRole:
        return place;
    case NameRole:
        return name;
    case ScoreRole:
        return score;
    case OwnRole:
        return own;
    default:
        // An unhandled role gives an invalid QVariant, which QML reads as undefined.
        return {};
    }
}

FinalStandingRow finalStandingRowOf(const QJsonObject& entry) {
    FinalStandingRow row;
    // The sign goes before the fallback too, so an entry without a place shows "#—".
    row.place = QLatin1Char('#') + valueText(entry.value(QLatin1String("place")), QStringLiteral("—"));
    QString name = text(entry, "displayName");
    if (name.isEmpty())
        name = QStringLiteral("Участник");
    row.own = entry.value(QLatin1String("own")).toBool();
    // Runs after the name fallback, so the player's own entry without a displayName becomes "Вы ·
    // Участник".
    row.name = row.own ? QStringLiteral("Вы · ") + name : name;
    row.score = formatTournamentScore(entry.value(QLatin1String("totalScore")),
                                      entry.value(QLatin1String("totalScoreExact")));
    return row;
}

QHash<int, QByteArray> AnswerReviewRow::roleNames() {
    return {{OutcomeRole, "outcome"},   {HeadingRole, "heading"}, {QuestionRole, "question"},
            {SelectedRole, "selected"}, {CorrectRole, "correct"}, {PointsRole, "points"}};
}

QVariant AnswerReviewRow::value(int role) const {
    switch (role) {
    case OutcomeRole:
        return outcome;
    case HeadingRole:
        return heading;
    case QuestionRole:
        return question;
    case SelectedRole:
        return selected;
    case CorrectRole:
        return correct;
    case PointsRole:
        return points;
    default:
        return {};
    }
}

AnswerReviewRow answerReviewRowOf(const QJsonObject& entry) {
    AnswerReviewRow row;
    row.outcome = text(entry, "outcome");
    if (row.outcome.isEmpty())
        row.outcome = QStringLiteral("NO_ANSWER");
    row.heading =
        QStringLiteral("Вопрос ") + valueText(entry.value(QLatin1String("questionNumber")), QString());
    row.question = text(entry, "questionText");
    // The answer's text wins over its key: with no selectedAnswerText and the key "B" the line
    // ends in "B", and only when both are empty does it say "нет ответа".
    QString selected = text(entry, "selectedAnswerText");
    if (selected.isEmpty())
        selected = text(entry, "selectedAnswerKey");
    row.selected =
        QStringLiteral("Ваш ответ: ") + (selected.isEmpty() ? QStringLiteral("нет ответа") : selected);
    QString correct = text(entry, "correctAnswerText");
    if (correct.isEmpty())
        correct = text(entry, "correctAnswerKey");
    // A review without the right answer says so instead of ending the line on nothing.
    row.correct =
        QStringLiteral("Правильный ответ: ") + (correct.isEmpty() ? QStringLiteral("не указан") : correct);
    row.points = formatTournamentScore(entry.value(QLatin1String("earnedPoints")),
                                       entry.value(QLatin1String("earnedPointsExact"))) +
                 QStringLiteral(" очков");
    return row;
}

} // namespace velmarisa
