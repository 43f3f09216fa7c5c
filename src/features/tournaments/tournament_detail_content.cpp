/*
 * Turns a tournament record into the texts of the detail screen: title, facts, rule steps and
 * rules body. The functions keep no state and read the record afresh, so they can be called in any
 * order. Facts and rule steps have a fixed length and order whatever the record holds; a gap in
 * the data changes a text, not the number of rows.
 */
#include "tournament_detail_content.h"

#include "tournament_labels.h"

#include "json/readers.h"

namespace velmarisa {

namespace {
bool absent(const QJsonValue& value) {
    return value.isUndefined() || value.isNull();
}
} // namespace

// Only a missing or null value becomes the dash; a zero or an empty text is present and goes
// through json::textForm.
QString textOrDash(const QJsonValue& value) {
    return absent(value) ? QStringLiteral("—") : json::textForm(value);
}

QString tournamentTitle(const QJsonObject& tournament) {
    const QJsonValue title = tournament.value(QLatin1String("title"));
    // Stricter than textOrDash: a title that is empty or not a text gives way to the general word,
    // so a number is not shown as a title.
    return title.isString() && !title.toString().isEmpty() ? title.toString() : QStringLiteral("Турнир");
}

QList<TournamentFact> tournamentFacts(const QJsonObject& tournament) {
    const auto value = [&](const char* key) { return tournament.value(QLatin1String(key)); };
    const QJsonValue registered = value("registeredCount");
    const QJsonValue capacity = value("capacity");
    const QJsonValue organizer = value("organizer");
    const QJsonValue duration = value("expectedDurationMinutes");
    // The gaps are filled differently per fact. With neither count present the participants read
    // "0/—", and a missing duration is a bare dash, because the unit is added to a present value
    // alone.
    return {
        {QStringLiteral("event_available"), QStringLiteral("Открытие регистрации"),
         json::date(value("registrationOpensAt"))},
        {QStringLiteral("event_busy"), QStringLiteral("Закрытие регистрации"),
         json::date(value("registrationClosesAt"))},
        {QStringLiteral("schedule"), QStringLiteral("Начало игры"), json::date(value("startAt"))},
        {QStringLiteral("quiz"), QStringLiteral("Вопросы"), textOrDash(value("questionCount"))},
        {QStringLiteral("group"), QStringLiteral("Участники"),
         (absent(registered) ? QStringLiteral("0") : json::textForm(registered)) + QLatin1Char('/') +
             textOrDash(capacity)},
        {QStringLiteral("verified"), QStringLiteral("Организатор"),
         absent(organizer) ? QStringLiteral("Велмариса") : json::textForm(organizer)},
        {QStringLiteral("timer"), QStringLiteral("Длительность"),
         absent(duration) ? QStringLiteral("—") : json::textForm(duration) + QStringLiteral(" мин"), true},
        {QStringLiteral("sports_esports"), QStringLiteral("Формат"), gameMode(value("gameModeLabel"))},
    };
}

QList<TournamentRuleStep> tournamentRuleSteps(const QJsonObject& tournament) {
    // "answerSeconds" wins, then "questionDurationSeconds", then 20. A null in the first and 30 in
    // the second selects the 30, while a zero in the first is present and stays.
    QJsonValue seconds = tournament.value(QLatin1String("answerSeconds"));
    if (absent(seconds))
        seconds = tournament.value(QLatin1String("questionDurationSeconds"));
    const QString secondsText = absent(seconds) ? QStringLiteral("20") : json::textForm(seconds);
    return {
        {textOrDash(tournament.value(QLatin1String("questionCount"))) + QStringLiteral(" вопросов"),
         QStringLiteral("Отвечайте по одному вопросу за раз")},
        {QStringLiteral("На ответ — ") + secondsText + QStringLiteral(" секунд"),
         QStringLiteral("Таймер синхронизирован с сервером")},
        {QStringLiteral("Скорость и точность"),
         QStringLiteral("Очки начисляются по правилам выбранного турнира")},
        {QStringLiteral("Ответ нельзя изменить"),
         QStringLiteral("После отправки дождитесь результата вопроса")},
    };
}

// The first material of kind RULES decides, even without a body: it then gives an empty text,
// while nullopt means that no such material exists. Callers can tell the two cases apart by
// has_value().
std::optional<QString> tournamentRulesBody(const QJsonObject& tournament) {
    for (const QJsonObject& material : json::maps(tournament.value(QLatin1String("materials")))) {
        if (material.value(QLatin1String("kind")) == QLatin1String("RULES")) {
            const QJsonValue body = material.value(QLatin1String("body"));
            return absent(body) ? QString() : json::textForm(body);
        }
    }
    return std::nullopt;
}

} // namespace velmarisa
