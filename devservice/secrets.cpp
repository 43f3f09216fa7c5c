/*
 * Makes random tokens and codes, and hashes and compares secrets, without keeping any state.
 */
#include "secrets.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace devservice {

QString randomToken(int bytes) {
    QByteArray raw(bytes, Qt::Uninitialized);
    for (char& byte : raw)
        byte = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return base64Url(raw);
}

QString sixDigitCode() {
    // The bound is exclusive, and padding to width 6 turns 42 into "000042".
    return QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
}

QString base64Url(const QByteArray& bytes) {
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QByteArray passwordHash(const QString& password, const QByteArray& salt) {
    // The salt goes in front of the UTF-8 password, so checking one needs the same salt again.
    return QCryptographicHash::hash(salt + password.toUtf8(), QCryptographicHash::Sha256);
}

bool sameSecret(const QByteArray& left, const QByteArray& right) {
    // The loop indexes both arrays by the left one's size, so lengths must match first.
    if (left.size() != right.size())
        return false;
    unsigned char difference = 0;
    // Differences are gathered without leaving the loop early.
    for (qsizetype i = 0; i < left.size(); ++i)
        difference |= static_cast<unsigned char>(left[i] ^ right[i]);
    return difference == 0;
}

} // namespace devservice
