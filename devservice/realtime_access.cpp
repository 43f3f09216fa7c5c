/*
 * Resolves an access token to an account id and decides which streams that account may read. Both
 * questions try the guest book first, and a guest found there is answered without looking at
 * sessions or the rules for players. Stream ids are told apart by their prefix, and an unknown
 * prefix is refused.
 */
#include "realtime_access.h"

#include "client_gate.h"

namespace devservice {

RealtimeServer::Authentication RealtimeAccess::authenticate(const QString& accessToken) {
    const GuestBook::Bearer guest = m_guests.authenticate(accessToken, m_clock.now());
    if (guest.guest)
        return guest.expired ? RealtimeServer::Authentication{{}, QStringLiteral("SESSION_EXPIRED")}
                             : RealtimeServer::Authentication{guest.guest->accountId, {}};
    const SessionStore::Bearer bearer = m_sessions.authenticate(accessToken, m_clock.now());
    if (!bearer.session || bearer.accessExpired || bearer.sessionExpired)
        return {{}, QStringLiteral("SESSION_EXPIRED")};
    const Account* account = m_accounts.byId(bearer.session->accountId);
    // The session itself is valid here, but its account may be gone or no longer allowed to sign
    // in, hence a different code from expiry.
    if (!account || ClientGate::signInRefusal(*account))
        return {{}, QStringLiteral("INVALID_SESSION")};
    return {account->id, {}};
}

bool RealtimeAccess::mayRead(const QString& accountId, const QString& streamId) {
    if (const Guest* guest = m_guests.byAccountId(accountId)) {
        const Tournament* own = m_tournaments.byId(guest->tournamentId);
        return own && own->playerIds.contains(accountId) &&
               (streamId == QStringLiteral("tournament:") + own->id ||
                streamId == QStringLiteral("game:") + own->gameSessions.value(accountId));
    }
    if (streamId.startsWith(QLatin1String("tournament:"))) {
        // 11 is the length of the prefix, as 10 and 5 are below.
        const Tournament* tournament = m_tournaments.byId(streamId.mid(11));
        return tournament && (tournament->playerIds.contains(accountId) || tournament->spectatorsAllowed);
    }
    if (streamId.startsWith(QLatin1String("spectator:"))) {
        const Tournament* tournament = m_tournaments.byId(streamId.mid(10));
        return tournament && tournament->spectatorsAllowed;
    }
    if (streamId.startsWith(QLatin1String("game:"))) {
        // The id names a game session and not its tournament, so the tournaments are searched for
        // one that gave this account that session.
        for (Tournament* tournament : m_tournaments.ordered(m_clock.now())) {
            if (tournament->gameSessions.value(accountId) == streamId.mid(5))
                return true;
        }
    }
    return false;
}

} // namespace devservice
