/*
 * Reads the device record of a sign-in body and masks addresses for display. readDevice reports
 * its failures on the body it was given, so callers test only that body before they use the
 * result.
 */
#include "auth_wire.h"

#include <QJsonDocument>

namespace devservice {

Device readDevice(RequestBody& body) {
    RequestBody device(body.object(QStringLiteral("device")), QStringLiteral("device"));
    // A failure from an earlier field also stops here, so the device record cannot add another.
    if (!body.ok())
        return {};
    Device result;
    result.installId = device.matching(QStringLiteral("installId"), QStringLiteral("[0-9a-f]{48}"));
    result.platform = device.matching(QStringLiteral("platform"), QStringLiteral("[a-z]{2,16}"));
    result.appVersion =
        device.matching(QStringLiteral("appVersion"), QStringLiteral("[0-9]{1,4}(\\.[0-9]{1,4}){2}"));
    device.allowOnly({QStringLiteral("installId"), QStringLiteral("platform"), QStringLiteral("appVersion")});
    if (!device.ok()) {
        // The nested reader offers its failure only as a finished reply, so the message is parsed
        // back out of the JSON for the outer body.
        const QJsonObject refusal = QJsonDocument::fromJson(device.failure().body).object();
        body.fail(400, QStringLiteral("INVALID_REQUEST"),
                  refusal.value(QStringLiteral("message")).toString());
    }
    return result;
}

QString maskedEmail(const QString& email) {
    const qsizetype at = email.indexOf(u'@');
    // Covers both no @ at all (-1) and nothing in front of it (0).
    if (at <= 0)
        return QStringLiteral("***");
    return email.left(1) + QStringLiteral("***") + email.mid(at);
}

} // namespace devservice
