/*
 * Holds the enrolment form and runs one join at a time. join checks the name and starts runJoin,
 * which restores or creates the guest, obtains a valid token and then enrols with it, in that
 * order because each step relies on the session left by the one before. Any failure that ends the
 * run becomes one general message.
 */
#include "guest_enrollment_state.h"

#include "async/detached.h"

#include <stdexcept>

namespace velmarisa {

GuestEnrollmentState::GuestEnrollmentState(QObject* parent) : QObject(parent) {}

void GuestEnrollmentState::setNickname(const QString& nickname) {
    const QString cut = nickname.left(kNicknameMaximum);
    if (cut == m_nickname)
        return;
    m_nickname = cut;
    Q_EMIT changed();
}

void GuestEnrollmentState::setPromoCode(const QString& promoCode) {
    if (promoCode == m_promoCode)
        return;
    m_promoCode = promoCode;
    Q_EMIT changed();
}

void GuestEnrollmentState::join() {
    if (m_joining)
        return;
    // Spaces around the name do not count: " a " has size 1 and is refused, "Al" has 2 and passes.
    // The upper limit is already kept by setNickname.
    if (m_nickname.trimmed().size() < kNicknameMinimum) {
        m_error = QStringLiteral("Введите имя от 2 до 40 символов.");
        Q_EMIT changed();
        return;
    }
    // Must be set before runJoin is called: a QCoro task runs at once up to its first suspension,
    // and without a controller it finishes there and resets the flag.
    m_joining = true;
    m_error.clear();
    Q_EMIT changed();
    detached(runJoin(m_tournamentId, m_nickname, m_promoCode));
}

QCoro::Task<> GuestEnrollmentState::runJoin(QString tournamentId, QString nickname, QString promoCode) {
    QPointer self(this);
    // Becomes null if the controller is destroyed during a wait, so it is tested again after an
    // await before its next use.
    const QPointer<GuestSessionController> controller = m_controller;
    bool done = false;
    try {
        if (!controller)
            throw std::logic_error("the enrolment has no guest session");
        bool restored = false;
        try {
            restored = co_await controller->restore(tournamentId);
        } catch (...) {
            restored = false; // a secret that no longer works: this device joins as a new guest
        }
        if (!controller)
            throw std::logic_error("the guest session has gone");
        if (!restored)
            co_await controller->create(tournamentId, nickname);
        if (!controller)
            throw std::logic_error("the guest session has gone");
        const QString token = co_await controller->validAccessToken();
        if (!controller)
            throw std::logic_error("the guest session has gone");
        // This shared pointer keeps the API object alive while the request is pending, even if the
        // controller goes away.
        const auto api = controller->api();
        co_await api->enroll(tournamentId, token, promoCode);
        done = true;
    } catch (...) {
        done = false;
    }
    if (!self)
        co_return;
    m_joining = false;
    if (!done)
        m_error = QStringLiteral("Не удалось зарегистрироваться в турнире.");
    // joining is already false when listeners hear of the success, and no member is touched after
    // joined, whose handler may replace the form.
    Q_EMIT changed();
    if (done)
        Q_EMIT joined(tournamentId);
}

} // namespace velmarisa
