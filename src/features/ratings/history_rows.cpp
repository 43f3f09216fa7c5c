/*
 * Builds the card of one finished tournament from its JSON entry and serves its fields to the view
 * by role. historyCardRowOf() composes the score and rating lines once, so the row holds finished
 * text and flags and value() does no formatting. Whether the card is first comes from the caller,
 * since an entry alone cannot tell its position.
 */
#include "history_rows.h"

#include "format/tournament_score.h"
#include "rating_labels.h"
#include "json/readers.h"

namespace velmarisa {

QHash<int, QByteArray> HistoryCardRow::roleNames() {
    return {{TitleRole, "title"},
            {PlaceRole, "place"},
            {ScoreLineRole, "scoreLine"},
            {RatingLineRole, "ratingLine"},
            {RatingAppliedRole, "ratingApplied"},
            {ResultRevisionIdRole, "resultRevisionId"},
            {FirstRole, "first"}};
}

QVariant HistoryCardRow::value(int role) const {
    switch (role) {
    case TitleRole:
        return title;
    case PlaceRole:
        return place;
    case ScoreLineRole:
        return scoreLine;
    case RatingLineRole:
        return ratingLine;
    case RatingAppliedRole:
        return ratingApplied;
    case ResultRevisionIdRole:
        return resultRevisionId;
    case FirstRole:
        return first;
    default:
        return {};
    }
}

HistoryCardRow historyCardRowOf(const QJsonObject& entry, bool first) {
    HistoryCardRow row;
    row.title = valueText(entry.value(QLatin1String("tournamentTitle")), QStringLiteral("Турнир"));
    row.place = QLatin1Char('#') + valueText(entry.value(QLatin1String("place")), QStringLiteral("—"));
    row.scoreLine = formatTournamentScore(entry.value(QLatin1String("totalScore")),
                                          entry.value(QLatin1String("totalScoreExact"))) +
                    QStringLiteral(" очков");
    // An entry without accuracy says nothing about it rather than a made-up figure.
    const QString accuracy = accuracyText(entry.value(QLatin1String("accuracyBasisPoints")));
    // Extends the score line from "12,5 очков" to "12,5 очков · 87.5% точность"; an empty accuracy
    // leaves no dangling separator.
    if (!accuracy.isEmpty())
        row.scoreLine += QStringLiteral(" · ") + accuracy + QStringLiteral("% точность");
    // Set before ratingLine, which branches on it. A missing or non-text ratingState reads as an
    // empty string and counts as not applied, and ratingDelta is then not read.
    row.ratingApplied = entry.value(QLatin1String("ratingState")).toString() == QLatin1String("APPLIED");
    row.ratingLine =
        row.ratingApplied
            ? QStringLiteral("Рейтинг ") + signedDelta(json::toInt(entry.value(QLatin1String("ratingDelta"))))
            : QStringLiteral("Без рейтинга");
    row.resultRevisionId = json::textForm(entry.value(QLatin1String("resultRevisionId")));
    row.first = first;
    return row;
}

} // namespace velmarisa
