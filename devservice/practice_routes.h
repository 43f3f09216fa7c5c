#pragma once

#include "dev_clock.h"
#include "dev_router.h"
#include "practice_book.h"

namespace devservice {

// Practice rounds without an account. Every request of a session carries its capability in
// "x-practice-token"; the creation and each command carry a request id made by the client, and a repeat
// of an id is answered as the first time (with the server's time of the repeat) and changes nothing.
class PracticeRoutes {
public:
    PracticeRoutes(Router& router, PracticeBook& book, const DevClock& clock);

private:
    Reply create(const Call& call);
    Reply read(const Call& call);
    Reply command(const Call& call);

    // The session the path names when the capability opens it; otherwise none and the refusal.
    PracticeSession* authorised(const Call& call, Reply& refusal);
    [[nodiscard]] Reply answer(QJsonObject state) const;

    PracticeBook& m_book;
    const DevClock& m_clock;
};

// Controls of practice under /__dev/: every session with the commands it received, for the demo and the
// tests to read.
class PracticeControls {
public:
    PracticeControls(Router& router, const PracticeBook& book);

private:
    Reply sessions(const Call& call);

    const PracticeBook& m_book;
};

} // namespace devservice
