/*
 * Builds a transport failure from Qt's error code and names it by the enum's key.
 */
#include "unexpected_errors.h"

#include <QMetaEnum>

namespace velmarisa {

TransportError::TransportError(QNetworkReply::NetworkError code, const QString& message)
    : UnexpectedError(message.toStdString()), m_code(code) {}

QString TransportError::typeName() const {
    const char* key = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(m_code);
    // A code without a key in the enum falls back to the class name.
    return key ? QString::fromLatin1(key) : QStringLiteral("TransportError");
}

} // namespace velmarisa
