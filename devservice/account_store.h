#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace devservice {

enum class AccountStatus { active, suspended, disabled };

// One player account. Other endpoint families keep their own per-player data beside it, keyed by `id`.
struct Account {
    QString id;
    QString email; // lower case; empty when the account has no e-mail
    bool emailVerified = false;
    QByteArray passwordSalt;
    QByteArray passwordHash; // empty: no password (provider-only account)
    QStringList providers;   // "google", "apple"
    QString googleSubject;
    AccountStatus status = AccountStatus::active;
    QString displayName;
    // Interface settings as the profile reports them, e.g. {"highContrast": true}.
    QJsonObject settings;
    // Overrides the service's session lifetime, for accounts whose sessions should end soon.
    std::optional<qint64> sessionLifetimeSeconds;
    QDateTime createdAt;

    [[nodiscard]] bool hasPassword() const { return !passwordHash.isEmpty(); }
};

[[nodiscard]] QString normalisedEmail(const QString& email);
// The status called "active", "suspended" or "disabled"; none for another name.
[[nodiscard]] std::optional<AccountStatus> accountStatusNamed(const QString& name);

class AccountStore {
public:
    // A new account; `password` empty means none. The e-mail must not be taken.
    Account& add(const QString& email, const QString& password, const QDateTime& now);
    // The account a guest plays under: no e-mail, no password, no way to sign in.
    Account& addGuest(const QString& displayName, const QDateTime& now);
    void setPassword(Account& account, const QString& password);
    [[nodiscard]] bool checkPassword(const Account& account, const QString& password) const;

    [[nodiscard]] Account* byId(const QString& id);
    [[nodiscard]] Account* byEmail(const QString& email);
    [[nodiscard]] Account* byGoogleSubject(const QString& subject);
    [[nodiscard]] qsizetype size() const { return qsizetype(m_accounts.size()); }

    // Registration of these addresses needs a guardian, so the service answers parental_consent_required.
    void requireParentalConsent(const QString& email) { m_parentalConsent.insert(normalisedEmail(email)); }
    [[nodiscard]] bool needsParentalConsent(const QString& email) const {
        return m_parentalConsent.contains(normalisedEmail(email));
    }

private:
    std::map<QString, Account> m_accounts; // node-based: references stay valid while accounts are added
    QSet<QString> m_parentalConsent;
};

} // namespace devservice
