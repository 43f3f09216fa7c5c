/*
 * Keeps accounts in a map keyed by id and finds them by id directly, or by address or Google
 * subject with a scan. Lookups return pointers into the map, so callers edit the stored account in
 * place. Addresses are compared in lower case, and passwords are kept only as salted hashes.
 */
#include "account_store.h"

#include "secrets.h"

namespace devservice {

QString normalisedEmail(const QString& email) {
    return email.toLower();
}

std::optional<AccountStatus> accountStatusNamed(const QString& name) {
    if (name == QLatin1String("active"))
        return AccountStatus::active;
    if (name == QLatin1String("suspended"))
        return AccountStatus::suspended;
    if (name == QLatin1String("disabled"))
        return AccountStatus::disabled;
    return std::nullopt;
}

// No account may have this address yet, because byEmail returns the first match it meets. An empty
// password leaves the account without a hash, to be given one later.
Account& AccountStore::add(const QString& email, const QString& password, const QDateTime& now) {
    Account account;
    account.id = QStringLiteral("acc_") + randomToken(12);
    account.email = normalisedEmail(email);
    account.createdAt = now;
    account.settings = {{"reducedMotion", false}, {"highContrast", false}};
    Account& stored = m_accounts.emplace(account.id, account).first->second;
    if (!password.isEmpty())
        setPassword(stored, password);
    return stored;
}

Account& AccountStore::addGuest(const QString& displayName, const QDateTime& now) {
    Account account;
    account.id = QStringLiteral("guest_") + randomToken(12);
    account.displayName = displayName;
    account.createdAt = now;
    account.settings = {{"reducedMotion", false}, {"highContrast", false}};
    return m_accounts.emplace(account.id, account).first->second;
}

void AccountStore::setPassword(Account& account, const QString& password) {
    // Each change draws a new salt, which must be assigned first because the hash is computed from
    // it.
    account.passwordSalt = randomToken(16).toLatin1();
    account.passwordHash = passwordHash(password, account.passwordSalt);
}

bool AccountStore::checkPassword(const Account& account, const QString& password) const {
    // Testing hasPassword() first means an account without a password rejects every input, even an
    // empty one.
    return account.hasPassword() &&
           sameSecret(passwordHash(password, account.passwordSalt), account.passwordHash);
}

Account* AccountStore::byId(const QString& id) {
    const auto it = m_accounts.find(id);
    return it == m_accounts.end() ? nullptr : &it->second;
}

Account* AccountStore::byEmail(const QString& email) {
    const QString key = normalisedEmail(email);
    // Guests are stored without an address, so an empty key would otherwise match one of them.
    if (key.isEmpty())
        return nullptr;
    for (auto& [id, account] : m_accounts) {
        if (account.email == key)
            return &account;
    }
    return nullptr;
}

Account* AccountStore::byGoogleSubject(const QString& subject) {
    for (auto& [id, account] : m_accounts) {
        // The empty check keeps accounts that have no Google subject from matching an empty
        // argument.
        if (!subject.isEmpty() && account.googleSubject == subject)
            return &account;
    }
    return nullptr;
}

} // namespace devservice
