/*
 * Interprets refusals from the service: whether one ends the session, and which code and
 * correlation id an error answer carries. fromResponse() does not throw over a malformed body; the
 * failure then simply has no code.
 */
#include "api_failures.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace velmarisa {

// Either condition is enough: a 401 with any code, or a listed code with any status, such as 403
// with "ACCOUNT_SUSPENDED". Without a status only the code decides.
bool AuthFailure::invalidatesSession() const {
    static const QStringList sessionEnding{"INVALID_SESSION", "SESSION_EXPIRED", "REFRESH_REUSE_DETECTED",
                                           "ACCOUNT_DISABLED", "ACCOUNT_SUSPENDED"};
    return m_statusCode == 401 || sessionEnding.contains(m_code);
}

TournamentFailure TournamentFailure::fromResponse(int status, const HttpHeaders& headers,
                                                  const QByteArray& body) {
    std::optional<QString> code;
    // QJsonDocument reports every parse problem as a format problem, so nothing else can pass through here.
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isObject()) {
        const QJsonObject object = document.object();
        for (const char* key : {"code", "message", "title"}) {
            const auto found = object.constFind(QLatin1String(key));
            // A JSON null counts as absent, as the service omits or nulls fields alike.
            if (found == object.constEnd() || found->isNull())
                continue;
            if (found->isString() && !found->toString().isEmpty())
                code = found->toString();
            // The first field that is present ends the search even when it is unusable: {"code":
            // 5, "message": "Full"} gives no code, while {"code": null, "message": "Full"} gives
            // "Full".
            break;
        }
    }
    std::optional<QByteArray> correlation = findHeader(headers, "x-correlation-id");
    // The request id is a fallback for a missing header only; an empty "x-correlation-id" is still
    // taken.
    if (!correlation)
        correlation = findHeader(headers, "x-request-id");
    return TournamentFailure(status, std::move(code),
                             correlation ? std::optional(QString::fromUtf8(*correlation)) : std::nullopt);
}

QString TournamentFailure::toString() const {
    const auto shown = [](const std::optional<QString>& value) {
        return value.value_or(QStringLiteral("null"));
    };
    // One arg() call fills all places in a single pass, so a "%2" inside a code is not mistaken
    // for a placeholder.
    return QStringLiteral("TournamentFailure(statusCode: %1, code: %2, correlationId: %3)")
        .arg(m_statusCode ? QString::number(*m_statusCode) : QStringLiteral("null"), shown(m_code),
             shown(m_correlationId));
}

} // namespace velmarisa
