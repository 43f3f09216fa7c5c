/*
 * Holds what the family screens share: the session with its client, the child's id, the timed
 * notice and the mapping of failures to codes. Setting a session builds the client that derived
 * screens use through api(), and accessToken supplies the token for each request.
 */
#include "family_model.h"

#include "network/api_failures.h"

namespace velmarisa {

namespace {
constexpr int kNoticeMs = 4000;
} // namespace

FamilyModel::FamilyModel(QObject* parent) : QObject(parent) {
    m_noticeTimer.setInterval(kNoticeMs);
    m_noticeTimer.setSingleShot(true);
    connect(&m_noticeTimer, &QTimer::timeout, this, [this] { showNotice({}); });
}

void FamilyModel::showNotice(const QString& text) {
    m_notice = text;
    Q_EMIT noticeChanged();
    // Starting a running timer restarts it, so a new message gets its full time: shown at 3000 ms,
    // it lasts until 7000 even if another appeared at 0.
    if (!text.isEmpty())
        m_noticeTimer.start();
}

void FamilyModel::setSession(SessionContext* session) {
    m_session = session;
    // Client and session change together; a null session clears both, after which accessToken
    // throws.
    m_api = session ? std::make_shared<FamilyApi>(session->config(), session->http()) : nullptr;
    Q_EMIT configured();
}

void FamilyModel::setChildId(const QString& childId) {
    if (childId == m_childId)
        return;
    m_childId = childId;
    Q_EMIT configured();
}

QCoro::Task<QString> FamilyModel::accessToken() const {
    // Held locally, so nothing of this object is used after the await.
    const QPointer<SessionContext> session = m_session;
    if (!session || !m_api)
        throw std::runtime_error("the family screen has no session");
    const QString token = co_await session->tokens().validAccessToken();
    co_return token;
}

QString FamilyModel::failureCode(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const FamilyFailure& refused) {
        return refused.code();
    } catch (...) {
        return QStringLiteral("FAMILY_ERROR");
    }
}

} // namespace velmarisa
