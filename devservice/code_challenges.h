#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

namespace devservice {

enum class ChallengePurpose { registration, recovery, emailChange, passwordSetup, childContact };

// A six-digit code mailed to an address, waiting to be typed back.
struct CodeChallenge {
    QString id;
    ChallengePurpose purpose = ChallengePurpose::registration;
    QString email;           // where the code went; for an e-mail change, the new address
    QString accountId;       // empty for a registration and for recovery of an unknown address
    QString code;            // empty when nothing was mailed, so no code matches
    QByteArray passwordSalt; // registration: the chosen password, hashed, until the account exists
    QByteArray passwordHash;
    QString requestId; // access changes: the command's request id, so a repeated start gives the same answer
    QDateTime expiresAt;
    int failures = 0;
};

class CodeChallengeStore {
public:
    static constexpr qint64 kLifetimeSeconds = qint64{15} * 60;
    static constexpr int kMaximumFailures = 5;

    CodeChallenge& open(ChallengePurpose purpose, const QString& email, const QString& accountId,
                        const QString& code, const QDateTime& now);
    // A live challenge of that purpose, or null.
    [[nodiscard]] CodeChallenge* find(const QString& id, ChallengePurpose purpose, const QDateTime& now);
    [[nodiscard]] CodeChallenge* findByRequest(const QString& accountId, const QString& requestId,
                                               const QDateTime& now);
    // The challenge when `code` matches. A wrong code counts against it, and the last allowed failure ends
    // it, so six digits cannot be guessed.
    [[nodiscard]] CodeChallenge* check(const QString& id, ChallengePurpose purpose, const QString& code,
                                       const QDateTime& now);
    void remove(const QString& id) { m_challenges.remove(id); }
    // Ends every open challenge of an account, e.g. after its password changed.
    void removeForAccount(const QString& accountId);

private:
    void dropExpired(const QDateTime& now);

    QHash<QString, CodeChallenge> m_challenges;
};

} // namespace devservice
