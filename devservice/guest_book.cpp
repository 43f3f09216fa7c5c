/*
 * Keeps guests in memory by account id and, separately, their access tokens, which refer to a
 * guest by account id. A guest is added first, then given tokens through issue, and is found again
 * by token or by recovery secret.
 */
#include "guest_book.h"

#include "secrets.h"

namespace devservice {

namespace {
const QLatin1String kGuestPrefix("guest_");
}

bool isGuestAccountId(const QString& accountId) {
    return accountId.startsWith(kGuestPrefix);
}

Guest& GuestBook::add(const QString& accountId, const QString& tournamentId, const QString& nickname) {
    Guest guest{accountId, tournamentId, nickname, randomToken(24)};
    // Adding under an account id already present replaces that guest, secret included. The
    // reference returned is to the stored guest, not to the local copy.
    return m_guests.insert_or_assign(accountId, guest).first->second;
}

Guest* GuestBook::byRecoverySecret(const QString& tournamentId, const QString& secret) {
    // The map is keyed by account id, so finding a secret takes a scan. An empty secret matches
    // nobody.
    for (auto& [id, guest] : m_guests) {
        if (guest.tournamentId == tournamentId && !secret.isEmpty() && guest.recoverySecret == secret)
            return &guest;
    }
    return nullptr;
}

const Guest* GuestBook::byAccountId(const QString& accountId) const {
    const auto found = m_guests.find(accountId);
    return found == m_guests.end() ? nullptr : &found->second;
}

int GuestBook::guestsOf(const QString& tournamentId) const {
    int count = 0;
    for (const auto& [id, guest] : m_guests)
        count += guest.tournamentId == tournamentId ? 1 : 0;
    return count;
}

GuestGrant GuestBook::issue(const Guest& guest, const QDateTime& now) {
    GuestGrant grant{QStringLiteral("gst_") + randomToken(24), now.addSecs(m_tokenLifetimeSeconds)};
    // A new token does not replace earlier ones; each works until its own expiry.
    m_tokens.insert(grant.accessToken, {guest.accountId, grant.expiresAt});
    return grant;
}

GuestBook::Bearer GuestBook::authenticate(const QString& accessToken, const QDateTime& now) const {
    const auto token = m_tokens.constFind(accessToken);
    if (token == m_tokens.cend())
        return {};
    // An expired token still names its guest, so the caller can tell it from an unknown one. The
    // expiry instant itself counts as expired: with the default 600 seconds, a token issued at
    // 12:00:00 has run out at 12:10:00.
    return {byAccountId(token->accountId), token->expiresAt <= now};
}

} // namespace devservice
