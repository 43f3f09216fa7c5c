#pragma once

#include "network/api_client.h"

#include <QJsonArray>
#include <QJsonObject>

namespace velmarisa {

// What a guardian sends to create a child account.
struct NewChild {
    QString city;
    QString dateOfBirth; // YYYY-MM-DD
    QString displayName;
    QString identifier; // the child's own e-mail address
    QString password;
    QString requestId;
};

// The family endpoints of the service. Holds no state; every operation takes the access token the caller
// has just obtained. Refusals raise FamilyFailure with the service's code as each operation reads it;
// transport errors reach the caller unchanged.
class FamilyApi {
public:
    FamilyApi(AppConfig config, std::shared_ptr<QaHttpClient> http)
        : m_client(std::move(config), std::move(http)) {}

    [[nodiscard]] QCoro::Task<QJsonObject> children(QString token);
    [[nodiscard]] QCoro::Task<QJsonObject> overview(QString childId, QString token);
    [[nodiscard]] QCoro::Task<QJsonObject> createChild(QString token, NewChild child);
    [[nodiscard]] QCoro::Task<QJsonObject> updateChild(QString childId, QString token, QJsonObject body);
    [[nodiscard]] QCoro::Task<QJsonObject> startContact(QString childId, QString token);
    [[nodiscard]] QCoro::Task<QJsonObject> confirmContact(QString childId, QString token, QString challengeId,
                                                          QString code);
    [[nodiscard]] QCoro::Task<QJsonArray> history(QString childId, QString token);
    [[nodiscard]] QCoro::Task<> unlink(QString childId, QString token);
    [[nodiscard]] QCoro::Task<QJsonObject> participationPermission(QString childId, QString token);
    // `action` is "grant" or "revoke".
    [[nodiscard]] QCoro::Task<QJsonObject> changeParticipationPermission(QString childId, QString token,
                                                                         QString action, QJsonObject body);

    // The code of a refused answer's body: "code", or "message" when "code" is absent or null, when it is a
    // text of capitals and underscores; else "FAMILY_ERROR".
    [[nodiscard]] static QString strictCode(const QByteArray& body);
    // The code of a refused creation: "code" when it is any text, else "message" when it is a text, else
    // "FAMILY_ERROR" (also for a body that is not JSON).
    [[nodiscard]] static QString creationCode(const QByteArray& body);

private:
    // `stamped`: the request also carries the current time as its "x-request-id".
    [[nodiscard]] ApiRequest request(QByteArray method, const QString& path, QString token,
                                     std::optional<QByteArray> body = std::nullopt,
                                     bool stamped = false) const;
    // Sends and reads a map answer, refusing with strictCode.
    [[nodiscard]] QCoro::Task<QJsonObject> readMap(ApiRequest request);
    [[nodiscard]] static QString childPath(const QString& childId);

    ApiClient m_client;
};

} // namespace velmarisa
