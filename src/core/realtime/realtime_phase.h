#pragma once

#include <QObject>
#include <QString>

namespace velmarisa {

namespace realtime_phase {
Q_NAMESPACE

// Where the realtime connection stands; every change is announced.
enum class RealtimePhase {
    disconnected,   // not started, or stopped
    connecting,     // opening the first socket
    reconnecting,   // a reconnection is scheduled or under way
    authenticating, // socket open, waiting for connection.authenticated
    subscribing,    // stream.subscribe sent, waiting for stream.subscribed
    recovering,     // a snapshot arrived or a gap is being replayed
    live,           // subscribed; events flow
};
Q_ENUM_NS(RealtimePhase)
} // namespace realtime_phase

using realtime_phase::RealtimePhase;

// The enumerator's name, e.g. "live" (the "realtimePhase" of diagnostics).
[[nodiscard]] QString realtimePhaseName(RealtimePhase phase);

} // namespace velmarisa
