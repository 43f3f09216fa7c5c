/*
 * Turns a catalogue position into text that fits a URL and back again. The text is group, start
 * key and id joined by colons, in Base64 without padding: group 1, start key 500 and id t7 become
 * 1:500:t7 before encoding.
 */
#include "catalogue_cursor.h"

namespace devservice {

QString cursorAfter(const TournamentWorld::CatalogueKey& key) {
    const QByteArray text =
        QByteArray::number(key.group) + ':' + QByteArray::number(key.startKey) + ':' + key.id.toUtf8();
    return QString::fromLatin1(text.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

std::optional<TournamentWorld::CatalogueKey> readCursor(const QString& cursor) {
    const auto result = QByteArray::fromBase64Encoding(
        cursor.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    const QList<QByteArray> parts = result.decoded.split(':');
    // An id containing a colon would split into four parts and be refused, so ids must not have
    // one.
    if (parts.size() != 3 || parts[2].isEmpty())
        return std::nullopt;
    bool groupOk = false;
    bool startOk = false;
    TournamentWorld::CatalogueKey key{parts[0].toInt(&groupOk), parts[1].toLongLong(&startOk),
                                      QString::fromUtf8(parts[2])};
    if (!groupOk || !startOk)
        return std::nullopt;
    return key;
}

} // namespace devservice
