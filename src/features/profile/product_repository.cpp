/*
 * Turns operations on the player's records into HTTP requests, and their answers into a JSON
 * object, a photo key or a failure. Most operations only choose a path and a body, then hand over
 * to one of two shared coroutines: read yields the decoded object, write yields nothing. The photo
 * upload builds its own request, because it sends a body and also needs a value out of the answer.
 * A status of 400 or above becomes a ProductFailure: a refused read carries a fixed code, while
 * writes and uploads take the code from the answer when it fits a pattern.
 */
#include "product_repository.h"

#include "network/api_failures.h"
#include "network/request_id.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace velmarisa {

namespace {

// The one code for refused reads, for answers that cannot be used and for codes that do not fit
// their pattern.
const QString kOperationFailed = QStringLiteral("OPERATION_FAILED");

QByteArray jsonOf(const QJsonObject& body) {
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// "code", or "message" when "code" is absent or null, when it is a text that matches; else the fallback.
QString failureCode(const QByteArray& body, const QRegularExpression& pattern) {
    // An empty or broken body ends in the fallback, and so does valid JSON that is not an object,
    // such as a list.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return kOperationFailed;
    const QJsonObject object = document.object();
    QJsonValue value = object.value(QLatin1String("code"));
    // Only an absent or null "code" gives way to "message". With
    // {"code":null,"message":"NOT_READY"} the result is NOT_READY; with
    // {"code":5,"message":"NOT_READY"} the number is kept, is not a text, and the fallback is
    // returned.
    if (value.isUndefined() || value.isNull())
        value = object.value(QLatin1String("message"));
    if (!value.isString() || !pattern.match(value.toString()).hasMatch())
        return kOperationFailed;
    return value.toString();
}

// Made outside the coroutine: g++ 12 mishandles string literals in a braced list inside one.
QByteArray avatarBody(const QByteArray& png, const QString& requestId) {
    // Base64 is plain ASCII, so fromLatin1 loses nothing. The text is about a third longer than
    // the photo: 300 bytes become 400 characters.
    return ApiClient::jsonBody({{QStringLiteral("requestId"), requestId},
                                {QStringLiteral("mimeType"), QStringLiteral("image/png")},
                                {QStringLiteral("base64"), QString::fromLatin1(png.toBase64())}});
}

} // namespace

QString ProductRepository::writeFailureCode(const QByteArray& body) {
    // The anchors make the whole text count, so a sentence such as "Not found" is refused. A code
    // has 2 to 101 characters and starts with a capital.
    static const QRegularExpression general(QStringLiteral("\\A[A-Z][A-Z0-9_]{1,100}\\z"));
    return failureCode(body, general);
}

QString ProductRepository::uploadFailureCode(const QByteArray& body) {
    // Digits are not accepted here: HTTP_413 passes the general pattern above, but as an upload
    // code it turns into the fallback.
    static const QRegularExpression upload(QStringLiteral("\\A[A-Z_]+\\z"));
    return failureCode(body, upload);
}

QCoro::Task<QJsonObject> ProductRepository::profile(QString accessToken) {
    return read(std::move(accessToken), QStringLiteral("/v1/player/profile"));
}

QCoro::Task<> ProductRepository::updateProfile(QString accessToken, QJsonObject body) {
    return write("PATCH", QStringLiteral("/v1/player/profile"), jsonOf(body), std::move(accessToken));
}

// Despite its name this changes the settings: it sends the body as a PATCH and yields no value.
QCoro::Task<> ProductRepository::settings(QString accessToken, QJsonObject body) {
    return write("PATCH", QStringLiteral("/v1/player/settings"), jsonOf(body), std::move(accessToken));
}

QCoro::Task<QString> ProductRepository::uploadAvatar(QString accessToken, QByteArray png,
                                                     std::optional<QString> requestId) {
    // The prefix, then exactly 36 hex digits or hyphens. Where the hyphens stand is not checked.
    static const QRegularExpression uploadKey(QStringLiteral("\\Aupload:[0-9a-fA-F-]{36}\\z"));
    ApiRequest request;
    request.method = "POST";
    request.url = m_client.appendedUrl(QStringLiteral("/v1/player/profile/avatar"));
    request.accessToken = std::move(accessToken);
    // The service receives the caller's id unchanged when there is one, so a repeated upload can
    // carry the id of the first attempt.
    request.body = avatarBody(png, requestId.value_or(newRequestId()));
    const HttpResponse response = co_await m_client.send(std::move(request));
    QByteArray body;
    // Only the reading of the body is covered. What send itself throws reaches the caller as it
    // is.
    try {
        body = co_await response.body();
    } catch (...) {
        // Whatever goes wrong while reading the answer, the upload counts as failed and may be retried.
        throw ProductFailure(kOperationFailed);
    }
    if (response.status() >= 400)
        throw ProductFailure(uploadFailureCode(body));
    // No parse error is asked for: a broken text gives a null document, whose object is empty, so
    // the key is missing and the check below refuses it.
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonValue key = document.object().value(QLatin1String("avatarKey"));
    if (!document.isObject() || !key.isString() || !uploadKey.match(key.toString()).hasMatch())
        throw ProductFailure(kOperationFailed);
    co_return key.toString();
}

QCoro::Task<QJsonObject> ProductRepository::news(QString accessToken) {
    return read(std::move(accessToken), QStringLiteral("/v1/player/news?limit=5"));
}

QCoro::Task<QJsonObject> ProductRepository::newsDetail(QString accessToken, QString slug) {
    return read(std::move(accessToken), QStringLiteral("/v1/player/news/") + ApiClient::segment(slug));
}

// The filter is joined to the query as it stands, so it must be one of the plain words the header
// names.
QCoro::Task<QJsonObject> ProductRepository::gamification(QString accessToken, QString filter) {
    return read(std::move(accessToken), QStringLiteral("/v1/player/gamification?filter=") + filter);
}

QCoro::Task<QJsonObject> ProductRepository::legalConfirmations(QString accessToken) {
    return read(std::move(accessToken), QStringLiteral("/v1/player/legal-confirmations"));
}

QCoro::Task<> ProductRepository::confirmLegal(QString accessToken, QJsonObject body) {
    return write("POST", QStringLiteral("/v1/player/legal-confirmations"), jsonOf(body),
                 std::move(accessToken));
}

// Without a child the path names the player's own identity; with one, the child's id is added as a
// single encoded segment.
QString ProductRepository::identityPath(const std::optional<QString>& childId) {
    QString path = QStringLiteral("/v1/player/legal-confirmations/tournament-identity");
    if (childId)
        path += QStringLiteral("/children/") + ApiClient::segment(*childId);
    return path;
}

// Not a coroutine itself: childId is read while the path is built, and read receives its own copy
// of that path. The caller's optional therefore need not live until the answer comes.
QCoro::Task<QJsonObject> ProductRepository::tournamentIdentity(QString accessToken,
                                                               const std::optional<QString>& childId) {
    return read(std::move(accessToken), identityPath(childId));
}

QCoro::Task<> ProductRepository::decideTournamentIdentity(QString accessToken, QJsonObject body,
                                                          const std::optional<QString>& childId) {
    return write("POST", identityPath(childId), jsonOf(body), std::move(accessToken));
}

QCoro::Task<> ProductRepository::feedback(QString accessToken, QString message,
                                          const std::optional<QString>& idempotencyKey) {
    // A key made here is not handed back, so a caller who may have to repeat the message must
    // bring its own.
    const QString key = idempotencyKey.value_or(QString::fromLatin1(ApiClient::timestampRequestId()));
    return write("POST", QStringLiteral("/v1/player/feedback"),
                 ApiClient::jsonBody({{QStringLiteral("category"), QStringLiteral("OTHER")},
                                      {QStringLiteral("message"), message},
                                      {QStringLiteral("idempotencyKey"), key}}),
                 std::move(accessToken));
}

QCoro::Task<> ProductRepository::requestAccountDeletion(QString accessToken, QString idempotencyKey) {
    return write("POST", QStringLiteral("/v1/player/account-deletion-request"),
                 ApiClient::jsonBody({{QStringLiteral("idempotencyKey"), idempotencyKey}}),
                 std::move(accessToken));
}

// The parameters are taken by value because they live in the coroutine's frame; references could
// dangle once it is suspended.
QCoro::Task<QJsonObject> ProductRepository::read(QString accessToken, QString path) {
    ApiRequest request;
    request.url = m_client.appendedUrl(path);
    request.accessToken = std::move(accessToken);
    const HttpResponse response = co_await m_client.send(std::move(request));
    // A refused read says nothing useful: the body is not read.
    if (response.status() >= 400)
        throw ProductFailure(kOperationFailed);
    co_return ApiClient::decodeObject(co_await response.body());
}

QCoro::Task<> ProductRepository::write(QByteArray method, QString path, QByteArray body,
                                       QString accessToken) {
    ApiRequest request;
    request.method = std::move(method);
    request.url = m_client.appendedUrl(path);
    request.accessToken = std::move(accessToken);
    request.body = std::move(body);
    const HttpResponse response = co_await m_client.send(std::move(request));
    // The body is read before the status is judged, since a refusal's code is inside it. On
    // success it is dropped, but a failure while reading it still fails the write.
    const QByteArray answer = co_await response.body();
    if (response.status() >= 400)
        throw ProductFailure(writeFailureCode(answer));
}

} // namespace velmarisa
