#pragma once

#include <QByteArray>
#include <QString>

namespace devservice {

// Unguessable text from the system's secure random source: `bytes` random bytes in base64url, unpadded.
[[nodiscard]] QString randomToken(int bytes = 32);
// Six decimal digits, leading zeros kept.
[[nodiscard]] QString sixDigitCode();
// base64url without padding, as OAuth and PKCE write binary values.
[[nodiscard]] QString base64Url(const QByteArray& bytes);
// Salted SHA-256 so that account records never hold a password as typed.
[[nodiscard]] QByteArray passwordHash(const QString& password, const QByteArray& salt);
// Constant-time comparison for secrets.
[[nodiscard]] bool sameSecret(const QByteArray& left, const QByteArray& right);

} // namespace devservice
