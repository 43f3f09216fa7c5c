/*
 * Keeps one child's record in m_overview and derives the screen's lines and conditions from it on
 * each read, so replacing the record and emitting changed refreshes them together. Loads and
 * commands run as detached coroutines that copy what they need first, await a token, then the
 * service, and touch the object again only after checking it still exists. Loads are told apart by
 * m_generation, while the e-mail check and the unlinking share m_busy and so exclude each other. A
 * load may run beside either of them.
 */
#include "family_child_screen_state.h"

#include "async/detached.h"
#include "features/family/family_status_copy.h"
#include "format/league_badges.h"
#include "json/readers.h"

namespace velmarisa {

FamilyChildScreenState::FamilyChildScreenState(QObject* parent) : FamilyModel(parent) {}

void FamilyChildScreenState::setNavigator(Navigator* navigator) {
    // The navigator is held by the page return, which reports whether to announce it; configured
    // is emitted only then.
    if (m_permissionPage.setNavigator(navigator))
        Q_EMIT configured();
}

// Only a JSON true counts. A missing key, null, 1 or "true" reads as false, so before the first
// answer, with m_overview still empty, no condition is shown as met.
bool FamilyChildScreenState::isTrue(const char* key) const {
    const QJsonValue value = m_overview.value(QLatin1String(key));
    return value.isBool() && value.toBool();
}

// Meaningful only in the Failed state: a later successful load leaves the old code in
// m_failureCode.
QString FamilyChildScreenState::failureText() const {
    return familyStatusCopy(m_failureCode);
}

QString FamilyChildScreenState::displayName() const {
    return json::textOrEmpty(m_overview.value(QLatin1String("displayName")));
}

QString FamilyChildScreenState::cityLine() const {
    const QString city = json::textOrEmpty(m_overview.value(QLatin1String("city")));
    return QStringLiteral("Город: ") + (city.isEmpty() ? QStringLiteral("не указан") : city);
}

QString FamilyChildScreenState::birthLine() const {
    const QString birth = json::textOrEmpty(m_overview.value(QLatin1String("dateOfBirth")));
    return QStringLiteral("Дата рождения: ") + (birth.isEmpty() ? QStringLiteral("не указана") : birth);
}

QString FamilyChildScreenState::leagueLine() const {
    const QJsonValue league = m_overview.value(QLatin1String("league"));
    // A record with no league, or a null one, is an ordinary case and gets its own sentence
    // instead of a league name.
    if (!league.isObject())
        return QStringLiteral("Лига пока не определена");
    return publicLeagueName(league.toObject().value(QLatin1String("leagueCode")));
}

QString FamilyChildScreenState::profileStatus() const {
    return profileComplete() ? QStringLiteral("Заполнена")
                             : QStringLiteral("Укажите имя, город и дату рождения");
}

QString FamilyChildScreenState::contactStatus() const {
    if (!contactVerified())
        return QStringLiteral("Подтвердите адрес кодом из письма");
    return QStringLiteral("Подтверждена · ") +
           json::textOrEmpty(m_overview.value(QLatin1String("contactHint")));
}

bool FamilyChildScreenState::permissionAllowed() const {
    // The flag sits one level down, as permission.participationAllowed, so isTrue cannot read it;
    // the same strict test for a JSON true applies.
    const QJsonValue allowed =
        json::map(m_overview.value(QLatin1String("permission"))).value(QLatin1String("participationAllowed"));
    return allowed.isBool() && allowed.toBool();
}

QString FamilyChildScreenState::permissionStatus() const {
    return permissionAllowed() ? QStringLiteral("Есть действующее разрешение")
                               : QStringLiteral("Участие пока не разрешено");
}

bool FamilyChildScreenState::accountActive() const {
    // The match is exact, and toString gives an empty text for a value that is not a string. A
    // missing or unfamiliar status therefore counts as restricted.
    return m_overview.value(QLatin1String("status")).toString() == QLatin1String("ACTIVE");
}

QString FamilyChildScreenState::accountStatus() const {
    return accountActive() ? QStringLiteral("Активен") : QStringLiteral("Участие ограничено администратором");
}

QString FamilyChildScreenState::contactActionText() const {
    return m_busy ? QStringLiteral("Отправляем…") : QStringLiteral("Подтвердить почту ребёнка");
}

void FamilyChildScreenState::load() {
    // Outdates the loads still running. After two quick calls the first holds 1 and the second 2,
    // so the first answer is dropped even if it arrives last. m_state is left alone, which keeps a
    // Ready screen visible meanwhile.
    const int generation = ++m_generation;
    Q_EMIT changed();
    detached(runLoad(generation));
}

QCoro::Task<> FamilyChildScreenState::runLoad(int generation) {
    QPointer self(this);
    // A copy of the pointer, not a reference: setSession may replace the client during an await,
    // and the running request still needs the old one.
    const std::shared_ptr<FamilyApi> family = api();
    const QString child = childId();
    std::optional<QJsonObject> answer;
    QString code;
    try {
        // Throws when there is no session or client, so the call below is not reached with a null
        // family.
        const QString token = co_await accessToken();
        answer = co_await family->overview(child, token);
    } catch (...) {
        code = failureCode(std::current_exception());
    }
    // The order matters: self must be tested before m_generation is read, because the screen may
    // have been destroyed during the awaits.
    if (!self || generation != m_generation)
        co_return;
    if (answer) {
        m_overview = *answer;
        m_state = State::Ready;
    } else {
        // m_overview keeps the last good record; only the state and the code change.
        m_failureCode = code;
        m_state = State::Failed;
    }
    Q_EMIT changed();
}

void FamilyChildScreenState::startContact() {
    if (m_busy)
        return;
    // Set before the coroutine starts, so a second tap is already ignored while the token is being
    // fetched.
    m_busy = true;
    Q_EMIT changed();
    detached(runContact());
}

QCoro::Task<> FamilyChildScreenState::runContact() {
    QPointer self(this);
    const std::shared_ptr<FamilyApi> family = api();
    const QString child = childId();
    std::optional<QJsonObject> answer;
    QString code;
    try {
        const QString token = co_await accessToken();
        answer = co_await family->startContact(child, token);
    } catch (...) {
        code = failureCode(std::current_exception());
    }
    if (!self)
        co_return;
    // Released before the outcome is examined, so the commands are available again after success
    // and failure alike.
    m_busy = false;
    Q_EMIT changed();
    if (!answer) {
        showNotice(familyStatusCopy(code));
        co_return;
    }
    const QJsonValue verified = answer->value(QLatin1String("verified"));
    // A true "verified" means no code is needed, and the record is fetched again to show it. Any
    // other answer leads to the code dialog with the challenge's id.
    if (verified.isBool() && verified.toBool())
        load();
    else
        Q_EMIT contactChallenge(json::textOrEmpty(answer->value(QLatin1String("challengeId"))));
}

void FamilyChildScreenState::unlink() {
    if (m_busy)
        return;
    m_busy = true;
    Q_EMIT changed();
    detached(runUnlink());
}

QCoro::Task<> FamilyChildScreenState::runUnlink() {
    QPointer self(this);
    const std::shared_ptr<FamilyApi> family = api();
    const QString child = childId();
    QString code;
    try {
        const QString token = co_await accessToken();
        co_await family->unlink(child, token);
    } catch (...) {
        code = failureCode(std::current_exception());
    }
    if (!self)
        co_return;
    // An empty code stands for success: a refused unlink carries FAMILY_ERROR, and failureCode
    // gives the same for other exception types. m_busy stays true on this path, so no further
    // command starts while the page closes.
    if (code.isEmpty()) {
        // The family screen below reloads its list when this page closes.
        if (Navigator* pages = navigator())
            pages->back();
        co_return;
    }
    m_busy = false;
    Q_EMIT changed();
    showNotice(familyStatusCopy(code));
}

void FamilyChildScreenState::openPermission() {
    // Goes through m_permissionPage, not the navigator, because its callback reloads the record on
    // return. Identity and history are opened directly and trigger no reload.
    m_permissionPage.open(QStringLiteral("guardianPermission"),
                          {{QStringLiteral("session"), QVariant::fromValue(session())},
                           {QStringLiteral("childId"), childId()},
                           {QStringLiteral("childName"), displayName()}});
}

void FamilyChildScreenState::openIdentity() {
    if (Navigator* pages = navigator())
        pages->open(QStringLiteral("tournamentIdentity"),
                    {{QStringLiteral("session"), QVariant::fromValue(session())},
                     {QStringLiteral("childId"), childId()}});
}

void FamilyChildScreenState::openHistory() {
    if (Navigator* pages = navigator())
        pages->open(QStringLiteral("childHistory"),
                    {{QStringLiteral("session"), QVariant::fromValue(session())},
                     {QStringLiteral("childId"), childId()}});
}

} // namespace velmarisa
