#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <map>
#include <optional>

namespace devservice {

// A visitor who entered one tournament without an account. The guest plays under an account of its own
// (so that seats, names and game sessions work as for anyone), but its tokens open only that tournament,
// and its results are not kept.
struct Guest {
    QString accountId;
    QString tournamentId;
    QString nickname;
    QString recoverySecret;
};

// The account ids of guests begin with this, so that other stores can tell them from players.
[[nodiscard]] bool isGuestAccountId(const QString& accountId);

// A guest's short-lived access token.
struct GuestGrant {
    QString accessToken;
    QDateTime expiresAt;
};

// The guests of every tournament and their access tokens.
class GuestBook {
public:
    static constexpr qint64 kDefaultTokenLifetimeSeconds = qint64{10} * 60;

    // A new guest of the tournament under the given account; its recovery secret is made here.
    Guest& add(const QString& accountId, const QString& tournamentId, const QString& nickname);
    // The guest of the tournament who holds this secret; null when none.
    [[nodiscard]] Guest* byRecoverySecret(const QString& tournamentId, const QString& secret);
    [[nodiscard]] const Guest* byAccountId(const QString& accountId) const;
    [[nodiscard]] qsizetype size() const { return qsizetype(m_guests.size()); }
    // How many guests the tournament has.
    [[nodiscard]] int guestsOf(const QString& tournamentId) const;

    GuestGrant issue(const Guest& guest, const QDateTime& now);
    // The guest behind an access token; `expired` when only the token's lifetime has run out.
    struct Bearer {
        const Guest* guest = nullptr;
        bool expired = false;
    };
    [[nodiscard]] Bearer authenticate(const QString& accessToken, const QDateTime& now) const;

    void setTokenLifetimeSeconds(qint64 seconds) { m_tokenLifetimeSeconds = seconds; }

private:
    struct Token {
        QString accountId;
        QDateTime expiresAt;
    };
    std::map<QString, Guest> m_guests; // by account id; node-based, references stay valid
    QHash<QString, Token> m_tokens;
    qint64 m_tokenLifetimeSeconds = kDefaultTokenLifetimeSeconds;
};

} // namespace devservice
