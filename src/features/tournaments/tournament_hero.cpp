/*
 * Fills the six hero card texts from an optional tournament record. Without a record it returns
 * fixed invitation texts and the default trophy; with one it reads the title, start, question
 * count and trophy from the record and picks the caption by registration status.
 */
#include "tournament_hero.h"

#include "tournament_detail_content.h"
#include "tournament_labels.h"

#include "json/readers.h"

namespace velmarisa {

TournamentHeroContent tournamentHeroContent(const std::optional<QJsonObject>& tournament) {
    if (!tournament) {
        return {QStringLiteral("НОВЫЕ ИГРЫ СКОРО"),  QStringLiteral("Выбери свой"),
                QStringLiteral("следующий вызов"),   QStringLiteral("Здесь появятся ближайшие турниры."),
                tournamentTrophyAsset(QJsonValue()), QStringLiteral("Найти турнир")};
    }
    const QJsonObject& record = *tournament;
    const bool registered = record.value(QLatin1String("registrationStatus")) == QLatin1String("REGISTERED");
    QString start = json::date(record.value(QLatin1String("startAt")));
    const QJsonValue questions = record.value(QLatin1String("questionCount"));
    // A count of 0 is still appended; only an absent or null count leaves the date alone.
    if (!questions.isUndefined() && !questions.isNull())
        start += QStringLiteral(" · ") + textOrDash(questions) + QStringLiteral(" вопросов");
    return {registered ? QStringLiteral("ВАШ ТУРНИР") : QStringLiteral("БЛИЖАЙШИЙ ТУРНИР"),
            tournamentTitle(record),
            QString(),
            start,
            tournamentTrophyAsset(record.value(QLatin1String("trophyKey"))),
            QStringLiteral("Открыть турнир")};
}

} // namespace velmarisa
