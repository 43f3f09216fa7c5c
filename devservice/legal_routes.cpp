/*
 * Serves the player's confirmations: accepting or withdrawing legal documents, and allowing the
 * player's or a child's identity data to be shown in tournaments. Reading hands out digests of
 * what is shown, and a decision must send them back, so it is refused if the data changed in
 * between. Both kinds of decision look for an earlier one with the same request id before testing
 * the current state, and store the new one last. Own and child identity requests differ only in
 * how the subject is found and then run through the same methods.
 */
#include "legal_routes.h"

#include "profile_edit.h"
#include "request_body.h"
#include "strict_query.h"
#include "tournament_wire.h"

#include <QJsonArray>

namespace devservice {

namespace {
// Younger players do not confirm the showing of their data themselves: a guardian does it for them.
constexpr int kOwnIdentityAge = 14;
// Accepts both letter cases, but LegalBook compares request ids exactly, so the same UUID in
// another case counts as a new request.
const QString kUuidPattern =
    QStringLiteral("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}");
const QString kAccept = QStringLiteral("ACCEPT");
const QString kIdentityPath = QStringLiteral("/v1/player/legal-confirmations/tournament-identity");

// For a request id that returns with different contents: sending the old answer would suggest that
// the new decision had been applied.
Reply requestIdReused() {
    return Reply::error(409, QStringLiteral("REQUEST_ID_REUSED"),
                        QStringLiteral("Этот запрос уже выполнен с другими данными"));
}

// The first reply and a repeat both come from here, built from the decision alone, so they are
// identical, including decidedAt.
Reply legalAnswer(const LegalDecision& decision) {
    return Reply::json(200, {{"requestId", decision.requestId},
                             {"code", decision.code},
                             {"revisionId", decision.revisionId},
                             {"action", decision.action},
                             {"decidedAt", wireTime(decision.decidedAt)}});
}

Reply identityAnswer(const IdentityDecision& decision) {
    return Reply::json(200, {{"requestId", decision.requestId},
                             {"confirmed", decision.accepted},
                             {"decidedAt", wireTime(decision.decidedAt)}});
}
} // namespace

// The child paths extend the identity path, and their {} captures the child's account id.
LegalRoutes::LegalRoutes(Router& router, ClientGate& gate, Stores stores, const DevClock& clock)
    : m_gate(gate), m_stores(stores), m_clock(clock) {
    router.add("GET", QStringLiteral("/v1/player/legal-confirmations"),
               handlerOf(this, &LegalRoutes::documents));
    router.add("POST", QStringLiteral("/v1/player/legal-confirmations"),
               handlerOf(this, &LegalRoutes::decide));
    router.add("GET", kIdentityPath, handlerOf(this, &LegalRoutes::ownIdentity));
    router.add("POST", kIdentityPath, handlerOf(this, &LegalRoutes::decideOwnIdentity));
    router.add("GET", kIdentityPath + QStringLiteral("/children/{}"),
               handlerOf(this, &LegalRoutes::childIdentity));
    router.add("POST", kIdentityPath + QStringLiteral("/children/{}"),
               handlerOf(this, &LegalRoutes::decideChildIdentity));
}

// Shows one document as this player sees it: the revision in force, plus how the player's own
// grant relates to it.
QJsonObject LegalRoutes::documentRecord(const QString& accountId, const LegalDocument& document) const {
    const LegalRevision& current = document.current();
    const std::optional<LegalGrant> grant = m_stores.legal.grant(accountId, document.code);
    // The id and the digest must both match. A player who accepted 1.0 gets accepted = false once
    // 1.1 is published, and the ids of 1.0 then appear as previousGrant.
    const bool accepted = grant && grant->revisionId == current.revisionId && grant->digest == current.digest;
    QJsonObject record{{"code", document.code},
                       {"title", document.title},
                       {"version", current.version},
                       {"revisionId", current.revisionId},
                       {"digest", current.digest},
                       {"published", true},
                       {"publishedAt", wireTime(current.publishedAt)},
                       {"accepted", accepted},
                       {"content", current.content}};
    // An acceptance of an earlier wording still stands until the player accepts the new one or withdraws it.
    if (grant && !accepted)
        record.insert(QStringLiteral("previousGrant"),
                      QJsonObject{{"revisionId", grant->revisionId}, {"digest", grant->digest}});
    return record;
}

Reply LegalRoutes::documents(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    if (auto wrong = unknownQuery(call, {}))
        return *wrong;
    QJsonArray documents;
    for (const LegalDocument& document : m_stores.legal.documents())
        documents.append(documentRecord(caller->account->id, document));
    // The documents are listed even while confirmations are off; the flag tells the client that
    // decisions will be refused.
    return Reply::json(200, {{"enabled", m_stores.legal.enabled()}, {"documents", documents}});
}

Reply LegalRoutes::decide(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    const QString accountId = caller->account->id;
    RequestBody body(call);
    // Tested before any field is read, so a body that could not be read at all is reported as that
    // and not as a missing field.
    if (!body.ok())
        return body.failure();
    body.allowOnly({"requestId", "code", "revisionId", "digest", "action"});
    LegalDecision decision;
    decision.accountId = accountId;
    decision.requestId = body.matching("requestId", kUuidPattern);
    decision.code = body.text("code");
    decision.revisionId = body.text("revisionId");
    decision.digest = body.text("digest");
    decision.action = body.matching("action", QStringLiteral("ACCEPT|WITHDRAW"));
    if (!body.ok())
        return body.failure();

    // A repeat is answered as the first time, whatever has changed since.
    if (const LegalDecision* earlier = m_stores.legal.decision(accountId, decision.requestId)) {
        // All four fields the player sent must equal the earlier ones; only then is it a repeat
        // and not a second decision under a used id.
        if (earlier->code != decision.code || earlier->revisionId != decision.revisionId ||
            earlier->digest != decision.digest || earlier->action != decision.action)
            return requestIdReused();
        return legalAnswer(*earlier);
    }
    // One reading of the clock serves the attempt limit, the age test and decidedAt, so they
    // cannot fall on different sides of midnight.
    const QDateTime now = m_clock.now();
    // Placed after the repeat lookup, so resending an applied decision costs no attempt, and
    // before the other tests, so decisions they refuse do count.
    if (!m_stores.legal.admitAttempt(accountId, now, kDecisionLimit, kDecisionWindowSeconds))
        return Reply::error(429, QStringLiteral("LEGAL_RATE_LIMITED"),
                            QStringLiteral("Слишком много решений подряд, повторите позже"));
    if (!m_stores.legal.enabled())
        return Reply::error(409, QStringLiteral("LEGAL_CONFIRMATIONS_DISABLED"),
                            QStringLiteral("Подтверждения документов не включены"));
    // Only an adult decides alone; without a birth date the service cannot tell.
    const PlayerProfile profile = m_stores.profiles.profileOf(accountId);
    // The missing date is tested first, since no age can be worked out from it. A player whose age
    // is exactly kAdultAge passes.
    if (!profile.dateOfBirth.isValid() || ageOn(profile.dateOfBirth, now.date()) < kAdultAge)
        return Reply::error(
            403, QStringLiteral("LEGAL_ADULT_SELF_REQUIRED"),
            QStringLiteral("Документы за несовершеннолетнего подтверждает законный представитель"));
    const LegalDocument* document = m_stores.legal.document(decision.code);
    if (!document)
        return Reply::error(404, QStringLiteral("LEGAL_DOCUMENT_NOT_FOUND"),
                            QStringLiteral("Такого документа нет"));
    // The revision id and the digest travel as a pair, so both comparisons below cover the two at
    // once.
    const LegalGrant named{decision.revisionId, decision.digest};
    if (decision.action == kAccept) {
        // An acceptance must name the wording in force. If 1.1 is published while the player is
        // still reading 1.0, the ACCEPT for 1.0 is refused and the player has to read the new
        // text.
        const LegalRevision& current = document->current();
        if (named != LegalGrant{current.revisionId, current.digest})
            return Reply::error(409, QStringLiteral("LEGAL_REVISION_CHANGED"),
                                QStringLiteral("Документ обновился, прочитайте новую редакцию"));
    } else if (m_stores.legal.grant(accountId, decision.code) != named) {
        // A withdrawal is compared with the grant the player holds, not with the current revision,
        // so an acceptance of an older wording can still be taken back. Holding no grant also
        // counts as a difference and leads here.
        return Reply::error(409, QStringLiteral("LEGAL_GRANT_CHANGED"),
                            QStringLiteral("Это подтверждение уже не действует"));
    }
    decision.decidedAt = now;
    m_stores.legal.apply(decision);
    return legalAnswer(decision);
}

// Null both when the caller is not the child's guardian and when the account does not exist.
// Callers answer both with the same 404, so the reply does not reveal whether the id is in use.
const Account* LegalRoutes::childOf(const Caller& caller, const QString& childId) {
    if (!m_stores.families.isGuardianOf(caller.account->id, childId))
        return nullptr;
    return m_stores.accounts.byId(childId);
}

// True at 13 and false from the 14th birthday on. An unknown birth date gives false here, whereas
// decide() refuses a player without one.
bool LegalRoutes::needsGuardian(const Account& subject) const {
    const QDate birth = m_stores.profiles.profileOf(subject.id).dateOfBirth;
    return birth.isValid() && ageOn(birth, m_clock.now().date()) < kOwnIdentityAge;
}

// The text and its digest are sent together with the snapshot because decideIdentity() expects
// both digests back. For a guardian's request decidingForSelf is false, so parentRequired is false
// whatever the child's age.
QJsonObject LegalRoutes::identityRecord(const Account& subject, bool decidingForSelf) const {
    const PlayerProfile profile = m_stores.profiles.profileOf(subject.id);
    const bool confirmed = profile.tournamentIdentityConfirmed;
    // Players who entered tournaments before the confirmation existed are reminded of it.
    const bool played = !m_stores.ratings.historyOf(subject.id).isEmpty();
    return {{"enabled", m_stores.identities.enabled()},
            {"parentRequired", decidingForSelf && needsGuardian(subject)},
            {"confirmed", confirmed},
            {"legacyReminder", played && !confirmed},
            {"snapshot", identitySnapshot(profile)},
            {"text", tournamentIdentityPolicy()},
            {"policyDigest", tournamentIdentityPolicyDigest()}};
}

Reply LegalRoutes::ownIdentity(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    if (auto wrong = unknownQuery(call, {}))
        return *wrong;
    return Reply::json(200, identityRecord(*caller->account, true));
}

Reply LegalRoutes::childIdentity(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    if (auto wrong = unknownQuery(call, {}))
        return *wrong;
    const Account* child = childOf(*caller, call.captures.value(0));
    if (!child)
        return Reply::error(404, QStringLiteral("CHILD_NOT_FOUND"));
    return Reply::json(200, identityRecord(*child, false));
}

Reply LegalRoutes::decideOwnIdentity(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    return decideIdentity(call, *caller->account, *caller->account, true);
}

Reply LegalRoutes::decideChildIdentity(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    // Guardianship is settled before the body is read, so a caller who is not the guardian learns
    // nothing about the body's faults.
    const Account* child = childOf(*caller, call.captures.value(0));
    if (!child)
        return Reply::error(404, QStringLiteral("CHILD_NOT_FOUND"));
    return decideIdentity(call, *caller->account, *child, false);
}

// Shared by players and guardians. The caller is who decides and the subject is whose data it
// concerns; for an own decision they are the same account.
Reply LegalRoutes::decideIdentity(const Call& call, const Account& caller, const Account& subject,
                                  bool decidingForSelf) {
    RequestBody body(call);
    if (!body.ok())
        return body.failure();
    body.allowOnly({"requestId", "identityDigest", "policyDigest", "accepted"});
    IdentityDecision decision;
    decision.accountId = subject.id;
    // Kept beside the subject's id because repeats are looked up by the person who decided, not by
    // the person concerned.
    decision.decidedById = caller.id;
    decision.requestId = body.matching("requestId", kUuidPattern);
    decision.identityDigest = body.text("identityDigest");
    decision.policyDigest = body.text("policyDigest");
    decision.accepted = body.boolean("accepted");
    if (!body.ok())
        return body.failure();

    if (const IdentityDecision* earlier = m_stores.identities.decision(caller.id, decision.requestId)) {
        // The subject is compared as well: a guardian who reuses one request id for a second child
        // gets the 409 and not the first child's answer.
        if (earlier->accountId != decision.accountId || earlier->identityDigest != decision.identityDigest ||
            earlier->policyDigest != decision.policyDigest || earlier->accepted != decision.accepted)
            return requestIdReused();
        return identityAnswer(*earlier);
    }
    // Tested after the repeat lookup, so a decision already made can still be answered while the
    // feature is off.
    if (!m_stores.identities.enabled())
        return Reply::error(409, QStringLiteral("TOURNAMENT_IDENTITY_DISABLED"),
                            QStringLiteral("Подтверждение пока недоступно"));
    // Only the young player's own decision is stopped; a guardian passes with decidingForSelf set
    // to false.
    if (decidingForSelf && needsGuardian(subject))
        return Reply::error(403, QStringLiteral("GUARDIAN_DECISION_REQUIRED"),
                            QStringLiteral("За ребёнка подтверждение даёт родитель"));
    // A reference to the stored profile, because the confirmation flag is written through it
    // below.
    PlayerProfile& profile = m_stores.profiles.of(subject.id);
    const QJsonValue snapshot = identitySnapshot(profile);
    // A null snapshot means there is not enough data to confirm, so there is no digest to compare
    // either.
    if (snapshot.isNull())
        return Reply::error(409, QStringLiteral("PROFILE_INCOMPLETE"),
                            QStringLiteral("Заполните имя, фамилию и город в профиле"));
    // Applies to a refusal as much as to a consent. If the city was edited after the player loaded
    // the page, for example, the snapshot's digest can differ and the player must look again.
    if (decision.identityDigest != snapshot.toObject().value("identityDigest").toString() ||
        decision.policyDigest != tournamentIdentityPolicyDigest())
        return Reply::error(409, QStringLiteral("TOURNAMENT_IDENTITY_CHANGED"),
                            QStringLiteral("Данные изменились, подтвердите их заново"));
    decision.decidedAt = m_clock.now();
    // The flag and the record change together: identityRecord() reads the flag, while repeats and
    // the operator's list read the record. A decision with accepted = false clears an earlier
    // confirmation.
    profile.tournamentIdentityConfirmed = decision.accepted;
    m_stores.identities.record(decision);
    return identityAnswer(decision);
}

} // namespace devservice
