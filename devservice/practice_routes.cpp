/*
 * Serves practice games over HTTP and lists them for the development controls. A request is
 * checked for form and for its token, then handed to the PracticeBook, and the state that comes
 * back is sent with the current server time added. Creation and commands look for an earlier use
 * of the request id before they touch the game, so that a repeat gets the stored answer. Reading
 * and commanding share one session check, and both let the clock close an overdue question before
 * a fresh state is answered.
 */
#include "practice_routes.h"

#include "request_body.h"
#include "tournament_wire.h"

#include <QJsonArray>

namespace devservice {

namespace {
// A lower-case UUID of version 4: the third group starts with 4, the fourth with 8, 9, a or b. One
// id has one spelling, so ids can be compared as plain strings.
const QString kRequestIdPattern =
    QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
const QString kCapabilityPattern = QStringLiteral("[0-9a-f]{64}");

// An absent header gives an empty string, so callers compare it like any other token and need no
// separate test for it.
QString practiceToken(const Call& call) {
    return QString::fromLatin1(call.header("x-practice-token").value_or(QByteArray()).trimmed());
}

Reply tokenRefused() {
    return Reply::error(401, QStringLiteral("PRACTICE_TOKEN_INVALID"),
                        QStringLiteral("x-practice-token does not open this session"));
}
} // namespace

PracticeRoutes::PracticeRoutes(Router& router, PracticeBook& book, const DevClock& clock)
    : m_book(book), m_clock(clock) {
    router.add("POST", QStringLiteral("/v1/practice/sessions"), handlerOf(this, &PracticeRoutes::create));
    router.add("GET", QStringLiteral("/v1/practice/sessions/{}"), handlerOf(this, &PracticeRoutes::read));
    router.add("POST", QStringLiteral("/v1/practice/sessions/{}/commands"),
               handlerOf(this, &PracticeRoutes::command));
}

// The state comes by value: the time goes into a copy, and the answer stored for repeats stays
// without it.
Reply PracticeRoutes::answer(QJsonObject state) const {
    state.insert("serverTime", wireTime(m_clock.now()));
    return Reply::json(200, state);
}

// The order matters: the token is compared before the expiry, so only its holder is told that the
// session has run out. Null is returned exactly when `refusal` has been filled.
PracticeSession* PracticeRoutes::authorised(const Call& call, Reply& refusal) {
    PracticeSession* session = m_book.session(call.captures.value(0));
    if (!session) {
        refusal = Reply::error(404, QStringLiteral("PRACTICE_SESSION_NOT_FOUND"));
        return nullptr;
    }
    if (practiceToken(call) != session->capability) {
        refusal = tokenRefused();
        return nullptr;
    }
    if (m_clock.now() >= session->expiresAt) {
        refusal = Reply::error(401, QStringLiteral("PRACTICE_SESSION_EXPIRED"),
                               QStringLiteral("Время тренировки истекло"));
        return nullptr;
    }
    return session;
}

Reply PracticeRoutes::create(const Call& call) {
    RequestBody body(call);
    if (!body.ok())
        return body.failure();
    body.allowOnly({"requestId", "capability"});
    const QString requestId = body.matching("requestId", kRequestIdPattern);
    const QString capability = body.matching("capability", kCapabilityPattern);
    if (!body.ok())
        return body.failure();
    if (practiceToken(call) != capability)
        return tokenRefused();
    // A repeat gets the state of the moment of creation, even if the game has moved on since; the
    // current state comes from read().
    if (PracticeSession* earlier = m_book.createdBy(requestId)) {
        if (earlier->capability != capability)
            return Reply::error(409, QStringLiteral("IDEMPOTENCY_CONFLICT"),
                                QStringLiteral("requestId was used with another capability"));
        if (m_clock.now() >= earlier->expiresAt)
            return Reply::error(401, QStringLiteral("PRACTICE_SESSION_EXPIRED"));
        ++earlier->creationRepeats;
        return answer(earlier->creationAnswer);
    }
    return answer(m_book.create(requestId, capability, m_clock.now()).creationAnswer);
}

Reply PracticeRoutes::read(const Call& call) {
    Reply refusal;
    PracticeSession* session = authorised(call, refusal);
    if (!session)
        return refusal;
    // Nothing closes a question in the background, so without this call a read after the deadline
    // would still show it as open.
    m_book.catchUp(*session, m_clock.now());
    return answer(m_book.state(*session));
}

Reply PracticeRoutes::command(const Call& call) {
    Reply refusal;
    PracticeSession* session = authorised(call, refusal);
    if (!session)
        return refusal;
    RequestBody body(call);
    if (!body.ok())
        return body.failure();
    body.allowOnly({"requestId", "kind", "questionIndex", "optionKey"});
    PracticeCommand command;
    command.requestId = body.matching("requestId", kRequestIdPattern);
    command.kind = body.matching("kind", QStringLiteral("ANSWER|SKIP|NEXT"));
    const QJsonValue index = body.json().value("questionIndex");
    const bool answering = command.kind == QLatin1String("ANSWER");
    if (answering)
        command.optionKey = body.matching("optionKey", QStringLiteral("[a-z]"));
    else if (body.json().contains("optionKey"))
        body.fail(400, QStringLiteral("INVALID_REQUEST"), QStringLiteral("optionKey belongs to ANSWER only"));
    // toInteger() gives 0 for a number with a fraction, so 2.5 is compared with 0 and refused. 8
    // is whole but fails the range.
    if (!index.isDouble() || index.toDouble() != static_cast<double>(index.toInteger()) ||
        index.toInteger() < 0 || index.toInteger() >= PracticeBook::kQuestionCount)
        body.fail(400, QStringLiteral("INVALID_REQUEST"), QStringLiteral("questionIndex must be 0 to 7"));
    if (!body.ok())
        return body.failure();
    command.questionIndex = static_cast<int>(index.toInteger());

    // Repeats are looked for before the clock is applied and the option checked, so a resent
    // ANSWER gets its first answer even when its question has closed meanwhile.
    for (PracticeCommand& earlier : session->commands) {
        if (earlier.requestId != command.requestId)
            continue;
        if (!earlier.sameAs(command.kind, command.questionIndex, command.optionKey))
            return Reply::error(409, QStringLiteral("IDEMPOTENCY_CONFLICT"),
                                QStringLiteral("requestId was used for another command"));
        ++earlier.repeats;
        return answer(earlier.answer);
    }
    m_book.catchUp(*session, m_clock.now());
    // The option is checked only against the question now open. A late answer goes on to the book,
    // which records it without applying it. A command refused here is not recorded, so its request
    // id stays free.
    if (answering && session->phase == QLatin1String("QUESTION") &&
        command.questionIndex == session->questionIndex && !m_book.hasOption(*session, *command.optionKey))
        return Reply::error(422, QStringLiteral("UNKNOWN_OPTION"), QStringLiteral("no such option"));
    return answer(m_book.command(*session, std::move(command), m_clock.now()).answer);
}

PracticeControls::PracticeControls(Router& router, const PracticeBook& book) : m_book(book) {
    router.add("GET", QStringLiteral("/__dev/practice"), handlerOf(this, &PracticeControls::sessions));
}

// Every practice session, oldest first, with the commands it received.
Reply PracticeControls::sessions(const Call&) {
    QJsonArray list;
    for (const auto& session : m_book.sessions())
        list.append(session->toJson());
    return Reply::json(200, {{"sessions", list}});
}

} // namespace devservice
