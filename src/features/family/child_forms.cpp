/*
 * Drives two dialogs, one confirming a mailed code and one saving a child's name and city, through
 * the same steps. The public call checks the trimmed input, sets m_busy and starts a detached
 * coroutine, which gets an access token, calls the service and then clears m_busy. An empty
 * failure string stands for success and is followed by confirmed() or saved(); otherwise the
 * failure becomes the error line and the input stays for another try.
 */
#include "child_forms.h"

#include "async/detached.h"
#include "features/family/family_status_copy.h"
#include "json/readers.h"

#include <QRegularExpression>

namespace velmarisa {

namespace {
constexpr int kShortestField = 2;
} // namespace

void ChildContactDialogState::setChallengeId(const QString& id) {
    if (id == m_challengeId)
        return;
    m_challengeId = id;
    Q_EMIT changed();
}

void ChildContactDialogState::setCode(const QString& code) {
    if (m_busy || code == m_code)
        return;
    m_code = code;
    Q_EMIT changed();
}

void ChildContactDialogState::confirm() {
    static const QRegularExpression sixDigits(QStringLiteral("\\A[0-9]{6}\\z"));
    if (m_busy)
        return;
    const QString code = m_code.trimmed();
    // The anchors make the pattern cover the whole text: " 123456 " passes once trimmed, 12345 and
    // 1234567 do not.
    if (!sixDigits.match(code).hasMatch()) {
        m_error = QStringLiteral("Введите 6 цифр из письма.");
        Q_EMIT changed();
        return;
    }
    // Set before the coroutine starts, so a second press returns at the check above.
    m_busy = true;
    m_error.clear();
    Q_EMIT changed();
    detached(runConfirm(code));
}

QCoro::Task<> ChildContactDialogState::runConfirm(QString code) {
    QPointer self(this);
    const std::shared_ptr<FamilyApi> family = api();
    const QString child = childId();
    // Copied before the first suspension, because setChallengeId() accepts a new value even while
    // a check is running.
    const QString challenge = m_challengeId;
    QString failure;
    try {
        const QString token = co_await accessToken();
        co_await family->confirmContact(child, token, challenge, code);
    } catch (...) {
        failure = failureCode(std::current_exception());
    }
    // The dialog can be destroyed while an await is pending, so the state below is written only
    // after this check.
    if (!self)
        co_return;
    m_busy = false;
    m_error = failure.isEmpty() ? QString() : familyStatusCopy(failure);
    Q_EMIT changed();
    if (failure.isEmpty())
        Q_EMIT confirmed();
}

// Replaces anything typed in the three fields; the whole object is kept because save() takes the
// revision from it.
void EditChildDialogState::setOverview(const QJsonObject& overview) {
    m_overview = overview;
    m_firstName = json::textOrEmpty(overview.value(QLatin1String("firstName")));
    m_lastName = json::textOrEmpty(overview.value(QLatin1String("lastName")));
    m_city = json::textOrEmpty(overview.value(QLatin1String("city")));
    Q_EMIT changed();
}

void EditChildDialogState::set(QString& field, const QString& value) {
    if (m_busy || field == value)
        return;
    field = value;
    Q_EMIT changed();
}

void EditChildDialogState::save() {
    if (m_busy)
        return;
    const QString first = m_firstName.trimmed();
    const QString last = m_lastName.trimmed();
    const QString city = m_city.trimmed();
    // Lengths are taken after trimming, in UTF-16 units: "Ян" passes, "Я" with spaces around it
    // does not.
    if (first.size() < kShortestField || last.size() < kShortestField || city.size() < kShortestField ||
        first == QStringLiteral("Участник")) {
        m_error = QStringLiteral("Укажите имя, фамилию и город ребёнка.");
        Q_EMIT changed();
        return;
    }
    QJsonObject body;
    body.insert(QStringLiteral("requestId"), m_requestId.forInput({first, last, city}));
    // A missing revision gives an undefined value, and inserting that into a QJsonObject leaves
    // the key out of the body.
    body.insert(QStringLiteral("expectedRevision"), m_overview.value(QLatin1String("revision")));
    body.insert(QStringLiteral("displayName"), first + u' ' + last);
    body.insert(QStringLiteral("firstName"), first);
    body.insert(QStringLiteral("lastName"), last);
    body.insert(QStringLiteral("city"), city);
    m_busy = true;
    m_error.clear();
    Q_EMIT changed();
    detached(runSave(body));
}

QCoro::Task<> EditChildDialogState::runSave(QJsonObject body) {
    QPointer self(this);
    const std::shared_ptr<FamilyApi> family = api();
    const QString child = childId();
    QString failure;
    try {
        const QString token = co_await accessToken();
        co_await family->updateChild(child, token, body);
    } catch (...) {
        failure = failureCode(std::current_exception());
    }
    if (!self)
        co_return;
    m_busy = false;
    m_error = failure.isEmpty() ? QString() : familyStatusCopy(failure);
    Q_EMIT changed();
    if (failure.isEmpty())
        Q_EMIT saved();
}

} // namespace velmarisa
