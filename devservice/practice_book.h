#pragma once

#include "demo_questions.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace devservice {

// One command a practice session received under its request id. A repeat of the id is answered with the
// same state and only counted.
struct PracticeCommand {
    QString requestId;
    QString kind; // ANSWER, SKIP or NEXT
    int questionIndex = 0;
    std::optional<QString> optionKey;
    // False when the command no longer fitted the game (its question had closed or moved on): it was
    // answered with the state as it stood and changed nothing.
    bool applied = false;
    int repeats = 0;
    QDateTime receivedAt;
    QJsonObject answer; // the state answered the first time, without "serverTime"

    [[nodiscard]] bool sameAs(const QString& otherKind, int otherIndex,
                              const std::optional<QString>& otherKey) const {
        return kind == otherKind && questionIndex == otherIndex && optionKey == otherKey;
    }
    [[nodiscard]] QJsonObject toJson() const;
};

// A practice game: eight questions, each open for twenty seconds, a reveal after each, then the score.
struct PracticeSession {
    QString id;
    QString requestId; // of the creation request
    QString capability;
    int creationRepeats = 0;
    QJsonObject creationAnswer; // without "serverTime"
    QDateTime createdAt;
    QDateTime expiresAt;

    QString phase = QStringLiteral("QUESTION"); // QUESTION, REVEAL or FINISHED
    int questionIndex = 0;
    QDateTime deadline;
    int correct = 0;
    QJsonObject result;              // the outcome of the question last closed
    QList<PracticeCommand> commands; // oldest first

    [[nodiscard]] const PracticeCommand* command(const QString& requestId) const;
    [[nodiscard]] QJsonObject toJson() const;
};

// The practice sessions of everybody; no account is needed. The game state is held here and moved on by
// commands and by the clock (a question whose time has run out closes as TIMEOUT when next looked at).
class PracticeBook {
public:
    static constexpr int kQuestionCount = 8;
    static constexpr int kQuestionSeconds = 20;
    static constexpr qint64 kLifetimeSeconds = qint64{60} * 60;

    explicit PracticeBook(const QList<DemoQuestion>& questions) : m_questions(questions) {}

    [[nodiscard]] PracticeSession* session(const QString& id);
    [[nodiscard]] PracticeSession* createdBy(const QString& requestId);
    PracticeSession& create(const QString& requestId, const QString& capability, const QDateTime& now);

    // Closes the open question as TIMEOUT once its deadline has passed.
    void catchUp(PracticeSession& session, const QDateTime& now) const;
    // True when the option key names an option of the open question.
    [[nodiscard]] bool hasOption(const PracticeSession& session, const QString& key) const;
    // Records a new command and applies it when it fits the game; the state answered is kept with it.
    const PracticeCommand& command(PracticeSession& session, PracticeCommand command, const QDateTime& now);

    // The state the endpoints answer with, without "serverTime".
    [[nodiscard]] QJsonObject state(const PracticeSession& session) const;

    [[nodiscard]] const QList<std::shared_ptr<PracticeSession>>& sessions() const { return m_sessions; }

private:
    [[nodiscard]] const DemoQuestion& question(int index) const;
    bool apply(PracticeSession& session, const PracticeCommand& command, const QDateTime& now) const;
    void close(PracticeSession& session, const QString& outcome, std::optional<int> chosen) const;

    QList<DemoQuestion> m_questions;
    QList<std::shared_ptr<PracticeSession>> m_sessions; // oldest first
};

} // namespace devservice
