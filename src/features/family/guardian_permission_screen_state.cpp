/*
 * Serves the permission screen from the last service answer, m_answer, out of which the texts and
 * permission flags are computed on each read. A finished load or change goes through setAnswer,
 * which replaces that answer and clears the confirmation and the stored request body; changed()
 * then lets QML read the properties again. Grant and revoke share send and runChange, with m_busy
 * holding off a second change until the first has ended. Overlapping loads are told apart by
 * m_generation, so only the newest one may store its result.
 */
#include "guardian_permission_screen_state.h"

#include "async/detached.h"
#include "features/family/family_status_copy.h"
#include "network/request_id.h"
#include "json/readers.h"

namespace velmarisa {

namespace {
const QString kGrant = QStringLiteral("grant");
const QString kRevoke = QStringLiteral("revoke");

// Only a JSON true counts: the text "true", the number 1, null and a missing key all give false,
// so a malformed field is not taken for a permission.
bool isTrue(const QJsonValue& value) {
    return value.isBool() && value.toBool();
}
} // namespace

GuardianPermissionScreenState::GuardianPermissionScreenState(QObject* parent) : FamilyModel(parent) {}

void GuardianPermissionScreenState::setChildName(const QString& name) {
    if (name == m_childName)
        return;
    m_childName = name;
    Q_EMIT configured();
}

bool GuardianPermissionScreenState::flag(const char* object, const char* key) const {
    return isTrue(json::map(m_answer.value(QLatin1String(object))).value(QLatin1String(key)));
}

bool GuardianPermissionScreenState::eligible() const {
    return flag("eligibility", "participationAllowed");
}

bool GuardianPermissionScreenState::own() const {
    return flag("ownPermission", "participationAllowed");
}

QString GuardianPermissionScreenState::headline() const {
    return own() ? QStringLiteral("Ваше разрешение действует")
                 : QStringLiteral("Вы ещё не разрешили участие");
}

QString GuardianPermissionScreenState::detail() const {
    if (!own())
        return QStringLiteral("Привязка семейного аккаунта сама по себе не даёт разрешения на турнир.");
    return QStringLiteral("Личное фото: ") +
           (flag("ownPermission", "publicPhotoAllowed") ? QStringLiteral("разрешено")
                                                        : QStringLiteral("не разрешено")) +
           QStringLiteral(". Готовые аватары доступны всегда.");
}

QString GuardianPermissionScreenState::policyText() const {
    return json::textOrEmpty(json::map(m_answer.value(QLatin1String("policy"))).value(QLatin1String("text")));
}

bool GuardianPermissionScreenState::canGrant() const {
    return isTrue(m_answer.value(QLatin1String("canGrant")));
}

// The order decides the text: a possible grant needs no refusal, a switched-off service hides the
// reason code, and only then is the code looked up. Before the first answer m_answer is empty, so
// this gives the sentence about the server.
QString GuardianPermissionScreenState::refusal() const {
    if (canGrant())
        return {};
    if (!isTrue(m_answer.value(QLatin1String("enabled"))))
        return QStringLiteral("Подтверждение пока не включено на сервере.");
    return guardianRefusalText(json::textOrEmpty(m_answer.value(QLatin1String("reason"))));
}

QString GuardianPermissionScreenState::grantText() const {
    if (m_busy)
        return QStringLiteral("Сохраняем…");
    return own() ? QStringLiteral("Обновить своё разрешение") : QStringLiteral("Разрешить участие");
}

bool GuardianPermissionScreenState::canRevoke() const {
    return own() && isTrue(m_answer.value(QLatin1String("enabled")));
}

void GuardianPermissionScreenState::setConfirmed(bool confirmed) {
    // The boxes are frozen during a change, so they go on matching the body being sent.
    if (m_busy || confirmed == m_confirmed)
        return;
    m_confirmed = confirmed;
    m_pendingDecision.reset();
    Q_EMIT changed();
}

void GuardianPermissionScreenState::setAllowPublicPhoto(bool allow) {
    if (m_busy || allow == m_allowPublicPhoto)
        return;
    m_allowPublicPhoto = allow;
    // The stored body holds the old photo choice; without this reset, a retry would send that
    // choice again under its old request id.
    m_pendingDecision.reset();
    Q_EMIT changed();
}

// The confirmation belongs to the policy text that was on screen, so a new answer needs a new
// tick. The stored body goes too, because its link and policy versions were taken from the answer
// replaced here.
void GuardianPermissionScreenState::setAnswer(const QJsonObject& answer) {
    m_answer = answer;
    m_confirmed = false;
    m_pendingDecision.reset();
}

void GuardianPermissionScreenState::load() {
    // If loads 1 and 2 overlap, the counter stands at 2, and the result of load 1 is dropped
    // whichever arrives first.
    const int generation = ++m_generation;
    // Only a failed screen returns to Loading; refreshing a ready one keeps the current answer in
    // view until the new one comes.
    if (m_state == State::Failed)
        m_state = State::Loading;
    Q_EMIT changed();
    detached(runLoad(generation));
}

QCoro::Task<> GuardianPermissionScreenState::runLoad(int generation) {
    // The object may be destroyed while the coroutine is suspended. What the request needs is
    // therefore copied into locals first, and members are touched again only after self has been
    // checked.
    QPointer self(this);
    const std::shared_ptr<FamilyApi> family = api();
    const QString child = childId();
    std::optional<QJsonObject> answer;
    try {
        const QString token = co_await accessToken();
        answer = co_await family->participationPermission(child, token);
    } catch (...) {
        answer.reset();
    }
    if (!self || generation != m_generation)
        co_return;
    if (answer) {
        setAnswer(*answer);
        // Must follow setAnswer, because flag reads m_answer: the photo box starts from the
        // permission now in force.
        m_allowPublicPhoto = flag("ownPermission", "publicPhotoAllowed");
        m_state = State::Ready;
    } else {
        m_state = State::Failed;
    }
    Q_EMIT changed();
}

void GuardianPermissionScreenState::grant() {
    if (canSendGrant())
        send(kGrant);
}

void GuardianPermissionScreenState::revoke() {
    if (!m_busy)
        send(kRevoke);
}

void GuardianPermissionScreenState::send(const QString& action) {
    // A grant body cannot serve a revoke, so changing the action drops it. Repeating a failed
    // action finds the body still here and sends the same requestId again.
    if (action != m_pendingAction)
        m_pendingDecision.reset();
    m_pendingAction = action;
    if (!m_pendingDecision) {
        QJsonObject body;
        body.insert(QStringLiteral("requestId"), newRequestId());
        // The versions and the digest come from the answer whose policy text is shown, so the
        // grant names exactly the text that was confirmed. A revoke carries the request id alone.
        if (action == kGrant) {
            const QJsonObject policy = json::map(m_answer.value(QLatin1String("policy")));
            // Constant, because grant() gets here only through canSendGrant, which requires the
            // tick.
            body.insert(QStringLiteral("confirmed"), true);
            body.insert(QStringLiteral("linkVersion"), m_answer.value(QLatin1String("linkVersion")));
            body.insert(QStringLiteral("policyVersion"), policy.value(QLatin1String("version")));
            body.insert(QStringLiteral("policyDigest"), policy.value(QLatin1String("digest")));
            body.insert(QStringLiteral("allowPublicPhoto"), m_allowPublicPhoto);
        }
        m_pendingDecision = body;
    }
    m_busy = true;
    Q_EMIT changed();
    detached(runChange(action, *m_pendingDecision));
}

// Both parameters are taken by value: the body must outlive the suspensions, while
// m_pendingDecision can be reset in the meantime.
QCoro::Task<> GuardianPermissionScreenState::runChange(QString action, QJsonObject body) {
    QPointer self(this);
    const std::shared_ptr<FamilyApi> family = api();
    const QString child = childId();
    std::optional<QJsonObject> answer;
    try {
        const QString token = co_await accessToken();
        answer = co_await family->changeParticipationPermission(child, token, action, body);
    } catch (...) {
        answer.reset();
    }
    if (!self)
        co_return;
    // Cleared on failure as well, or the actions would stay blocked. A failure skips setAnswer,
    // which leaves the tick and the stored body ready for a retry.
    m_busy = false;
    if (answer) {
        // The answer is the new state: no separate load.
        setAnswer(*answer);
        m_state = State::Ready;
    }
    Q_EMIT changed();
    if (!answer)
        showNotice(QStringLiteral("Не удалось сохранить. Повторите попытку или обновите сведения."));
    else
        showNotice(action == kGrant ? QStringLiteral("Ваше разрешение сохранено")
                                    : QStringLiteral("Ваше разрешение отозвано"));
}

} // namespace velmarisa
