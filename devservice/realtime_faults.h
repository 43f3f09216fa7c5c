#pragma once

#include <QJsonObject>

namespace devservice {

// The faults the realtime channel injects on request, so that tests can prove a client loses nothing.
// Counts are used up frame by frame; the other settings hold until changed.
struct RealtimeFaults {
    int dropEvery = 0; // each socket breaks right after it has carried this many events; 0: never
    int skip = 0;      // the next this many event frames are not sent (the client sees a gap)
    int duplicate = 0; // the next this many event frames are sent twice
    int swap = 0;      // the next this many event frames are held back and sent after the one that follows
    int delayMs = 0;   // every event frame leaves this much later, in order
    qint64 serverTimeSkewMs = 0; // added to every serverTime the service writes
    bool answerPings = true;     // false: new and open sockets stop reading, so pings go unanswered

    [[nodiscard]] QJsonObject toJson() const {
        return {{"dropEvery", dropEvery},    {"skip", skip},
                {"duplicate", duplicate},    {"swap", swap},
                {"delayMs", delayMs},        {"serverTimeSkewMs", serverTimeSkewMs},
                {"answerPings", answerPings}};
    }
};

} // namespace devservice
