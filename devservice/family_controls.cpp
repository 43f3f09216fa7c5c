/*
 * Adds one development control that makes an account the guardian of another. Both are named by
 * e-mail address and must already exist; the link is then stored by account id in the families
 * store.
 */
#include "family_controls.h"

#include <QJsonDocument>

namespace devservice {

FamilyControls::FamilyControls(Router& router, FamilyStore& families, AccountStore& accounts)
    : m_families(families), m_accounts(accounts) {
    router.add("POST", QStringLiteral("/__dev/family/link"), handlerOf(this, &FamilyControls::link));
}

// {"guardianEmail", "childEmail"}: the first account looks after the second from now on.
Reply FamilyControls::link(const Call& call) {
    // A body that is not a JSON object becomes an empty object here, so both addresses are then
    // read as empty strings.
    const QJsonObject body = QJsonDocument::fromJson(call.request.body()).object();
    const Account* guardian = m_accounts.byEmail(body.value("guardianEmail").toString());
    const Account* child = m_accounts.byEmail(body.value("childEmail").toString());
    if (!guardian || !child)
        return Reply::error(404, QStringLiteral("ACCOUNT_NOT_FOUND"));
    if (guardian->id == child->id)
        return Reply::error(400, QStringLiteral("INVALID_REQUEST"),
                            QStringLiteral("an account cannot look after itself"));
    m_families.link(guardian->id, child->id);
    return Reply::json(200, {{"guardianId", guardian->id}, {"childId", child->id}});
}

} // namespace devservice
