/*
 * Keeps the signed-in session, an installation id and a refresh request id as text entries in
 * secure storage. A session has two layouts: one JSON record, which read() tries first, and three
 * separate entries it falls back to; write() fills both. The two ids are created on first demand
 * and stored before they are returned. Each coroutine starts by copying the shared storage
 * pointer, so the storage outlives a store destroyed while a call is suspended.
 */
#include "secure_session_store.h"

#include "network/request_id.h"
#include "network/unexpected_errors.h"
#include "time/iso_date_time.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QRandomGenerator>

#include <array>

namespace velmarisa {

namespace {

// The exception type decides what read() does: text such as {"a": raises FormatError, which it
// catches and answers with a wipe, while [1] parses but raises TypeError, which passes to the
// caller with nothing deleted.
QJsonObject decodeRecord(const QString& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw FormatError("the stored record is not JSON");
    if (!document.isObject())
        throw TypeError("the stored record is not a JSON object");
    return document.object();
}

QString key(const char* name) {
    return QString::fromLatin1(name);
}

} // namespace

QCoro::Task<std::optional<AuthTokens>> SecureSessionStore::read() {
    const std::shared_ptr<SecureStorage> storage = m_storage;
    std::optional<AuthTokens> tokens;
    // A flag carries the failure out of the handler because C++ forbids co_await inside a catch
    // block, and the wipe has to be awaited.
    bool unreadable = false;
    try {
        if (const std::optional<QString> record = co_await storage->read(key(sessionKey))) {
            tokens = AuthTokens::fromJson(decodeRecord(*record));
        } else {
            const std::optional<QString> access = co_await storage->read(key(accessKey));
            const std::optional<QString> refresh = co_await storage->read(key(refreshKey));
            const std::optional<QString> expiry = co_await storage->read(key(expiryKey));
            // An incomplete set, say access and refresh without expiry, reads as no session and
            // deletes nothing.
            if (access && refresh && expiry) {
                const std::optional<QDateTime> expiresAt = parseIsoDateTime(*expiry);
                if (!expiresAt)
                    throw FormatError("the stored expiry is not an ISO-8601 date-time");
                tokens = AuthTokens{*access, *refresh, *expiresAt, std::nullopt};
            }
        }
    } catch (const FormatError&) {
        unreadable = true;
    }
    if (unreadable) {
        // A damaged session cannot be trusted, nor anything written beside it.
        co_await storage->deleteAll();
        co_return std::nullopt;
    }
    co_return tokens;
}

QCoro::Task<> SecureSessionStore::write(AuthTokens tokens) {
    const std::shared_ptr<SecureStorage> storage = m_storage;
    // Formatted before the first write, so an exception here leaves the stored session unchanged.
    const QString expiry = formatIsoDateTime(tokens.accessExpiresAt);
    // The record first: it wins on reading, so an interrupted write leaves at worst a stale older layout.
    co_await storage->write(key(sessionKey), QString::fromUtf8(json::encodeOrdered(tokens.toJson())));
    co_await storage->write(key(accessKey), tokens.accessToken);
    co_await storage->write(key(refreshKey), tokens.refreshToken);
    co_await storage->write(key(expiryKey), expiry);
}

QCoro::Task<QString> SecureSessionStore::installId() {
    const std::shared_ptr<SecureStorage> storage = m_storage;
    if (const std::optional<QString> existing = co_await storage->read(key(installIdKey)))
        co_return *existing;
    // Six 32-bit words are 24 bytes, which toHex() turns into 48 digits.
    std::array<quint32, 6> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray bytes(reinterpret_cast<const char*>(words.data()), sizeof(words));
    const QString id = QString::fromLatin1(bytes.toHex());
    co_await storage->write(key(installIdKey), id);
    co_return id;
}

QCoro::Task<QString> SecureSessionStore::refreshRequestId(QString refreshToken) {
    const std::shared_ptr<SecureStorage> storage = m_storage;
    if (const std::optional<QString> kept = co_await storage->read(key(refreshRetryKey))) {
        const QJsonObject record = decodeRecord(*kept);
        const QJsonValue requestId = record.value(QLatin1String("requestId"));
        // An empty id would be sent as none at all: such a record gets a new one like any other.
        if (record.value(QLatin1String("refreshToken")) == refreshToken && requestId.isString() &&
            !requestId.toString().isEmpty())
            co_return requestId.toString();
    }
    const QString requestId = newRequestId();
    const json::OrderedFields record{{QStringLiteral("refreshToken"), refreshToken},
                                     {QStringLiteral("requestId"), requestId}};
    // One entry holds one token's id, so asking for tokens A, B and then A again gives A a new id
    // the second time.
    co_await storage->write(key(refreshRetryKey), QString::fromUtf8(json::encodeOrdered(record)));
    co_return requestId;
}

} // namespace velmarisa
