/*
 * Takes a player's feedback and account deletion requests and files them with the desk. Both
 * handlers go the same way: authenticate, read the body strictly, look for an earlier entry under
 * the account and key, and only then store a new one stamped with the service clock. New and
 * repeated sends are both answered from the stored entry, so the player gets the same id and time.
 */
#include "support_routes.h"

#include "request_body.h"
#include "tournament_wire.h"

namespace devservice {

namespace {
// Printable ASCII: a UUID, a timestamp or any other key a client makes.
const QString kKeyPattern = QStringLiteral("[!-~]{1,128}");

Reply feedbackAnswer(const FeedbackMessage& message) {
    return Reply::json(200, {{"id", message.id}, {"receivedAt", wireTime(message.receivedAt)}});
}

Reply deletionAnswer(const DeletionRequest& request) {
    return Reply::json(
        200,
        {{"id", request.id}, {"status", request.status}, {"requestedAt", wireTime(request.requestedAt)}});
}
} // namespace

SupportRoutes::SupportRoutes(Router& router, ClientGate& gate, SupportDesk& desk, const DevClock& clock)
    : m_gate(gate), m_desk(desk), m_clock(clock) {
    router.add("POST", QStringLiteral("/v1/player/feedback"), handlerOf(this, &SupportRoutes::feedback));
    router.add("POST", QStringLiteral("/v1/player/account-deletion-request"),
               handlerOf(this, &SupportRoutes::deletionRequest));
}

Reply SupportRoutes::feedback(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    // The body is checked before its fields are read and again after, because the field readers
    // return plain values and leave their failures in the body.
    RequestBody body(call);
    if (!body.ok())
        return body.failure();
    body.allowOnly({"category", "message", "idempotencyKey"});
    FeedbackMessage message;
    message.accountId = caller->account->id;
    message.category = body.matching("category", QStringLiteral("OTHER|BUG|IDEA|ACCOUNT"));
    message.message = body.text("message").trimmed();
    message.idempotencyKey = body.matching("idempotencyKey", kKeyPattern);
    if (!body.ok())
        return body.failure();
    // The search comes before the length check, so a stored key gets its first answer even if the
    // repeated text is now empty or too long.
    if (const FeedbackMessage* earlier = m_desk.feedback(message.accountId, message.idempotencyKey))
        return feedbackAnswer(*earlier);
    // Counted in code points, not UTF-16 units: an emoji that takes two units counts as one
    // character. The text is already trimmed, so spaces alone give 0 and a 422.
    const qsizetype length = message.message.toUcs4().size();
    if (length < 1 || length > kMessageMaxLength)
        return Reply::error(422, QStringLiteral("INVALID_FEEDBACK_MESSAGE"),
                            QStringLiteral("Сообщение — от 1 до 4000 символов"));
    message.receivedAt = m_clock.now();
    return feedbackAnswer(m_desk.add(std::move(message)));
}

Reply SupportRoutes::deletionRequest(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    RequestBody body(call);
    if (!body.ok())
        return body.failure();
    body.allowOnly({"idempotencyKey"});
    DeletionRequest request;
    request.accountId = caller->account->id;
    request.idempotencyKey = body.matching("idempotencyKey", kKeyPattern);
    if (!body.ok())
        return body.failure();
    if (const DeletionRequest* earlier = m_desk.deletion(request.accountId, request.idempotencyKey))
        return deletionAnswer(*earlier);
    request.status = QStringLiteral("PENDING");
    request.requestedAt = m_clock.now();
    return deletionAnswer(m_desk.add(std::move(request)));
}

} // namespace devservice
