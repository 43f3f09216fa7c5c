/*
 * Keeps sign-in sessions and their tokens in memory. Opening a session issues an access and a
 * refresh token; requests are then checked against the access token, and each exchange of the
 * current refresh token issues a new pair while the session's own end stays fixed. Access tokens
 * live in a separate table that points to sessions by id, so ending a session must also clear its
 * entries there. Time is passed in by the caller throughout.
 */
#include "session_store.h"

#include "secrets.h"

#include <algorithm>

namespace devservice {

namespace {
// The label of a device the client did not name; the client shows its own wording for a bare platform.
QString labelFor(const QString& platform) {
    if (platform == QLatin1String("windows"))
        return QStringLiteral("Windows");
    if (platform == QLatin1String("android"))
        return QStringLiteral("Android");
    if (platform == QLatin1String("ios"))
        return QStringLiteral("iOS");
    return platform;
}
} // namespace

QJsonObject TokenPair::toJson() const {
    return {{"accessToken", accessToken},
            {"refreshToken", refreshToken},
            {"accessExpiresAt", accessExpiresAt.toString(Qt::ISODateWithMs)},
            {"sessionId", sessionId}};
}

TokenPair SessionStore::open(const QString& accountId, const Device& device, const QDateTime& now,
                             std::optional<qint64> sessionLifetimeSeconds,
                             std::optional<QDateTime> providerLoginAt) {
    // Leaving the loop right after end() is essential: the element it stands on has just been
    // erased, and moving on from it would be undefined.
    for (const auto& [id, session] : m_sessions) {
        if (session.accountId == accountId && session.device.installId == device.installId) {
            end(id);
            break;
        }
    }
    Session session;
    session.id = QStringLiteral("ses_") + randomToken(12);
    session.accountId = accountId;
    session.device = device;
    session.deviceLabel = labelFor(device.platform);
    session.createdAt = now;
    session.lastUsedAt = now;
    // Set once here; refreshing never moves it.
    session.expiresAt = now.addSecs(sessionLifetimeSeconds.value_or(kDefaultSessionLifetimeSeconds));
    session.providerLoginAt = std::move(providerLoginAt);
    // From here on the map's copy is used, because issue() writes the refresh token into the
    // session it is given; the local one would lose it.
    Session& stored = m_sessions.emplace(session.id, session).first->second;
    TokenPair pair = issue(stored, now);
    // Called after issue(), so the handler sees a session that already has its refresh token.
    if (m_onOpened)
        m_onOpened(stored);
    return pair;
}

void SessionStore::seedForeign(const QString& accountId, const Device& device, const QString& label,
                               const QDateTime& createdAt, const QDateTime& lastUsedAt) {
    Session session;
    session.id = QStringLiteral("ses_") + randomToken(12);
    session.accountId = accountId;
    session.device = device;
    session.deviceLabel = label;
    session.createdAt = createdAt;
    session.lastUsedAt = lastUsedAt;
    session.expiresAt = lastUsedAt.addSecs(kDefaultSessionLifetimeSeconds);
    // No access token is registered and the opened handler is not called, so a seeded session
    // appears in lists without counting as a sign-in.
    session.refreshToken = QStringLiteral("vr_") + randomToken(32);
    m_sessions.emplace(session.id, session);
}

TokenPair SessionStore::issue(Session& session, const QDateTime& now) {
    // Tokens expired for a day are forgotten; until then they are refused as expired rather than unknown.
    const QDateTime forgetBefore = now.addDays(-1);
    for (auto it = m_accessTokens.begin(); it != m_accessTokens.end();)
        it = it->expiresAt < forgetBefore ? m_accessTokens.erase(it) : std::next(it);
    TokenPair pair;
    pair.accessToken = QStringLiteral("va_") + randomToken(32);
    pair.refreshToken = QStringLiteral("vr_") + randomToken(32);
    // Never past the end of the session, so the client refreshes in time to learn that it ended.
    pair.accessExpiresAt = std::min(now.addSecs(m_accessLifetimeSeconds), session.expiresAt);
    pair.sessionId = session.id;
    // Replaces the session's current refresh token; refresh() must record the old one itself if a
    // repeat is to be recognised.
    session.refreshToken = pair.refreshToken;
    m_accessTokens.insert(pair.accessToken, {session.id, pair.accessExpiresAt});
    return pair;
}

SessionStore::Bearer SessionStore::authenticate(const QString& accessToken, const QDateTime& now) {
    const auto grant = m_accessTokens.constFind(accessToken);
    if (grant == m_accessTokens.constEnd())
        return {};
    Session* session = byId(grant->sessionId);
    if (!session)
        return {};
    // Checked before the token's own expiry. Access tokens never outlast their session, so at its
    // end both have passed, and the other order would report a mere token expiry that a refresh
    // could cure.
    if (session->expiresAt <= now)
        return {nullptr, false, true};
    if (grant->expiresAt <= now)
        return {session, true, false};
    // Only a fully accepted token counts as use; an expired one leaves the time alone.
    session->lastUsedAt = now;
    return {session, false, false};
}

Session* SessionStore::byRefreshToken(const QString& refreshToken) {
    if (refreshToken.isEmpty())
        return nullptr;
    for (auto& [id, session] : m_sessions) {
        // Exchanged tokens match too, otherwise refresh() would never get to see a repeat.
        if (session.refreshToken == refreshToken || session.usedRefreshTokens.contains(refreshToken))
            return &session;
    }
    return nullptr;
}

SessionStore::Refresh SessionStore::refresh(Session& session, const QString& refreshToken,
                                            const QString& requestId, const QDateTime& now) {
    if (session.expiresAt <= now) {
        // This destroys `session`, so nothing may touch it afterwards, nor the iterator into its
        // used tokens in the reuse branch below.
        end(session.id);
        return {std::nullopt, TokenRefusal::expired};
    }
    const auto used = session.usedRefreshTokens.constFind(refreshToken);
    if (used != session.usedRefreshTokens.constEnd()) {
        // A repeat gets the stored pair even if later exchanges have replaced it. The refusal
        // value means nothing while a pair is present.
        if (used->requestId == requestId)
            return {used->pair, TokenRefusal::unknown};
        // A second exchange of one token means that two parties hold it: end the session for both.
        end(session.id);
        return {std::nullopt, TokenRefusal::reused};
    }
    // A token this session never had is refused as unknown, and the session goes on.
    if (session.refreshToken != refreshToken)
        return {};
    // `refreshToken` must not be a reference to session.refreshToken: issue() overwrites that
    // field, and the exchange would then be filed under the new token.
    const TokenPair pair = issue(session, now);
    session.usedRefreshTokens.insert(refreshToken, {requestId, pair});
    session.lastUsedAt = now;
    return {pair, TokenRefusal::unknown};
}

Session* SessionStore::byId(const QString& sessionId) {
    const auto it = m_sessions.find(sessionId);
    return it == m_sessions.end() ? nullptr : &it->second;
}

QList<const Session*> SessionStore::sessionsOf(const QString& accountId, const QString& currentId) const {
    QList<const Session*> found;
    for (const auto& [id, session] : m_sessions) {
        if (session.accountId == accountId)
            found.append(&session);
    }
    std::sort(found.begin(), found.end(), [&](const Session* left, const Session* right) {
        // When exactly one of the two is the current session it goes first, whatever its last use.
        if ((left->id == currentId) != (right->id == currentId))
            return left->id == currentId;
        return left->lastUsedAt > right->lastUsedAt;
    });
    return found;
}

void SessionStore::end(QString sessionId) {
    if (m_sessions.erase(sessionId) == 0)
        return;
    // Without this the session's access tokens would stay in the table until they aged out in
    // issue().
    for (auto it = m_accessTokens.begin(); it != m_accessTokens.end();)
        it = it->sessionId == sessionId ? m_accessTokens.erase(it) : std::next(it);
}

int SessionStore::endAllOf(const QString& accountId, const QString& keep) {
    // Ids are collected first because end() erases from the map being walked.
    QStringList ending;
    for (const auto& [id, session] : m_sessions) {
        if (session.accountId == accountId && id != keep)
            ending.append(id);
    }
    for (const QString& id : ending)
        end(id);
    return int(ending.size());
}

int SessionStore::expireAccessTokens(const QString& accountId, const QDateTime& now) {
    int count = 0;
    for (AccessGrant& grant : m_accessTokens) {
        const Session* session = byId(grant.sessionId);
        // Tokens already past their expiry are neither changed nor counted, so a second call at
        // the same time returns 0.
        if (session && session->accountId == accountId && grant.expiresAt > now) {
            // The session and its refresh token stay, so authenticate() reports accessExpired and
            // the client can still refresh.
            grant.expiresAt = now.addMSecs(-1);
            ++count;
        }
    }
    return count;
}

} // namespace devservice
