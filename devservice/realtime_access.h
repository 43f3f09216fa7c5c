#pragma once

#include "account_store.h"
#include "dev_clock.h"
#include "guest_book.h"
#include "realtime_server.h"
#include "session_store.h"
#include "tournament_world.h"

namespace devservice {

// Who may use the realtime channel: the account (a player's, or a guest's) behind a socket's access token,
// and the streams it may read. A guest reads only its own tournament's streams, never as a spectator.
class RealtimeAccess {
public:
    RealtimeAccess(AccountStore& accounts, SessionStore& sessions, const GuestBook& guests,
                   TournamentWorld& tournaments, const DevClock& clock)
        : m_accounts(accounts), m_sessions(sessions), m_guests(guests), m_tournaments(tournaments),
          m_clock(clock) {}

    [[nodiscard]] RealtimeServer::Authentication authenticate(const QString& accessToken);
    // Its own game's stream, a tournament it is seated in, or the tournament and spectator streams of a
    // tournament open to spectators.
    [[nodiscard]] bool mayRead(const QString& accountId, const QString& streamId);

private:
    AccountStore& m_accounts;
    SessionStore& m_sessions;
    const GuestBook& m_guests;
    TournamentWorld& m_tournaments;
    const DevClock& m_clock;
};

} // namespace devservice
