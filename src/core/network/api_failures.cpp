#include "api_failures.h"

#include <QStringList>

namespace velmarisa {

bool AuthFailure::invalidatesSession() const {
    static const QStringList sessionEnding{"INVALID_SESSION", "SESSION_EXPIRED", "REFRESH_REUSE_DETECTED",
                                           "ACCOUNT_DISABLED", "ACCOUNT_SUSPENDED"};
    return m_statusCode == 401 || sessionEnding.contains(m_code);
}

QString TournamentFailure::toString() const {
    const auto shown = [](const std::optional<QString>& value) {
        return value.value_or(QStringLiteral("null"));
    };
    return QStringLiteral("TournamentFailure(statusCode: %1, code: %2, correlationId: %3)")
        .arg(m_statusCode)
        .arg(shown(m_code), shown(m_correlationId));
}

} // namespace velmarisa
