/*
 * Checks passwords and e-mail addresses by length and pattern alone.
 */
#include "password_policy.h"

#include <QRegularExpression>

namespace devservice {

namespace {
// Long enough for any passphrase, short enough that hashing stays cheap.
constexpr qsizetype kMaximumPasswordLength = 256;
} // namespace

bool meetsPasswordPolicy(const QString& password) {
    if (password.size() < 12 || password.size() > kMaximumPasswordLength)
        return false;
    // ё lies outside the range а-я in Unicode, so it is listed separately.
    static const QRegularExpression lower(QStringLiteral("[a-zа-яё]"));
    static const QRegularExpression upper(QStringLiteral("[A-ZА-ЯЁ]"));
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    return lower.match(password).hasMatch() && upper.match(password).hasMatch() &&
           digit.match(password).hasMatch();
}

bool isEmailAddress(const QString& text) {
    static const QRegularExpression address(QStringLiteral("\\A[^\\s@]{1,64}@[^\\s@.]+(\\.[^\\s@.]+)+\\z"));
    return text.size() <= 254 && address.match(text).hasMatch();
}

} // namespace devservice
