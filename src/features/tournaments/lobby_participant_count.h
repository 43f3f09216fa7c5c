#pragma once

#include <QJsonObject>

namespace velmarisa {

// The participants counted in the lobby's ring: "participantCount", else "registeredCount", each as a
// number truncated to a whole one; 0 when both are absent.
[[nodiscard]] int lobbyParticipantCount(const QJsonObject& lobby);

} // namespace velmarisa
