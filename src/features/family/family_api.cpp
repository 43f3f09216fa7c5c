/*
 * Builds the family requests, sends them through one ApiClient and turns the answers into JSON or
 * a FamilyFailure. The plain operations fill an ApiRequest with request() and hand it to readMap,
 * which sends it, reads the body and takes a refusal's code from strictCode. Creation, history,
 * unlinking and the permission change send for themselves, because each treats a refusal or a
 * successful body differently. A status of 400 or more is a refusal throughout. The tasks use
 * m_client while they run, so the FamilyApi must outlive them.
 */
#include "family_api.h"

#include "network/api_failures.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace velmarisa {

namespace {

// Stands in when an answer yields no code of its own. FamilyModel::failureCode spells the same
// text for exceptions other than FamilyFailure, so keep the two equal.
const QString kFamilyError = QStringLiteral("FAMILY_ERROR");

QByteArray jsonOf(const QJsonObject& body) {
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// Made outside the coroutine: g++ 12 mishandles string literals in a braced list inside one.
QByteArray creationBody(const NewChild& child) {
    return ApiClient::jsonBody({{QStringLiteral("displayName"), child.displayName},
                                {QStringLiteral("identifier"), child.identifier},
                                {QStringLiteral("password"), child.password},
                                {QStringLiteral("dateOfBirth"), child.dateOfBirth},
                                {QStringLiteral("city"), child.city},
                                {QStringLiteral("requestId"), child.requestId}});
}

QByteArray confirmationBody(const QString& challengeId, const QString& code) {
    return ApiClient::jsonBody(
        {{QStringLiteral("challengeId"), challengeId}, {QStringLiteral("code"), code}});
}

// Gives nullopt for text that does not parse, an empty body included, and for valid JSON of
// another kind: "[]" parses but is not an object.
std::optional<QJsonObject> objectOf(const QByteArray& body) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

QString FamilyApi::strictCode(const QByteArray& body) {
    // \A and \z tie the match to the whole text; with $ a code followed by a line break would pass
    // too. Being static, the pattern is built once.
    static const QRegularExpression pattern(QStringLiteral("\\A[A-Z_]+\\z"));
    const std::optional<QJsonObject> object = objectOf(body);
    if (!object)
        return kFamilyError;
    QJsonValue value = object->value(QLatin1String("code"));
    // Only a missing or null "code" gives way to "message". In {"code": 7, "message": "NOT_FOUND"}
    // the number is kept, fails the text test below and the result is FAMILY_ERROR.
    if (value.isUndefined() || value.isNull())
        value = object->value(QLatin1String("message"));
    if (!value.isString() || !pattern.match(value.toString()).hasMatch())
        return kFamilyError;
    return value.toString();
}

QString FamilyApi::creationCode(const QByteArray& body) {
    const std::optional<QJsonObject> object = objectOf(body);
    if (!object)
        return kFamilyError;
    // Looser than strictCode: the first of the two that is a text wins, whatever its characters.
    // {"code": 7, "message": "Too young"} gives "Too young" here.
    for (const char* key : {"code", "message"}) {
        const QJsonValue value = object->value(QLatin1String(key));
        if (value.isString())
            return value.toString();
    }
    return kFamilyError;
}

QString FamilyApi::childPath(const QString& childId) {
    // Serves the v2 routes only; history, unlinking and the participation permission sit under
    // other prefixes and build their own paths.
    return QStringLiteral("/v1/family/v2/children/") + ApiClient::segment(childId);
}

// Left out, the body stays nullopt, which is not the same as the ApiClient::emptyBody() that
// startContact and unlink pass. Only createChild and unlink ask for the stamp.
ApiRequest FamilyApi::request(QByteArray method, const QString& path, QString token,
                              std::optional<QByteArray> body, bool stamped) const {
    ApiRequest request;
    if (stamped)
        request.headers.append({QByteArrayLiteral("x-request-id"), ApiClient::timestampRequestId()});
    request.method = std::move(method);
    request.url = m_client.resolvedUrl(path);
    request.accessToken = std::move(token);
    request.body = std::move(body);
    return request;
}

QCoro::Task<QJsonObject> FamilyApi::readMap(ApiRequest request) {
    // Stays outside the try so that a transport error keeps its type; only a failure while reading
    // the body becomes FAMILY_ERROR.
    const HttpResponse response = co_await m_client.send(std::move(request));
    QByteArray body;
    try {
        body = co_await response.body();
    } catch (...) {
        throw FamilyFailure(kFamilyError);
    }
    // The status decides before the content does: a refusal's body may well be a JSON object and
    // must not be returned as data.
    if (response.status() >= 400)
        throw FamilyFailure(strictCode(body));
    const std::optional<QJsonObject> object = objectOf(body);
    if (!object)
        throw FamilyFailure(kFamilyError);
    co_return *object;
}

QCoro::Task<QJsonObject> FamilyApi::children(QString token) {
    return readMap(request("GET", QStringLiteral("/v1/family/v2/children"), std::move(token)));
}

QCoro::Task<QJsonObject> FamilyApi::overview(QString childId, QString token) {
    return readMap(request("GET", childPath(childId), std::move(token)));
}

// Bypasses readMap because its refusals are read with creationCode. The body is read without a
// try, so an exception from that read reaches the caller with its own type.
QCoro::Task<QJsonObject> FamilyApi::createChild(QString token, NewChild child) {
    const HttpResponse response = co_await m_client.send(request(
        "POST", QStringLiteral("/v1/family/v2/children"), std::move(token), creationBody(child), true));
    const QByteArray body = co_await response.body();
    if (response.status() >= 400)
        throw FamilyFailure(creationCode(body));
    co_return ApiClient::decodeObject(body);
}

QCoro::Task<QJsonObject> FamilyApi::updateChild(QString childId, QString token, QJsonObject body) {
    return readMap(request("PATCH", childPath(childId), std::move(token), jsonOf(body)));
}

QCoro::Task<QJsonObject> FamilyApi::startContact(QString childId, QString token) {
    return readMap(request("POST", childPath(childId) + QStringLiteral("/contact"), std::move(token),
                           ApiClient::emptyBody()));
}

QCoro::Task<QJsonObject> FamilyApi::confirmContact(QString childId, QString token, QString challengeId,
                                                   QString code) {
    return readMap(request("POST", childPath(childId) + QStringLiteral("/contact/confirm"), std::move(token),
                           confirmationBody(challengeId, code)));
}

// A refusal's body is not read here, so the caller sees FAMILY_ERROR whatever code the service
// sent.
QCoro::Task<QJsonArray> FamilyApi::history(QString childId, QString token) {
    const HttpResponse response = co_await m_client.send(request(
        "GET",
        QStringLiteral("/v1/family/children/") + ApiClient::segment(childId) + QStringLiteral("/history"),
        std::move(token)));
    if (response.status() >= 400)
        throw FamilyFailure(kFamilyError);
    co_return ApiClient::decodeArray(co_await response.body());
}

// Success is simply the task finishing without an exception; the answer's body is not read in
// either case.
QCoro::Task<> FamilyApi::unlink(QString childId, QString token) {
    const HttpResponse response = co_await m_client.send(request(
        "POST",
        QStringLiteral("/v1/family/children/") + ApiClient::segment(childId) + QStringLiteral("/unlink"),
        std::move(token), ApiClient::emptyBody(), true));
    if (response.status() >= 400)
        throw FamilyFailure(kFamilyError);
}

QCoro::Task<QJsonObject> FamilyApi::participationPermission(QString childId, QString token) {
    return readMap(request("GET",
                           QStringLiteral("/v1/player/family/children/") + ApiClient::segment(childId) +
                               QStringLiteral("/participation-permission"),
                           std::move(token)));
}

QCoro::Task<QJsonObject> FamilyApi::changeParticipationPermission(QString childId, QString token,
                                                                  QString action, QJsonObject body) {
    const HttpResponse response = co_await m_client.send(
        request("POST",
                QStringLiteral("/v1/player/family/children/") + ApiClient::segment(childId) +
                    QStringLiteral("/participation-permission/") + ApiClient::segment(action),
                std::move(token), jsonOf(body)));
    // Refusals are read as in readMap, with an unreadable body giving FAMILY_ERROR. A successful
    // answer goes to decodeObject instead, and its exceptions pass through unchanged.
    if (response.status() >= 400) {
        QByteArray failed;
        try {
            failed = co_await response.body();
        } catch (...) {
            throw FamilyFailure(kFamilyError);
        }
        throw FamilyFailure(strictCode(failed));
    }
    co_return ApiClient::decodeObject(co_await response.body());
}

} // namespace velmarisa
