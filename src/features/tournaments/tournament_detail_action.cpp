/*
 * Picks the detail screen's single action through a chain of early returns, so the order of the
 * checks is the priority. The eligibility reason codes are gathered once and steer most branches,
 * and the last two returns share one enabled flag.
 */
#include "tournament_detail_action.h"

#include "tournament_labels.h"

#include "json/readers.h"

namespace velmarisa {

bool alreadyRegistered(const QJsonObject& tournament) {
    return eligibilityReasonCodes(tournament).contains(QStringLiteral("ALREADY_REGISTERED"));
}

bool eligibleToEnrol(const QJsonObject& tournament) {
    // Compared with a JSON true, so a missing value, the number 1 or the text "true" does not
    // count as eligible.
    return tournament.value(QLatin1String("eligibility")).toObject().value(QLatin1String("eligible")) ==
           QJsonValue(true);
}

TournamentDetailAction tournamentDetailAction(const QJsonObject& tournament, const QString& tournamentId,
                                              bool enrolmentBusy) {
    using Kind = TournamentDetailAction::Kind;
    const QSet<QString> reasons = eligibilityReasonCodes(tournament);
    const bool registered = reasons.contains(QStringLiteral("ALREADY_REGISTERED"));
    if (tournament.value(QLatin1String("status")) == QLatin1String("FINISHED"))
        return {Kind::results, QStringLiteral("Посмотреть результаты")};
    const QJsonObject activeGame = tournament.value(QLatin1String("activeGame")).toObject();
    // Both conditions must hold: an active game of another tournament falls through to the later
    // checks.
    if (activeGame.value(QLatin1String("active")) == QJsonValue(true) &&
        json::textForm(activeGame.value(QLatin1String("tournamentId"))) == tournamentId)
        return {Kind::returnToGame, QStringLiteral("Вернуться в игру"), true, true};
    if (reasons.contains(QStringLiteral("SUBSCRIPTION_REQUIRED")))
        return {Kind::unavailable, QStringLiteral("Турнир недоступен"), false};
    // A registered player skips this and the identity step and goes on to the lobby, even when
    // those reason codes are present.
    if (!registered && reasons.contains(QStringLiteral("PROFILE_INCOMPLETE")))
        return {Kind::completeProfile, QStringLiteral("Заполнить профиль для участия")};
    if (!registered && reasons.contains(QStringLiteral("TOURNAMENT_IDENTITY_CONFIRMATION_REQUIRED")))
        return {Kind::confirmIdentity, QStringLiteral("Подтвердить имя и город для турниров")};
    // Registration enables the button by itself, since a registered player may be marked as not
    // eligible; a busy enrolment disables the lobby button as well.
    const bool enabled = (eligibleToEnrol(tournament) || registered) && !enrolmentBusy;
    if (registered)
        return {Kind::enterLobby, QStringLiteral("Зайти на турнир"), enabled, true, true};
    return {Kind::enroll, QStringLiteral("Участвовать"), enabled, true, true};
}

} // namespace velmarisa
