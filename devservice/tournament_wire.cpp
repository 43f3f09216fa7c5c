/*
 * Builds answers about tournaments: refusals with a code, message and title, plain JSON arrays,
 * and the JSON record of one tournament. The record copies its stored fields and asks the world
 * for what depends on the moment, namely the status and the reasons against enrolling. Both use
 * the same time, so they agree within one record. No state is kept between calls, and the
 * tournament is only read.
 */
#include "tournament_wire.h"

#include "secrets.h"

#include <QJsonDocument>

namespace devservice {

Reply problem(int status, const QString& code, const QString& title, const QString& message) {
    // Without a message the code takes its place, so a client still has something to show.
    Reply reply = Reply::json(
        status, {{"code", code}, {"message", message.isEmpty() ? code : message}, {"title", title}});
    reply.headers.append({"x-correlation-id", "corr-" + randomToken(12).toLatin1()});
    return reply;
}

// Only the status and body carry over: the old headers are dropped and a new correlation id is
// made. A body that is not a JSON object reads as an empty one, which leaves the title alone in
// the result.
Reply asProblem(const Reply& reply) {
    QJsonObject body = QJsonDocument::fromJson(reply.body).object();
    if (!body.contains(QStringLiteral("title")))
        body.insert(QStringLiteral("title"), QStringLiteral("Запрос не выполнен"));
    Reply result = Reply::json(reply.status, body);
    result.headers.append({"x-correlation-id", "corr-" + randomToken(12).toLatin1()});
    return result;
}

Reply jsonArrayReply(int status, const QJsonArray& body) {
    return {
        status, {{"content-type", "application/json"}}, QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

QString wireTime(const QDateTime& time) {
    // The change to UTC comes first because the ISO form writes the offset of the value it is
    // given: 18:30 at +03:00 becomes 15:30:00.000Z.
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QJsonObject tournamentRecord(const TournamentWorld& world, const Tournament& tournament, const QDateTime& now,
                             const Viewer* viewer) {
    QJsonObject record{
        {"tournamentId", tournament.id},
        {"title", tournament.title},
        {"status", world.statusAt(tournament, now)},
        {"startAt", wireTime(tournament.startAt)},
        {"registrationOpensAt", wireTime(tournament.registrationOpensAt)},
        {"registrationClosesAt", wireTime(tournament.registrationClosesAt)},
        {"registeredCount", tournament.registeredCount()},
        {"trophyKey", tournament.trophyKey},
        {"expectedDurationMinutes", tournament.durationMinutes},
        {"spectatorsAllowed", tournament.spectatorsAllowed},
    };
    const auto optionalText = [&record](const char* key, const QString& value) {
        if (!value.isEmpty())
            record.insert(QLatin1String(key), value);
    };
    optionalText("description", tournament.description);
    optionalText("organizer", tournament.organizer);
    optionalText("gameModeLabel", tournament.gameMode);
    optionalText("format", tournament.format);
    if (tournament.allowedLeagueCodes)
        record.insert(QStringLiteral("allowedLeagueCodes"),
                      QJsonArray::fromStringList(*tournament.allowedLeagueCodes));
    // For this and the other optional numbers a set 0 is still sent; only an unset value leaves
    // the key out.
    if (tournament.questionCount)
        record.insert(QStringLiteral("questionCount"), *tournament.questionCount);
    if (tournament.capacity)
        record.insert(QStringLiteral("capacity"), *tournament.capacity);
    if (tournament.answerSeconds)
        record.insert(QStringLiteral("answerSeconds"), *tournament.answerSeconds);
    if (tournament.questionDurationSeconds)
        record.insert(QStringLiteral("questionDurationSeconds"), *tournament.questionDurationSeconds);
    if (viewer) {
        const QStringList reasons =
            world.reasonCodes(tournament, viewer->accountId, viewer->profile, viewer->clientVersion, now);
        record.insert(QStringLiteral("registrationStatus"), tournament.playerIds.contains(viewer->accountId)
                                                                ? QStringLiteral("REGISTERED")
                                                                : QStringLiteral("NOT_REGISTERED"));
        // An enrolled player gets "eligible" false, because ALREADY_REGISTERED counts as a reason.
        record.insert(QStringLiteral("eligibility"),
                      QJsonObject{{"eligible", reasons.isEmpty()},
                                  {"reasonCodes", QJsonArray::fromStringList(reasons)}});
    }
    return record;
}

} // namespace devservice
