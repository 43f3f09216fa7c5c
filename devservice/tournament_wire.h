#pragma once

#include "dev_router.h"
#include "player_profiles.h"
#include "tournament_world.h"

#include <QJsonArray>
#include <QJsonObject>

namespace devservice {

// The error shape of the player endpoints beyond sign-in: {"code", "message", "title"} and an
// "x-correlation-id" header that ties the answer to the service's log.
[[nodiscard]] Reply problem(int status, const QString& code, const QString& title,
                            const QString& message = {});
// The same shape for a refusal made elsewhere (sign-in checks, strict request readers).
[[nodiscard]] Reply asProblem(const Reply& reply);
[[nodiscard]] Reply jsonArrayReply(int status, const QJsonArray& body);

// Who looks at a tournament: per-player keys are added for a signed-in player only.
struct Viewer {
    QString accountId;
    PlayerProfile profile;
    QString clientVersion;
};

// The tournament record as the catalogue, the detail and the lobby send it.
[[nodiscard]] QJsonObject tournamentRecord(const TournamentWorld& world, const Tournament& tournament,
                                           const QDateTime& now, const Viewer* viewer);

// The time form of every date the service sends: UTC with milliseconds, "2025-03-05T15:30:00.000Z".
[[nodiscard]] QString wireTime(const QDateTime& time);

} // namespace devservice
