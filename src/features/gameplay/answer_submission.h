#pragma once

#include "answer_ui_state.h"
#include "realtime/realtime_event.h"
#include "time/clock.h"
#include "time/one_shot_timer.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

namespace velmarisa {

class RealtimeManager;

// The player's answer to the current question: the choice, its sending with a request id, what the
// service acknowledged, the feedback under the question, and the check when no acknowledgement comes in
// time.
class AnswerSubmission : public QObject {
    Q_OBJECT

public:
    // `recheck` reads the state once more before an unacknowledged answer is given up.
    AnswerSubmission(const Clock& clock, std::unique_ptr<OneShotTimer> timer,
                     std::chrono::milliseconds timeout, std::function<QCoro::Task<>()> recheck,
                     QObject* parent = nullptr);
    ~AnswerSubmission() override;

    [[nodiscard]] AnswerUiState state() const { return m_state; }
    // After a lock: the answer was accepted.
    [[nodiscard]] bool accepted() const { return m_accepted; }
    [[nodiscard]] const QString& selectedKey() const { return m_selectedKey; }
    [[nodiscard]] const QString& notice() const { return m_notice; }

    // A state read showed this question (empty when none): another question starts a new answer, and a
    // lock on the service wins over anything the screen thinks.
    void follow(const QJsonObject& question);
    void choose(const QString& optionKey);
    // An acknowledgement or a refusal from the realtime channel; those about other questions change nothing.
    void acknowledge(const RealtimeEvent& event);
    // Sends the chosen option as the answer to the question and waits for its acknowledgement.
    void send(RealtimeManager& manager, const QString& questionInstanceId, const QString& sessionId);

Q_SIGNALS:
    // The answer changed by itself: it is being sent, or it was given up for want of an acknowledgement.
    void changed();
    // The feedback under the question changed (announced to assistive technologies).
    void noticeChanged();

private:
    QCoro::Task<> checkAcknowledgement();
    void setNotice(const QString& notice);

    const Clock& m_clock;
    std::unique_ptr<OneShotTimer> m_timer;
    std::chrono::milliseconds m_timeout;
    std::function<QCoro::Task<>()> m_recheck;
    AnswerUiState m_state = AnswerUiState::Ready;
    bool m_accepted = false;
    QJsonValue m_instance = QJsonValue(QJsonValue::Undefined);
    QString m_selectedKey;
    QString m_notice;
};

} // namespace velmarisa
