/*
 * Keeps practice sessions in memory and moves each through QUESTION and REVEAL for every question
 * until FINISHED. A command first lets an overdue question time out, is then applied or turned
 * down, and is logged with the resulting state as its answer. No timer runs: a deadline takes
 * effect only when catchUp() is called.
 */
#include "practice_book.h"

#include "tournament_wire.h"

#include <QJsonArray>
#include <QUuid>

namespace devservice {

namespace {
// Index 0 is "a", 2 is "c". apply() reverses this, so the two must change together.
QString optionKey(int index) {
    return QString(QChar(u'a' + index));
}
} // namespace

QJsonObject PracticeCommand::toJson() const {
    QJsonObject json{{"requestId", requestId}, {"kind", kind},       {"questionIndex", questionIndex},
                     {"applied", applied},     {"repeats", repeats}, {"receivedAt", wireTime(receivedAt)}};
    if (optionKey)
        json.insert("optionKey", *optionKey);
    return json;
}

// Finds the logged command with this request id, applied or not; null when there is none.
const PracticeCommand* PracticeSession::command(const QString& requestId) const {
    for (const PracticeCommand& command : commands) {
        if (command.requestId == requestId)
            return &command;
    }
    return nullptr;
}

// Lists the whole command log, unlike PracticeBook::state(), which shows the current question or
// result. The capability is not among the fields.
QJsonObject PracticeSession::toJson() const {
    QJsonArray list;
    for (const PracticeCommand& command : commands)
        list.append(command.toJson());
    return {{"sessionId", id},
            {"requestId", requestId},
            {"creationRepeats", creationRepeats},
            {"phase", phase},
            {"questionIndex", questionIndex},
            {"correct", correct},
            {"createdAt", wireTime(createdAt)},
            {"expiresAt", wireTime(expiresAt)},
            {"commands", list}};
}

PracticeSession* PracticeBook::session(const QString& id) {
    for (const auto& session : m_sessions) {
        if (session->id == id)
            return session.get();
    }
    return nullptr;
}

// create() does not look for an earlier session with the same request id, so a caller that wants
// one session per request must ask here first.
PracticeSession* PracticeBook::createdBy(const QString& requestId) {
    for (const auto& session : m_sessions) {
        if (session->requestId == requestId)
            return session.get();
    }
    return nullptr;
}

PracticeSession& PracticeBook::create(const QString& requestId, const QString& capability,
                                      const QDateTime& now) {
    auto session = std::make_shared<PracticeSession>();
    // Keeps 16 of the 32 hex digits of a random UUID.
    session->id = QStringLiteral("pr-") + QUuid::createUuid().toString(QUuid::Id128).left(16);
    session->requestId = requestId;
    session->capability = capability;
    session->createdAt = now;
    session->expiresAt = now.addSecs(kLifetimeSeconds);
    session->deadline = now.addSecs(kQuestionSeconds);
    // A snapshot taken once the id and deadline are set; later commands do not change it.
    session->creationAnswer = state(*session);
    // The list holds shared pointers, so the returned reference stays valid when more sessions are
    // added.
    m_sessions.append(session);
    return *session;
}

const DemoQuestion& PracticeBook::question(int index) const {
    // Wraps around when the index passes the end: with 5 questions, index 7 gives question 2. The
    // list must not be empty, as the remainder by 0 is undefined.
    return m_questions.at(index % m_questions.size());
}

void PracticeBook::catchUp(PracticeSession& session, const QDateTime& now) const {
    // The deadline itself is already too late. Only an open question can time out, so a revealed
    // result is not overwritten.
    if (session.phase == QLatin1String("QUESTION") && now >= session.deadline)
        close(session, QStringLiteral("TIMEOUT"), std::nullopt);
}

// Valid keys follow from the number of options of the current question: three options allow "a" to
// "c".
bool PracticeBook::hasOption(const PracticeSession& session, const QString& key) const {
    const QStringList& options = question(session.questionIndex).options;
    for (int i = 0; i < options.size(); ++i) {
        if (optionKey(i) == key)
            return true;
    }
    return false;
}

// Reveals the correct text for every outcome, and the selected text only for an answer. The
// question index stays until NEXT.
void PracticeBook::close(PracticeSession& session, const QString& outcome, std::optional<int> chosen) const {
    const DemoQuestion& asked = question(session.questionIndex);
    session.phase = QStringLiteral("REVEAL");
    session.result = {{"outcome", outcome}, {"correctText", asked.options.at(asked.correct)}};
    if (chosen)
        session.result.insert("selectedText", asked.options.at(*chosen));
}

// False means the command did not fit the current state, and the session is then unchanged.
bool PracticeBook::apply(PracticeSession& session, const PracticeCommand& command,
                         const QDateTime& now) const {
    // A repeated NEXT for question 2 arrives when the index is already 3 and so cannot skip a
    // question.
    if (command.questionIndex != session.questionIndex)
        return false;
    if (command.kind == QLatin1String("NEXT")) {
        if (session.phase != QLatin1String("REVEAL"))
            return false;
        // Indexes start at 0, so the last is kQuestionCount - 1. The index and the last result
        // stay in place when the session finishes.
        if (session.questionIndex + 1 >= kQuestionCount) {
            session.phase = QStringLiteral("FINISHED");
            return true;
        }
        ++session.questionIndex;
        session.phase = QStringLiteral("QUESTION");
        // Time runs from this command, so a long look at the result takes nothing from the next
        // question.
        session.deadline = now.addSecs(kQuestionSeconds);
        session.result = {};
        return true;
    }
    // A question that was answered, skipped or timed out takes no second answer, so it cannot
    // score twice.
    if (session.phase != QLatin1String("QUESTION"))
        return false;
    if (command.kind == QLatin1String("SKIP")) {
        close(session, QStringLiteral("SKIPPED"), std::nullopt);
        return true;
    }
    // What is left is an answer, which the routes let through only with a key of one letter.
    if (!command.optionKey || command.optionKey->isEmpty())
        return false;
    const DemoQuestion& asked = question(session.questionIndex);
    // "a" gives 0 and "c" gives 2. close() looks up the option at this index, so the key must be
    // one that hasOption() accepts for this question.
    const int chosen = command.optionKey->at(0).unicode() - u'a';
    const bool right = chosen == asked.correct;
    if (right)
        ++session.correct;
    close(session, right ? QStringLiteral("CORRECT") : QStringLiteral("WRONG"), chosen);
    return true;
}

const PracticeCommand& PracticeBook::command(PracticeSession& session, PracticeCommand command,
                                             const QDateTime& now) {
    // Must come before apply(): an answer at or after the deadline then finds the question closed,
    // is logged as not applied, and its answer shows the TIMEOUT result.
    catchUp(session, now);
    command.applied = apply(session, command, now);
    command.receivedAt = now;
    command.answer = state(session);
    // Commands that were turned down are logged too. The returned reference points into this list,
    // so use it before the next command is added.
    session.commands.append(std::move(command));
    return session.commands.constLast();
}

QJsonObject PracticeBook::state(const PracticeSession& session) const {
    QJsonObject json{{"sessionId", session.id},
                     {"phase", session.phase},
                     {"questionIndex", session.questionIndex},
                     {"questionCount", kQuestionCount},
                     {"deadline", wireTime(session.deadline)},
                     {"correct", session.correct}};
    // While the question is open only its text and options go out; the correct option appears with
    // the result, after close().
    if (session.phase == QLatin1String("QUESTION")) {
        const DemoQuestion& asked = question(session.questionIndex);
        QJsonArray options;
        for (int i = 0; i < asked.options.size(); ++i)
            options.append(QJsonObject{{"key", optionKey(i)}, {"text", asked.options.at(i)}});
        json.insert("question", QJsonObject{{"text", asked.text}, {"options", options}});
    } else if (!session.result.isEmpty()) {
        json.insert("result", session.result);
    }
    return json;
}

} // namespace devservice
