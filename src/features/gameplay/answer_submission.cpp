/*
 * Carries one answer from the choice to its outcome, tied to a question instance by follow.
 * Sending moves the state to Sending, hands the choice to the RealtimeManager and starts the
 * timer. An acknowledgement for the same instance then locks the question or opens it again; if
 * none comes in time, the recheck runs, and a state still at Sending goes back to Ready. follow,
 * choose and acknowledge do not emit changed(), so their caller has to publish the new state
 * itself.
 */
#include "answer_submission.h"

#include "async/detached.h"
#include "network/request_id.h"
#include "realtime/realtime_manager.h"

#include <QPointer>

namespace velmarisa {

AnswerSubmission::AnswerSubmission(const Clock& clock, std::unique_ptr<OneShotTimer> timer,
                                   std::chrono::milliseconds timeout, std::function<QCoro::Task<>()> recheck,
                                   QObject* parent)
    : QObject(parent), m_clock(clock), m_timer(std::move(timer)), m_timeout(timeout),
      m_recheck(std::move(recheck)) {}

AnswerSubmission::~AnswerSubmission() {
    m_timer->stop();
}

void AnswerSubmission::follow(const QJsonObject& question) {
    const QJsonValue instance = question.value(QLatin1String("questionInstanceId"));
    // Reading the same instance again keeps the choice and the state. An empty question has an
    // undefined instance, so it clears whatever an earlier question left.
    if (instance != m_instance) {
        m_instance = instance;
        m_selectedKey.clear();
        setNotice({});
        m_state = AnswerUiState::Ready;
        m_accepted = false;
    }
    // Comes after the reset, so a question first seen as already answered starts out locked
    // instead of open.
    if (question.value(QLatin1String("ownAnswerStatus")) == QLatin1String("LOCKED")) {
        m_state = AnswerUiState::Locked;
        m_accepted = true;
    }
}

void AnswerSubmission::choose(const QString& optionKey) {
    m_selectedKey = optionKey;
}

void AnswerSubmission::acknowledge(const RealtimeEvent& event) {
    const QJsonValue instance = event.payload.value(QLatin1String("questionInstanceId"));
    // Without the undefined check, an event lacking an instance id would equal the empty state and
    // lock an answer when there is no question.
    if (m_instance.isUndefined() || instance != m_instance)
        return;
    if (event.type == QLatin1String("game.answer.accepted")) {
        m_state = AnswerUiState::Locked;
        m_accepted = true;
        setNotice({});
    } else if (event.type == QLatin1String("game.answer.rejected")) {
        const QString status = event.payload.value(QLatin1String("status")).toString();
        m_state = AnswerUiState::Locked;
        m_accepted = false;
        if (status == QLatin1String("REJECTED_LATE")) {
            setNotice(QStringLiteral("Время вышло"));
        } else if (status == QLatin1String("REJECTED_SEALED")) {
            setNotice(QStringLiteral("Приём ответов уже завершён"));
        } else if (status == QLatin1String("REJECTED_ALREADY_FINAL")) {
            // An earlier answer stands in this case, so the lock counts as accepted although this
            // submission was refused.
            m_accepted = true;
            setNotice(QStringLiteral("Ответ на этот вопрос уже зафиксирован"));
        } else {
            // An invalid answer may be corrected: the choice stays and the options open again.
            if (status == QLatin1String("REJECTED_INVALID"))
                m_state = AnswerUiState::Ready;
            setNotice(QStringLiteral("Ответ не принят. Проверьте выбор и повторите."));
        }
    }
}

void AnswerSubmission::send(RealtimeManager& manager, const QString& questionInstanceId,
                            const QString& sessionId) {
    // Set before the answer is handed over, so an acknowledgement handled during that call is not
    // overwritten by Sending.
    m_state = AnswerUiState::Sending;
    Q_EMIT changed();
    const QString requestId = QString::number(uniqueTimestampMicros(m_clock)) + QStringLiteral("-answer");
    manager.submitAnswer(
        {{QStringLiteral("kind"), QStringLiteral("ANSWER")}, {QStringLiteral("optionKey"), m_selectedKey}},
        questionInstanceId, requestId, sessionId);
    // A later submission replaces the pending check, so an earlier one cannot cut the new wait short.
    QPointer self(this);
    m_timer->start(m_timeout, [self] {
        if (self)
            detached(self->checkAcknowledgement());
    });
}

QCoro::Task<> AnswerSubmission::checkAcknowledgement() {
    if (m_state != AnswerUiState::Sending)
        co_return;
    QPointer self(this);
    co_await m_recheck();
    // Checked again because an acknowledgement may have come during the recheck; otherwise a
    // locked question would be opened once more. self goes first, since m_state belongs to an
    // object that may be gone.
    if (!self || m_state != AnswerUiState::Sending)
        co_return;
    m_state = AnswerUiState::Ready;
    setNotice(QStringLiteral("Не получили подтверждение. Отправьте ответ ещё раз."));
    Q_EMIT changed();
}

void AnswerSubmission::setNotice(const QString& notice) {
    // An unchanged text emits nothing, so it is not announced twice.
    if (notice == m_notice)
        return;
    m_notice = notice;
    Q_EMIT noticeChanged();
}

} // namespace velmarisa
