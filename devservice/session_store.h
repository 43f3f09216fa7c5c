#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace devservice {

// The device record a client sends with every request that creates a session.
struct Device {
    QString installId;
    QString platform;
    QString appVersion;
};

struct TokenPair {
    QString accessToken;
    QString refreshToken;
    QDateTime accessExpiresAt;
    QString sessionId;

    [[nodiscard]] QJsonObject toJson() const;
};

struct Session {
    QString id;
    QString accountId;
    Device device;
    QString deviceLabel;
    QDateTime createdAt;
    QDateTime lastUsedAt;
    QDateTime expiresAt; // the session ends here whatever is refreshed
    std::optional<QDateTime> providerLoginAt;
    QString refreshToken;
    // Refresh tokens already exchanged: the request id of the exchange and the pair it produced, so that the
    // same request can be answered again after a lost reply.
    struct Exchange {
        QString requestId;
        TokenPair pair;
    };
    QHash<QString, Exchange> usedRefreshTokens;
};

// Why a bearer token or a refresh token is refused.
enum class TokenRefusal { unknown, expired, reused };

class SessionStore {
public:
    static constexpr qint64 kDefaultAccessLifetimeSeconds = qint64{15} * 60;
    static constexpr qint64 kDefaultSessionLifetimeSeconds = 30LL * 24 * 60 * 60;

    // Opens a session for an account on a device. A new sign-in on the same installation replaces the session
    // that installation had.
    TokenPair open(const QString& accountId, const Device& device, const QDateTime& now,
                   std::optional<qint64> sessionLifetimeSeconds = std::nullopt,
                   std::optional<QDateTime> providerLoginAt = std::nullopt);
    // Told of every session that open() starts: a sign-in on some device.
    void setOpenedHandler(std::function<void(const Session&)> handler) { m_onOpened = std::move(handler); }
    // A session whose tokens nobody holds, for showing other devices of a demo account.
    void seedForeign(const QString& accountId, const Device& device, const QString& label,
                     const QDateTime& createdAt, const QDateTime& lastUsedAt);

    // The session a bearer token belongs to. `session` is null when the token is unknown or its session is
    // over; `accessExpired` is set when only the token's own lifetime has run out.
    struct Bearer {
        Session* session = nullptr;
        bool accessExpired = false;
        bool sessionExpired = false;
    };
    [[nodiscard]] Bearer authenticate(const QString& accessToken, const QDateTime& now);

    // The live session that issued `refreshToken`, now or earlier; null when none.
    [[nodiscard]] Session* byRefreshToken(const QString& refreshToken);
    // Exchanges a refresh token of `session`. The current token gives a new pair; a token already exchanged
    // under the same request id gives that exchange's pair again; under another request id it is a reuse, and
    // the session ends.
    struct Refresh {
        std::optional<TokenPair> pair;
        TokenRefusal refusal = TokenRefusal::unknown;
    };
    Refresh refresh(Session& session, const QString& refreshToken, const QString& requestId,
                    const QDateTime& now);

    [[nodiscard]] Session* byId(const QString& sessionId);
    // The account's sessions, the given one first, then the most recently used.
    [[nodiscard]] QList<const Session*> sessionsOf(const QString& accountId, const QString& currentId) const;
    // By value: callers pass the id of the session itself, which the removal destroys.
    void end(QString sessionId);
    // Ends every session of the account except `keep`; returns how many ended.
    int endAllOf(const QString& accountId, const QString& keep = {});

    // Controls for tests and the demo.
    void setAccessLifetimeSeconds(qint64 seconds) { m_accessLifetimeSeconds = seconds; }
    [[nodiscard]] qint64 accessLifetimeSeconds() const { return m_accessLifetimeSeconds; }
    // Makes every access token the account holds expire now; returns how many.
    int expireAccessTokens(const QString& accountId, const QDateTime& now);

private:
    struct AccessGrant {
        QString sessionId;
        QDateTime expiresAt;
    };
    TokenPair issue(Session& session, const QDateTime& now);

    std::map<QString, Session> m_sessions; // node-based: references stay valid while sessions are added
    QHash<QString, AccessGrant> m_accessTokens;
    qint64 m_accessLifetimeSeconds = kDefaultAccessLifetimeSeconds;
    std::function<void(const Session&)> m_onOpened;
};

} // namespace devservice
