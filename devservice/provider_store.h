#pragma once

#include "session_store.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace devservice {

// The OAuth client identifier of the desktop client in development builds.
inline constexpr char kGoogleClientId[] = "velmarisa-desktop-dev.apps.googleusercontent.com";

// A server-issued nonce that an identity token must carry to sign in.
struct ProviderChallenge {
    QString id;
    QString provider;
    QString requestId;
    QString nonce;
    QString installId;
    QDateTime expiresAt;
    // The sign-in answer once given, repeated for a retry of the same request.
    std::optional<QJsonObject> answer;
    QString identityToken;
};

// What the stand-in authorisation page granted, waiting for the exchange.
struct AuthorizationGrant {
    QString redirectUri;
    QString codeChallenge;
    QString nonce;
    QString email;
    QDateTime expiresAt;
};

struct IdentityClaims {
    QString subject;
    QString email;
    QString nonce;
    QDateTime expiresAt;
};

// Provider sign-in state: challenges, the codes of the stand-in Google page and the identity tokens it
// vouches for.
class ProviderStore {
public:
    static constexpr qint64 kChallengeLifetimeSeconds = qint64{10} * 60;
    static constexpr qint64 kCodeLifetimeSeconds = qint64{5} * 60;
    static constexpr qint64 kIdentityTokenLifetimeSeconds = qint64{10} * 60;

    ProviderStore();

    // A new challenge, or the one already opened under the same request id.
    ProviderChallenge& openChallenge(const QString& provider, const QString& requestId,
                                     const QString& installId, const QDateTime& now);
    [[nodiscard]] ProviderChallenge* challenge(const QString& id, const QDateTime& now);

    QString grantCode(const AuthorizationGrant& grant);
    // One use only: the grant is gone afterwards, whatever the exchange makes of it.
    [[nodiscard]] std::optional<AuthorizationGrant> takeCode(const QString& code, const QDateTime& now);

    // A signed token in the form of an OpenID identity token.
    QString issueIdentityToken(const QString& email, const QString& nonce, const QDateTime& now);
    [[nodiscard]] std::optional<IdentityClaims> identity(const QString& token, const QDateTime& now) const;

    // The stable Google subject of an e-mail address in this stand-in.
    [[nodiscard]] static QString googleSubject(const QString& email);

    // The identity that the next authorisations sign in as.
    void setGoogleIdentity(const QString& email) { m_googleEmail = email; }
    [[nodiscard]] const QString& googleIdentity() const { return m_googleEmail; }
    void denyNextAuthorization() { m_denyNext = true; }
    // True once after denyNextAuthorization.
    bool takeDenial() { return std::exchange(m_denyNext, false); }

private:
    QHash<QString, ProviderChallenge> m_challenges;
    QHash<QString, AuthorizationGrant> m_codes;
    QHash<QString, IdentityClaims> m_identityTokens;
    QByteArray m_signingKey;
    QString m_googleEmail;
    bool m_denyNext = false;
};

// base64url(SHA-256(verifier)) without padding: the S256 code challenge of a PKCE verifier.
[[nodiscard]] QString pkceChallenge(const QString& verifier);

} // namespace devservice
