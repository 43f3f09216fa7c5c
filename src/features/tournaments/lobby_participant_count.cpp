/*
 * Takes the first of two counters that is present, so a zero in the preferred one still hides the
 * fallback.
 */
#include "lobby_participant_count.h"

#include "json/readers.h"

namespace velmarisa {

int lobbyParticipantCount(const QJsonObject& lobby) {
    for (const char* key : {"participantCount", "registeredCount"}) {
        const QJsonValue value = lobby.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isNull())
            return int(json::toInt(value));
    }
    return 0;
}

} // namespace velmarisa
