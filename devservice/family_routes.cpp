/*
 * Serves the guardian's side of family accounts: listing, creating and editing children, verifying
 * a child's address with a mailed code, showing results, unlinking, and granting or revoking
 * participation in tournaments. Each handler authenticates the caller first; those that name a
 * child in the path then go through childOf, which gives out linked children only. Creating,
 * editing and changing a permission carry a requestId, remembered under the guardian once the
 * change is made, so that a repeat is answered without changing anything again. Unlinking and
 * permission changes finish by applying the families store to the child's profile.
 */
#include "family_routes.h"

#include "auth_wire.h"
#include "league_catalogue.h"
#include "legal_documents.h"
#include "password_policy.h"
#include "profile_edit.h"
#include "request_body.h"
#include "secrets.h"
#include "tournament_wire.h"

#include <QJsonArray>

namespace devservice {

namespace {

// In these patterns each {} is a path segment that reaches the handler through call.captures, in
// order: the child id is 0, and the action appended to kPermission is 1.
const QString kChildren = QStringLiteral("/v1/family/v2/children");
const QString kLegacyChildren = QStringLiteral("/v1/family/children/{}");
const QString kPermission = QStringLiteral("/v1/player/family/children/{}/participation-permission");

// Both ages are inclusive: createChild accepts a child of 6 and one of 17, and refuses 5 and 18.
constexpr int kYoungestChild = 6;
constexpr int kOldestChild = 17;
constexpr int kShortestText = 2;

Reply invalid(const QString& message) {
    return Reply::error(400, QStringLiteral("INVALID_REQUEST"), message);
}

// The return after the switch covers a value that matches no case, which is reported as DISABLED.
QString statusName(AccountStatus status) {
    switch (status) {
    case AccountStatus::active:
        return QStringLiteral("ACTIVE");
    case AccountStatus::suspended:
        return QStringLiteral("SUSPENDED");
    case AccountStatus::disabled:
        return QStringLiteral("DISABLED");
    }
    return QStringLiteral("DISABLED");
}

// The integer under `key`, or none when it is absent or not a whole number.
std::optional<int> wholeNumber(const QJsonObject& body, const QString& key) {
    const QJsonValue value = body.value(key);
    // toInt() gives 0 for a fraction or a number outside the range of int, so 2.5 is compared with
    // 0 and rejected, while 3.0 equals 3 and passes. An absent key is not a double and stops at
    // the first test.
    if (!value.isDouble() || value.toDouble() != double(value.toInt()))
        return std::nullopt;
    return value.toInt();
}

bool longEnough(const QString& text) {
    // Spaces at the ends do not count: " A " has a trimmed size of 1 and fails.
    return text.trimmed().size() >= kShortestText;
}

} // namespace

// The handlers are registered with this object's address, so it must stay alive and in place for
// as long as the router may call them.
FamilyRoutes::FamilyRoutes(Router& router, ClientGate& gate, Stores stores, const DevClock& clock)
    : m_gate(gate), m_stores(stores), m_clock(clock) {
    router.add("GET", kChildren, handlerOf(this, &FamilyRoutes::children));
    router.add("POST", kChildren, handlerOf(this, &FamilyRoutes::createChild));
    router.add("GET", kChildren + QStringLiteral("/{}"), handlerOf(this, &FamilyRoutes::overview));
    router.add("PATCH", kChildren + QStringLiteral("/{}"), handlerOf(this, &FamilyRoutes::updateChild));
    router.add("POST", kChildren + QStringLiteral("/{}/contact"),
               handlerOf(this, &FamilyRoutes::startContact));
    router.add("POST", kChildren + QStringLiteral("/{}/contact/confirm"),
               handlerOf(this, &FamilyRoutes::confirmContact));
    router.add("GET", kLegacyChildren + QStringLiteral("/history"), handlerOf(this, &FamilyRoutes::history));
    router.add("POST", kLegacyChildren + QStringLiteral("/unlink"), handlerOf(this, &FamilyRoutes::unlink));
    router.add("GET", kPermission, handlerOf(this, &FamilyRoutes::permission));
    router.add("POST", kPermission + QStringLiteral("/{}"), handlerOf(this, &FamilyRoutes::changePermission));
}

// permissionOf sends this text with its SHA-256 digest, and changePermission hashes it again to
// compare. Editing a single character changes the digest, so a client still holding the former
// text gets POLICY_CHANGED when it tries to grant.
QString FamilyRoutes::policyText() {
    return QStringLiteral(
        "Я разрешаю ребёнку участвовать в турнирах Велмарисы со своего аккаунта: записываться на турниры, "
        "отвечать на вопросы и получать места в рейтинге своей возрастной лиги. Имя и город ребёнка "
        "показываются в турнирах только после отдельного подтверждения. Разрешение можно отозвать в любой "
        "момент; результаты уже сыгранных турниров сохранятся.");
}

// Returns the first reason why the caller may not act as a guardian, or none when all conditions
// hold. The order decides which reason is reported when several apply. The same check feeds
// canCreate in children, the refusal in createChild and canGrant in permissionOf, so what a client
// is shown agrees with what is enforced.
std::optional<QString> FamilyRoutes::guardianRefusal(const Account& caller) const {
    const PlayerProfile profile = m_stores.profiles.profileOf(caller.id);
    if (!profile.dateOfBirth.isValid())
        return QStringLiteral("PARENT_BIRTH_DATE_REQUIRED");
    // The birth date is known to be valid by now, which the age calculation needs. An age equal to
    // kAdultAge is enough.
    if (ageOn(profile.dateOfBirth, m_clock.now().date()) < kAdultAge)
        return QStringLiteral("PARENT_MUST_BE_ADULT");
    if (!profile.complete())
        return QStringLiteral("PARENT_PROFILE_INCOMPLETE");
    if (caller.email.isEmpty() || !caller.emailVerified || caller.status != AccountStatus::active)
        return QStringLiteral("PARENT_VERIFICATION_REQUIRED");
    return std::nullopt;
}

// Null means that `refusal` has been filled and must be returned; on success `refusal` is left
// untouched. An id that is not linked to the caller gets the same 403 whether or not such an
// account exists, so the answer does not tell the two apart.
Account* FamilyRoutes::childOf(const Caller& caller, const QString& childId, Reply& refusal) {
    Account* child = m_stores.families.isGuardianOf(caller.account->id, childId)
                         ? m_stores.accounts.byId(childId)
                         : nullptr;
    if (!child)
        refusal = Reply::error(403, QStringLiteral("PARENT_SCOPE_DENIED"),
                               QStringLiteral("this account does not look after that child"));
    return child;
}

QJsonObject FamilyRoutes::overviewOf(const Account& child) const {
    const PlayerProfile profile = m_stores.profiles.profileOf(child.id);
    // A default QJsonValue is null, so the client sees null for a name or city that is not set,
    // not an empty string.
    const auto text = [](const QString& value) { return value.isEmpty() ? QJsonValue() : QJsonValue(value); };
    // The revision sent here is the number that updateChild expects back as expectedRevision. The
    // address itself is not included, just its masked form.
    return {
        {"childId", child.id},
        {"displayName", child.displayName},
        {"firstName", text(profile.firstName)},
        {"lastName", text(profile.lastName)},
        {"city", text(profile.city)},
        {"dateOfBirth", profile.dateOfBirth.isValid() ? QJsonValue(profile.dateOfBirth.toString(Qt::ISODate))
                                                      : QJsonValue()},
        {"revision", m_stores.families.revisionOf(child.id)},
        {"contactVerified", child.emailVerified},
        {"contactHint", maskedEmail(child.email)},
        {"profileComplete", profile.complete()},
        {"status", statusName(child.status)},
        {"permission",
         QJsonObject{{"participationAllowed", m_stores.families.participationAllowed(child.id)}}},
        {"league",
         profile.leagueCode.isEmpty() ? QJsonValue() : QJsonObject{{"leagueCode", profile.leagueCode}}},
        {"subscription", profile.subscription ? QJsonValue(QJsonObject{{"active", true}}) : QJsonValue()},
    };
}

// Builds the state that a guardian's client shows before a decision. linkVersion and the policy's
// version and digest have to come back unchanged in a grant, and changePermission calls this
// method again to decide whether the grant is allowed.
QJsonObject FamilyRoutes::permissionOf(const Account& guardian, const Account& child,
                                       const FamilyLink& link) {
    // The guardian's own obstacles come before the child's, and the first one found is kept as the
    // reason.
    std::optional<QString> refusal = guardianRefusal(guardian);
    const QDate birth = m_stores.profiles.profileOf(child.id).dateOfBirth;
    if (!refusal && !birth.isValid())
        refusal = QStringLiteral("CHILD_BIRTH_DATE_REQUIRED");
    // The missing birth date was dealt with above, so ageOn is reached with a valid date only. A
    // child whose age equals kAdultAge already counts as an adult.
    if (!refusal && ageOn(birth, m_clock.now().date()) >= kAdultAge)
        refusal = QStringLiteral("CHILD_ALREADY_ADULT");
    const QString policy = policyText();
    // ownPermission is what this guardian's link holds, while eligibility is asked of the store by
    // child id alone, without naming the guardian.
    return {
        {"enabled", true},
        {"canGrant", !refusal.has_value()},
        {"reason", refusal ? QJsonValue(*refusal) : QJsonValue()},
        {"linkVersion", link.version},
        {"ownPermission", QJsonObject{{"participationAllowed", link.permission.participationAllowed},
                                      {"publicPhotoAllowed", link.permission.publicPhotoAllowed}}},
        {"eligibility",
         QJsonObject{{"participationAllowed", m_stores.families.participationAllowed(child.id)}}},
        {"policy", QJsonObject{{"text", policy},
                               {"version", QString::fromLatin1(kPolicyVersion)},
                               {"digest", sha256Hex(policy)}}},
    };
}

Reply FamilyRoutes::children(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    QJsonArray list;
    for (const QString& childId : m_stores.families.childrenOf(caller->account->id)) {
        const Account* child = m_stores.accounts.byId(childId);
        // A link may name an account that the account store does not find; it is left out of the
        // list.
        if (!child)
            continue;
        const QDate birth = m_stores.profiles.profileOf(childId).dateOfBirth;
        // A child without a birth date is not marked as restricted. An adult child stays in the
        // list and carries the reason.
        const bool adult = birth.isValid() && ageOn(birth, m_clock.now().date()) >= kAdultAge;
        list.append(QJsonObject{
            {"childId", childId},
            {"displayName", child->displayName},
            {"restrictedReason", adult ? QJsonValue(QStringLiteral("CHILD_ALREADY_ADULT")) : QJsonValue()}});
    }
    // A guardian who may not create children still gets the list; the reason goes into the
    // context.
    const std::optional<QString> reason = guardianRefusal(*caller->account);
    return Reply::json(200,
                       {{"context", QJsonObject{{"canCreate", !reason.has_value()},
                                                {"reason", reason ? QJsonValue(*reason) : QJsonValue()}}},
                        {"children", list}});
}

// All checks run before the first write, so a refused request leaves no account, profile or link
// behind. The requestId is remembered last, which means that a refused request may be sent again
// with the same id once its data is corrected.
Reply FamilyRoutes::createChild(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    RequestBody body(call);
    body.allowOnly({QStringLiteral("displayName"), QStringLiteral("identifier"), QStringLiteral("password"),
                    QStringLiteral("dateOfBirth"), QStringLiteral("city"), QStringLiteral("requestId")});
    const QString displayName = body.text(QStringLiteral("displayName")).trimmed();
    const QString identifier = body.text(QStringLiteral("identifier")).trimmed();
    const QString password = body.text(QStringLiteral("password"));
    const QString birthText = body.text(QStringLiteral("dateOfBirth"));
    const QString city = body.text(QStringLiteral("city")).trimmed();
    const QString requestId = body.text(QStringLiteral("requestId"));
    if (!body.ok())
        return body.failure();
    const QString guardianId = caller->account->id;
    if (requestId.isEmpty())
        return invalid(QStringLiteral("requestId must not be empty"));
    // This has to come before the other checks: a repeat carries the address that the first run
    // registered, and would otherwise end in IDENTIFIER_ALREADY_REGISTERED instead of the child's
    // id.
    if (const auto earlier = m_stores.families.appliedRequest(guardianId, requestId))
        return Reply::json(201, {{"childId", *earlier}});
    if (const auto reason = guardianRefusal(*caller->account))
        return Reply::error(403, *reason, QStringLiteral("this account cannot create child accounts"));
    if (!longEnough(displayName) || !longEnough(city))
        return invalid(QStringLiteral("displayName and city need at least two characters"));
    if (!isEmailAddress(identifier))
        return invalid(QStringLiteral("identifier must be an e-mail address"));
    const QDate birth = QDate::fromString(birthText, Qt::ISODate);
    if (!birth.isValid())
        return invalid(QStringLiteral("dateOfBirth must be a date, YYYY-MM-DD"));
    const QDate today = m_clock.now().date();
    // A future date is caught before any age is worked out from it. The clock is the service's
    // own, so moving it changes who qualifies.
    if (birth > today || ageOn(birth, today) < kYoungestChild || ageOn(birth, today) > kOldestChild)
        return Reply::error(422, QStringLiteral("CHILD_AGE_6_TO_17_REQUIRED"),
                            QStringLiteral("a child account is for ages 6 to 17"));
    if (!meetsPasswordPolicy(password))
        return Reply::error(422, QStringLiteral("PASSWORD_POLICY"),
                            QStringLiteral("the password is too weak"));
    // Checked right before the account is added, because the address is what the child signs in
    // with and may belong to one account only.
    if (m_stores.accounts.byEmail(identifier))
        return Reply::error(409, QStringLiteral("IDENTIFIER_ALREADY_REGISTERED"),
                            QStringLiteral("the address belongs to an account"));

    Account& child = m_stores.accounts.add(identifier, password, m_clock.now());
    child.displayName = displayName;
    PlayerProfile& profile = m_stores.profiles.of(child.id);
    // Splits at the first space: "Anna Maria Petrova" gives "Anna" and "Maria Petrova", and "Anna"
    // alone leaves the last name empty. The display name was trimmed above, so it cannot start
    // with a space and yield an empty first name.
    const qsizetype space = displayName.indexOf(u' ');
    profile.firstName = space < 0 ? displayName : displayName.left(space);
    profile.lastName = space < 0 ? QString() : displayName.mid(space + 1).trimmed();
    profile.city = city;
    profile.dateOfBirth = birth;
    // When no league matches the age, the profile's league code is left as it was.
    if (const AgeLeague* league = ageLeagueOf(birth, today))
        profile.leagueCode = league->code;
    m_stores.families.link(guardianId, child.id);
    m_stores.families.rememberRequest(guardianId, requestId, child.id);
    return Reply::json(201, {{"childId", child.id}});
}

Reply FamilyRoutes::overview(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    const Account* child = childOf(*caller, call.captures.value(0), refusal);
    // childOf has filled the refusal whenever it returned null.
    return child ? Reply::json(200, overviewOf(*child)) : refusal;
}

// Edits with an optimistic lock: the client sends the revision it read, and the edit is refused if
// the record has moved on since then.
Reply FamilyRoutes::updateChild(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    Account* child = childOf(*caller, call.captures.value(0), refusal);
    if (!child)
        return refusal;
    RequestBody body(call);
    body.allowOnly({QStringLiteral("requestId"), QStringLiteral("expectedRevision"),
                    QStringLiteral("displayName"), QStringLiteral("firstName"), QStringLiteral("lastName"),
                    QStringLiteral("city")});
    const QString requestId = body.text(QStringLiteral("requestId"));
    const QString firstName = body.text(QStringLiteral("firstName")).trimmed();
    const QString lastName = body.text(QStringLiteral("lastName")).trimmed();
    const QString displayName = body.text(QStringLiteral("displayName")).trimmed();
    const QString city = body.text(QStringLiteral("city")).trimmed();
    if (!body.ok())
        return body.failure();
    // Read apart from the text fields because RequestBody hands over the raw JSON here; an absent
    // or fractional revision becomes none and is refused below.
    const std::optional<int> expected = wholeNumber(body.json(), QStringLiteral("expectedRevision"));
    if (!expected || requestId.isEmpty())
        return invalid(QStringLiteral("requestId and a whole expectedRevision are required"));
    const QString guardianId = caller->account->id;
    // Compared with this child's id, so a requestId remembered for another child does not count,
    // and neither does an unknown one, as an empty optional never equals a string. It precedes the
    // revision check so that a repeat gets the record as it is now, not a conflict with the
    // revision it read earlier.
    if (m_stores.families.appliedRequest(guardianId, requestId) == child->id)
        return Reply::json(200, overviewOf(*child));
    if (*expected != m_stores.families.revisionOf(child->id))
        return Reply::error(409, QStringLiteral("CHILD_PROFILE_CHANGED"),
                            QStringLiteral("the record changed since it was read"));
    if (!longEnough(firstName) || !longEnough(lastName) || !longEnough(city))
        return invalid(QStringLiteral("firstName, lastName and city need at least two characters"));
    PlayerProfile& profile = m_stores.profiles.of(child->id);
    // Must run before the assignments below, while the profile still holds the former values. The
    // confirmation is dropped when the first name, last name or city differs; a new display name
    // alone keeps it.
    if (profile.firstName != firstName || profile.lastName != lastName || profile.city != city)
        profile.tournamentIdentityConfirmed = false;
    profile.firstName = firstName;
    profile.lastName = lastName;
    profile.city = city;
    child->displayName = displayName;
    m_stores.families.touch(child->id);
    m_stores.families.rememberRequest(guardianId, requestId, child->id);
    return Reply::json(200, overviewOf(*child));
}

Reply FamilyRoutes::startContact(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    const Account* child = childOf(*caller, call.captures.value(0), refusal);
    if (!child)
        return refusal;
    RequestBody body(call);
    body.allowOnly({});
    if (!body.ok())
        return body.failure();
    // An address already verified needs no code, so no mail is sent and no challenge is opened.
    if (child->emailVerified)
        return Reply::json(200, {{"verified", true}});
    const QDateTime now = m_clock.now();
    const QString code = sixDigitCode();
    // The mail goes out before the challenge is opened, so a failed delivery leaves no challenge
    // waiting for a code that nobody received.
    if (!m_stores.mailbox.sendCode(child->email, QStringLiteral("family"), code, now))
        return Reply::error(503, QStringLiteral("VERIFICATION_DELIVERY_UNAVAILABLE"),
                            QStringLiteral("the mail could not be sent"));
    const CodeChallenge& challenge =
        m_stores.codes.open(ChallengePurpose::childContact, child->email, child->id, code, now);
    // The reply carries the challenge id without the code, which travels by mail alone.
    // confirmContact needs both.
    return Reply::json(200, {{"verified", false}, {"challengeId", challenge.id}});
}

Reply FamilyRoutes::confirmContact(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    Account* child = childOf(*caller, call.captures.value(0), refusal);
    if (!child)
        return refusal;
    RequestBody body(call);
    body.allowOnly({QStringLiteral("challengeId"), QStringLiteral("code")});
    const QString challengeId = body.text(QStringLiteral("challengeId"));
    const QString code = body.matching(QStringLiteral("code"), QStringLiteral("[0-9]{6}"));
    if (!body.ok())
        return body.failure();
    const QDateTime now = m_clock.now();
    // Looks the challenge up without presenting the code, so that its owner can be compared before
    // the code is tried.
    const CodeChallenge* pending = m_stores.codes.find(challengeId, ChallengePurpose::childContact, now);
    // Another child's challenge counts as no challenge at all.
    const CodeChallenge* matched =
        pending && pending->accountId == child->id
            ? m_stores.codes.check(challengeId, ChallengePurpose::childContact, code, now)
            : nullptr;
    // A wrong code, an expired or unknown challenge and one of another child share this answer.
    if (!matched)
        return Reply::error(400, QStringLiteral("INVALID_VERIFICATION_CODE"),
                            QStringLiteral("the code is wrong, expired or used"));
    // Removal makes the code work once. `pending` and `matched` point to the stored challenge, so
    // neither may be read after this line.
    m_stores.codes.remove(challengeId);
    child->emailVerified = true;
    return Reply::json(200, overviewOf(*child));
}

Reply FamilyRoutes::history(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    const Account* child = childOf(*caller, call.captures.value(0), refusal);
    if (!child)
        return refusal;
    // The latest revision of each tournament's result, newest tournament first.
    QJsonArray rows;
    QSet<QString> seen;
    // Keeps the first row met for each tournament, so it relies on historyOf giving newer
    // revisions before older ones. For tournaments B, B, A the second B is skipped and two rows
    // are sent.
    for (const ResultRevision* revision : m_stores.ratings.historyOf(child->id)) {
        const ResultRevision& result = *revision;
        if (seen.contains(result.tournamentId))
            continue;
        seen.insert(result.tournamentId);
        rows.append(QJsonObject{{"tournamentId", result.tournamentId},
                                {"tournamentTitle", result.tournamentTitle},
                                {"place", result.place},
                                {"finishedAt", result.finishedAt.toUTC().toString(Qt::ISODateWithMs)}});
    }
    return jsonArrayReply(200, rows);
}

Reply FamilyRoutes::unlink(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    const Account* child = childOf(*caller, call.captures.value(0), refusal);
    if (!child)
        return refusal;
    // The link goes first, so that applyTo works on the families as they are without this
    // guardian.
    m_stores.families.unlink(caller->account->id, child->id);
    m_stores.families.applyTo(child->id, m_stores.profiles.of(child->id));
    return Reply::json(200, {});
}

Reply FamilyRoutes::permission(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    const Account* child = childOf(*caller, call.captures.value(0), refusal);
    if (!child)
        return refusal;
    // The pointer is dereferenced below without a test: childOf has just established that the
    // caller is this child's guardian, so a link is expected to be there.
    const FamilyLink* link = m_stores.families.find(caller->account->id, child->id);
    return Reply::json(200, permissionOf(*caller->account, *child, *link));
}

// Handles both grant and revoke, told apart by the last path segment. A grant must prove that the
// guardian confirmed the current text and saw the current link; a revoke needs a requestId alone.
Reply FamilyRoutes::changePermission(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    const Account* child = childOf(*caller, call.captures.value(0), refusal);
    if (!child)
        return refusal;
    const QString action = call.captures.value(1);
    const bool grant = action == QLatin1String("grant");
    if (!grant && action != QLatin1String("revoke"))
        return Reply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("no such permission action"));
    // A reference into the store, so assigning link.permission below changes the stored link
    // itself.
    FamilyLink& link = *m_stores.families.find(caller->account->id, child->id);
    RequestBody body(call);
    if (grant)
        body.allowOnly({QStringLiteral("requestId"), QStringLiteral("confirmed"),
                        QStringLiteral("linkVersion"), QStringLiteral("policyVersion"),
                        QStringLiteral("policyDigest"), QStringLiteral("allowPublicPhoto")});
    else
        body.allowOnly({QStringLiteral("requestId")});
    const QString requestId = body.text(QStringLiteral("requestId"));
    // The short circuit on `grant` keeps a revoke from reading fields that its body is not allowed
    // to have. The same holds for the three values below.
    const bool confirmed = grant && body.boolean(QStringLiteral("confirmed"));
    const QString policyVersion = grant ? body.text(QStringLiteral("policyVersion")) : QString();
    const QString policyDigest = grant ? body.text(QStringLiteral("policyDigest")) : QString();
    const bool allowPhoto = grant && body.boolean(QStringLiteral("allowPublicPhoto"));
    if (!body.ok())
        return body.failure();
    if (requestId.isEmpty())
        return invalid(QStringLiteral("requestId must not be empty"));
    const QString guardianId = caller->account->id;
    // A requestId must be new for each change: one already remembered for this child returns the
    // present state, whichever action the path names.
    if (m_stores.families.appliedRequest(guardianId, requestId) == child->id)
        return Reply::json(200, permissionOf(*caller->account, *child, link));
    // These conditions guard granting only, so a guardian who no longer qualifies can still
    // revoke.
    if (grant) {
        if (!confirmed)
            return invalid(QStringLiteral("confirmed must be true"));
        // An absent or fractional linkVersion is an empty optional, which equals no number, so it
        // is answered as a changed link too.
        if (wholeNumber(body.json(), QStringLiteral("linkVersion")) != link.version)
            return Reply::error(409, QStringLiteral("FAMILY_LINK_CHANGED"),
                                QStringLiteral("the link changed"));
        // Both must match, so a text edited under an unchanged version is still noticed through
        // its digest.
        if (policyVersion != QLatin1String(kPolicyVersion) || policyDigest != sha256Hex(policyText()))
            return Reply::error(409, QStringLiteral("POLICY_CHANGED"), QStringLiteral("the text changed"));
        // Asks the same method that told the client canGrant, so the rules for guardian and child
        // are kept in one place and the refusal code is the reason shown there.
        const QJsonObject state = permissionOf(*caller->account, *child, link);
        if (!state.value(QLatin1String("canGrant")).toBool())
            return Reply::error(403, state.value(QLatin1String("reason")).toString(),
                                QStringLiteral("this guardian cannot grant now"));
        link.permission = {true, allowPhoto};
    } else {
        // The photo permission goes with the participation it was given with.
        link.permission = {};
    }
    m_stores.families.rememberRequest(guardianId, requestId, child->id);
    // Runs after the link has its new permission, so that the child's profile is brought in line
    // with it before the reply is built.
    m_stores.families.applyTo(child->id, m_stores.profiles.of(child->id));
    return Reply::json(200, permissionOf(*caller->account, *child, link));
}

} // namespace devservice
