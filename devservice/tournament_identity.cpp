/*
 * Supplies what a player's consent to showing name and city rests on: the wording, the data that
 * would be shown, a digest of each, and a search through the decisions made. A decision carries
 * both digests, which tie it to one wording and one set of data.
 */
#include "tournament_identity.h"

#include "legal_documents.h"
#include "tournament_wire.h"

namespace devservice {

const QString& tournamentIdentityPolicy() {
    static const QString text = QStringLiteral(
        "В турнирах, где это требуется, участники и зрители видят ваши имя, фамилию и город: в списке "
        "участников, таблице результатов и итогах. Дата рождения, адрес почты и другие данные не "
        "показываются. Подтверждение действует для всех следующих турниров, пока вы не измените имя, фамилию "
        "или город или не отзовёте его.");
    return text;
}

// Any change to the wording, even a space, gives another digest.
QString tournamentIdentityPolicyDigest() {
    return sha256Hex(tournamentIdentityPolicy());
}

QJsonValue identitySnapshot(const PlayerProfile& profile) {
    if (profile.firstName.isEmpty() || profile.lastName.isEmpty() || profile.city.isEmpty())
        return QJsonValue::Null;
    // The line breaks keep the parts distinct in the digest: "Anna Maria" + "Lee" and "Anna" +
    // "Maria Lee" have the same display name but different digests.
    return QJsonObject{
        {"displayName", profile.firstName + u' ' + profile.lastName},
        {"city", profile.city},
        {"identityDigest", sha256Hex(profile.firstName + u'\n' + profile.lastName + u'\n' + profile.city)}};
}

QJsonObject IdentityDecision::toJson() const {
    return {{"accountId", accountId},           {"decidedById", decidedById},   {"requestId", requestId},
            {"identityDigest", identityDigest}, {"policyDigest", policyDigest}, {"accepted", accepted},
            {"decidedAt", wireTime(decidedAt)}};
}

// The pointer leads into the list, so do not keep it past the next record().
const IdentityDecision* IdentityBook::decision(const QString& decidedById, const QString& requestId) const {
    for (const IdentityDecision& decision : m_decisions) {
        if (decision.decidedById == decidedById && decision.requestId == requestId)
            return &decision;
    }
    return nullptr;
}

} // namespace devservice
