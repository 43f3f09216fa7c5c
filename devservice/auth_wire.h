#pragma once

#include "request_body.h"
#include "session_store.h"

#include <QString>

namespace devservice {

// A version-4 UUID in lower case, the form of every "requestId" the client makes.
inline constexpr char kRequestIdPattern[] =
    "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}";

// Reads the "device" record of a body that creates a session.
Device readDevice(RequestBody& body);

// "a***@example.com": enough for the player to recognise the address, not enough to learn it.
[[nodiscard]] QString maskedEmail(const QString& email);

} // namespace devservice
