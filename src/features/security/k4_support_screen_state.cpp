/*
 * Keeps one support message and sends it to the service. send() settles the trimmed text and its
 * key, then starts runSend() detached; that coroutine gets a token, posts the feedback and ends
 * either in sent() or in a notice, unless the object has been destroyed meanwhile. m_sending
 * covers the whole attempt, so a second one cannot start beside it.
 */
#include "k4_support_screen_state.h"

#include "async/detached.h"
#include "features/profile/product_repository.h"
#include "network/request_id.h"

#include <stdexcept>

namespace velmarisa {

namespace {
constexpr int kNoticeMs = 4000;
} // namespace

K4SupportScreenState::K4SupportScreenState(QObject* parent) : QObject(parent) {
    m_noticeTimer.setInterval(kNoticeMs);
    m_noticeTimer.setSingleShot(true);
    connect(&m_noticeTimer, &QTimer::timeout, this, [this] { showNotice({}); });
}

K4SupportScreenState::~K4SupportScreenState() = default;

void K4SupportScreenState::setSession(SessionContext* session) {
    m_session = session;
    // A send already running holds its own reference to the previous repository, so replacing it
    // here does not pull it away.
    m_products = session ? std::make_shared<ProductRepository>(session->config(), session->http()) : nullptr;
}

void K4SupportScreenState::setMessage(const QString& text) {
    const QString limited = text.left(kMaximumLength);
    if (limited == m_message)
        return;
    m_message = limited;
    Q_EMIT changed();
}

void K4SupportScreenState::send() {
    const QString text = m_message.trimmed();
    if (text.isEmpty() || m_sending || !m_session)
        return;
    // The comparison uses the trimmed text, so "Hi" and "Hi " go out under the same key.
    if (text != m_lastText || m_lastKey.isEmpty()) {
        m_lastText = text;
        m_lastKey = QStringLiteral("feedback-") + QString::number(uniqueTimestampMicros(m_session->clock()));
    }
    m_sending = true;
    Q_EMIT changed();
    detached(runSend(text, m_lastKey));
}

QCoro::Task<> K4SupportScreenState::runSend(QString text, QString key) {
    // The object may be destroyed during either wait, so self is tested before any member is
    // touched again.
    QPointer self(this);
    const std::shared_ptr<ProductRepository> products = m_products;
    SessionContext* session = m_session;
    bool accepted = false;
    try {
        // Thrown inside the try so that a lost session takes the same path as a failed request and
        // m_sending is reset.
        if (!products || !session)
            throw std::runtime_error("the support screen has no session");
        const QString token = co_await session->tokens().validAccessToken();
        if (!self)
            co_return;
        co_await products->feedback(token, text, key);
        accepted = true;
    } catch (...) {
        accepted = false;
    }
    if (!self)
        co_return;
    m_sending = false;
    Q_EMIT changed();
    if (accepted)
        Q_EMIT sent();
    else
        showNotice(QStringLiteral("Сообщение не отправлено. Текст сохранён — попробуйте ещё раз."));
}

void K4SupportScreenState::showNotice(const QString& text) {
    m_notice = text;
    Q_EMIT noticeChanged();
    // An empty text comes from the timer itself and only clears the notice; a new text restarts
    // the full interval.
    if (!text.isEmpty())
        m_noticeTimer.start();
}

} // namespace velmarisa
