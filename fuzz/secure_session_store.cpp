// The stored session read back at start-up, and the kept record of the refresh request id. The input is the
// storage's content: the first byte says which of the session record, access token, refresh token, expiry
// and refresh retry record are present (bits 0 to 4), the rest holds their texts in that order, separated
// by 0x1F. A session record that reads gives a session that writes back and reads the same; a damaged one
// reads as none and wipes the storage; one of the wrong shape propagates a TypeError and leaves the
// storage as it was. A retry record gives one id for one refresh token, or fails with a decode error.
// Nothing else escapes.
#include "await_task.h"
#include "fuzz_check.h"

#include "features/auth/secure_session_store.h"
#include "network/unexpected_errors.h"
#include "storage/memory_storage.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <array>

using namespace velmarisa;

namespace {

const std::array<QString, 5> kKeys{
    QString::fromLatin1(SecureSessionStore::sessionKey), QString::fromLatin1(SecureSessionStore::accessKey),
    QString::fromLatin1(SecureSessionStore::refreshKey), QString::fromLatin1(SecureSessionStore::expiryKey),
    QString::fromLatin1(SecureSessionStore::refreshRetryKey)};
const QString kInstallIdKey = QString::fromLatin1(SecureSessionStore::installIdKey);

std::shared_ptr<MemoryStorage> storageOf(const uint8_t* data, size_t size) {
    auto storage = std::make_shared<MemoryStorage>();
    // Written beside the session by the same client: it goes only when the whole storage is wiped.
    testing::awaitTask(
        storage->write(kInstallIdKey, QStringLiteral("0123456789abcdef0123456789abcdef01234567")));
    if (size == 0)
        return storage;
    const QList<QByteArray> texts =
        QByteArray(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1)).split('\x1f');
    for (qsizetype i = 0; i < qsizetype(kKeys.size()); ++i) {
        if (data[0] & (1u << i))
            testing::awaitTask(storage->write(kKeys[i], QString::fromUtf8(texts.value(i))));
    }
    return storage;
}

void checkRefreshRequestId(const std::shared_ptr<MemoryStorage>& storage) {
    SecureSessionStore store(storage);
    const QString token = QStringLiteral("r-v2");
    QString id;
    try {
        id = testing::awaitTask(store.refreshRequestId(token));
    } catch (const DecodeError&) {
        return;
    }
    FUZZ_CHECK(!id.isEmpty());
    FUZZ_CHECK(testing::awaitTask(store.refreshRequestId(token)) == id);
    // Another token, another id.
    FUZZ_CHECK(testing::awaitTask(store.refreshRequestId(token + u'x')) != id);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    checkRefreshRequestId(storageOf(data, size));

    const std::shared_ptr<MemoryStorage> storage = storageOf(data, size);
    const QMap<QString, QString> stored = storage->entries();
    SecureSessionStore store(storage);

    std::optional<AuthTokens> tokens;
    try {
        tokens = testing::awaitTask(store.read());
    } catch (const TypeError&) {
        // A record of the wrong shape is not ours to delete.
        FUZZ_CHECK(storage->entries() == stored);
        return 0;
    }

    if (!tokens) {
        // Either nothing to read, left alone, or a damaged session, wiped with everything beside it.
        FUZZ_CHECK(storage->entries() == stored || storage->entries().isEmpty());
        if (storage->entries().isEmpty())
            FUZZ_CHECK(stored.contains(kKeys[0]) || stored.contains(kKeys[3]));
        else
            FUZZ_CHECK(
                !stored.contains(kKeys[0]) &&
                !(stored.contains(kKeys[1]) && stored.contains(kKeys[2]) && stored.contains(kKeys[3])));
        return 0;
    }

    FUZZ_CHECK(storage->entries() == stored);
    FUZZ_CHECK(tokens->accessExpiresAt.isValid());
    if (stored.contains(kKeys[0])) {
        const QJsonObject record = QJsonDocument::fromJson(stored.value(kKeys[0]).toUtf8()).object();
        FUZZ_CHECK(tokens->accessToken == record.value(QLatin1String("accessToken")).toString());
        FUZZ_CHECK(tokens->refreshToken == record.value(QLatin1String("refreshToken")).toString());
    } else {
        FUZZ_CHECK(tokens->accessToken == stored.value(kKeys[1]));
        FUZZ_CHECK(tokens->refreshToken == stored.value(kKeys[2]));
        FUZZ_CHECK(!tokens->sessionId.has_value());
    }

    // What reads writes back, and reads again as the same session.
    testing::awaitTask(store.write(*tokens));
    const std::optional<AuthTokens> again = testing::awaitTask(store.read());
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->accessToken == tokens->accessToken && again->refreshToken == tokens->refreshToken);
    FUZZ_CHECK(again->sessionId == tokens->sessionId);
    FUZZ_CHECK(again->accessExpiresAt.toMSecsSinceEpoch() == tokens->accessExpiresAt.toMSecsSinceEpoch());
    FUZZ_CHECK(storage->entries().value(kInstallIdKey) == stored.value(kInstallIdKey));
    return 0;
}
