/*
 * Open challenges live in one hash under a random id, and callers get references or pointers
 * straight into it. No timer runs: opening, finding and checking first drop what has expired at
 * the caller's `now`. A returned reference or pointer must not be used after a later call that
 * inserts or removes entries.
 */
#include "code_challenges.h"

#include "secrets.h"

namespace devservice {

CodeChallenge& CodeChallengeStore::open(ChallengePurpose purpose, const QString& email,
                                        const QString& accountId, const QString& code, const QDateTime& now) {
    dropExpired(now);
    CodeChallenge challenge;
    challenge.id = randomToken(24);
    challenge.purpose = purpose;
    challenge.email = email;
    challenge.accountId = accountId;
    challenge.code = code;
    challenge.expiresAt = now.addSecs(kLifetimeSeconds);
    return m_challenges.insert(challenge.id, challenge).value();
}

CodeChallenge* CodeChallengeStore::find(const QString& id, ChallengePurpose purpose, const QDateTime& now) {
    dropExpired(now);
    const auto it = m_challenges.find(id);
    // A wrong purpose looks the same as an unknown id, so a recovery code cannot finish a
    // registration.
    return it == m_challenges.end() || it->purpose != purpose ? nullptr : &it.value();
}

CodeChallenge* CodeChallengeStore::findByRequest(const QString& accountId, const QString& requestId,
                                                 const QDateTime& now) {
    dropExpired(now);
    for (CodeChallenge& challenge : m_challenges) {
        // open() leaves requestId empty, so an empty argument would otherwise match an unrelated
        // challenge.
        if (challenge.accountId == accountId && !requestId.isEmpty() && challenge.requestId == requestId)
            return &challenge;
    }
    return nullptr;
}

CodeChallenge* CodeChallengeStore::check(const QString& id, ChallengePurpose purpose, const QString& code,
                                         const QDateTime& now) {
    CodeChallenge* challenge = find(id, purpose, now);
    if (!challenge)
        return nullptr;
    // A match removes nothing, so the caller ends the challenge with remove().
    if (!challenge->code.isEmpty() && sameSecret(challenge->code.toUtf8(), code.toUtf8()))
        return challenge;
    // The fifth wrong code raises failures from 4 to 5 and removes the entry; the right code then
    // fails too.
    if (++challenge->failures >= kMaximumFailures)
        m_challenges.remove(id);
    return nullptr;
}

void CodeChallengeStore::removeForAccount(const QString& accountId) {
    for (auto it = m_challenges.begin(); it != m_challenges.end();)
        it = it->accountId == accountId ? m_challenges.erase(it) : std::next(it);
}

void CodeChallengeStore::dropExpired(const QDateTime& now) {
    for (auto it = m_challenges.begin(); it != m_challenges.end();)
        it = it->expiresAt <= now ? m_challenges.erase(it) : std::next(it);
}

} // namespace devservice
