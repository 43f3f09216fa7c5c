/*
 * Keeps what provider sign-in has to remember between requests, in three hashes in memory:
 * challenges by id, grants by code and claims by token. Entries carry their own expiry, and there
 * is no timer: the methods compare it with the time the caller passes in, and several clear out
 * expired entries first. References and pointers to challenges lead into the hash itself, which
 * lets the caller record the sign-in answer in place.
 */
#include "provider_store.h"

#include "secrets.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>

namespace devservice {

namespace {
// erase returns the next entry, so the loop must not step on after it. The expiry moment itself
// counts as expired: an entry that ends at 12:10:00 is gone at 12:10:00.
template <typename Map> void dropExpired(Map& map, const QDateTime& now) {
    for (auto it = map.begin(); it != map.end();)
        it = it->expiresAt <= now ? map.erase(it) : std::next(it);
}
} // namespace

QString pkceChallenge(const QString& verifier) {
    return base64Url(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256));
}

// The key is drawn anew for each store, so two instances sign the same claims differently.
ProviderStore::ProviderStore() : m_signingKey(randomToken(32).toLatin1()) {}

ProviderChallenge& ProviderStore::openChallenge(const QString& provider, const QString& requestId,
                                                const QString& installId, const QDateTime& now) {
    // Clearing first lets a request id whose challenge has expired open a new one instead of
    // getting the old one back.
    dropExpired(m_challenges, now);
    for (ProviderChallenge& existing : m_challenges) {
        // The hash is keyed by challenge id, so a repeat has to be found by a scan. It returns
        // with its nonce, its expiry and any answer already given.
        if (existing.requestId == requestId && existing.provider == provider &&
            existing.installId == installId)
            return existing;
    }
    ProviderChallenge challenge;
    challenge.id = QStringLiteral("pc_") + randomToken(18);
    challenge.provider = provider;
    challenge.requestId = requestId;
    challenge.nonce = randomToken(48); // 64 characters
    challenge.installId = installId;
    challenge.expiresAt = now.addSecs(kChallengeLifetimeSeconds);
    // The reference holds until the hash is next changed.
    return m_challenges.insert(challenge.id, challenge).value();
}

ProviderChallenge* ProviderStore::challenge(const QString& id, const QDateTime& now) {
    dropExpired(m_challenges, now);
    const auto it = m_challenges.find(id);
    // Null stands for unknown and expired alike.
    return it == m_challenges.end() ? nullptr : &it.value();
}

QString ProviderStore::grantCode(const AuthorizationGrant& grant) {
    const QString code = QStringLiteral("4/") + randomToken(32);
    m_codes.insert(code, grant);
    return code;
}

std::optional<AuthorizationGrant> ProviderStore::takeCode(const QString& code, const QDateTime& now) {
    dropExpired(m_codes, now);
    const auto it = m_codes.find(code);
    if (it == m_codes.end())
        return std::nullopt;
    // The grant is copied out first, because erasing destroys the entry.
    AuthorizationGrant grant = it.value();
    m_codes.erase(it);
    return grant;
}

// The finished token string is also the key of its claims, so identity() looks up the whole text
// and a token changed in one character is not found. Issued at second 1000, it carries iat 1000
// and exp 1600.
QString ProviderStore::issueIdentityToken(const QString& email, const QString& nonce, const QDateTime& now) {
    dropExpired(m_identityTokens, now);
    const IdentityClaims claims{googleSubject(email), email, nonce,
                                now.addSecs(kIdentityTokenLifetimeSeconds)};
    const QJsonObject header{{"alg", "HS256"}, {"typ", "JWT"}};
    const QJsonObject payload{{"iss", "https://accounts.google.com"},
                              {"aud", QString::fromLatin1(kGoogleClientId)},
                              {"sub", claims.subject},
                              {"email", email},
                              {"email_verified", true},
                              {"nonce", nonce},
                              {"iat", now.toSecsSinceEpoch()},
                              {"exp", claims.expiresAt.toSecsSinceEpoch()}};
    const QString signedPart = base64Url(QJsonDocument(header).toJson(QJsonDocument::Compact)) + u'.' +
                               base64Url(QJsonDocument(payload).toJson(QJsonDocument::Compact));
    const QByteArray signature =
        QMessageAuthenticationCode::hash(signedPart.toLatin1(), m_signingKey, QCryptographicHash::Sha256);
    const QString token = signedPart + u'.' + base64Url(signature);
    m_identityTokens.insert(token, claims);
    return token;
}

// A const method cannot clear out entries, so the expiry is tested here, with the same boundary as
// in dropExpired.
std::optional<IdentityClaims> ProviderStore::identity(const QString& token, const QDateTime& now) const {
    const auto it = m_identityTokens.constFind(token);
    if (it == m_identityTokens.constEnd() || it->expiresAt <= now)
        return std::nullopt;
    return it.value();
}

// The address is lower-cased first, so its spelling in capitals does not change the subject. The
// leading 1 and 20 hash bytes modulo 10 give 21 digits with no zero in front; byte 171 becomes 1.
// Without the unsigned cast a byte above 127 could be negative and give no digit.
QString ProviderStore::googleSubject(const QString& email) {
    // Google subjects are decimal numbers of 21 digits.
    const QByteArray hash = QCryptographicHash::hash(email.toLower().toUtf8(), QCryptographicHash::Sha256);
    QString subject = QStringLiteral("1");
    for (int i = 0; i < 20; ++i)
        subject.append(QChar(u'0' + static_cast<unsigned char>(hash[i]) % 10));
    return subject;
}

} // namespace devservice
