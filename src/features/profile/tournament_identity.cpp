/*
 * Loads the service's confirmation answer and sends the player's decision to confirm or withdraw.
 * The notice, heading and action text are computed from the last answer kept, and send() does
 * nothing until a load has succeeded. Both requests run as detached coroutines that check after a
 * wait whether the object still exists. A decision that went through starts a new load, which is
 * how the new confirmation state gets into the answer.
 */
#include "tournament_identity.h"

#include "async/detached.h"
#include "features/profile/product_repository.h"
#include "network/api_failures.h"
#include "network/request_id.h"
#include "json/readers.h"

#include <stdexcept>

namespace velmarisa {

namespace {
// Only a JSON true counts: a missing key, the string "true" and the number 1 all read as false.
bool isTrue(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isBool() && value.toBool();
}
} // namespace

TournamentIdentity::TournamentIdentity(QObject* parent) : QObject(parent) {}

TournamentIdentity::~TournamentIdentity() = default;

void TournamentIdentity::setSession(SessionContext* session) {
    m_session = session;
    // A request already running holds its own shared pointer to the earlier repository, so
    // replacing it here doesn't destroy it under that request.
    m_products = session ? std::make_shared<ProductRepository>(session->config(), session->http()) : nullptr;
    Q_EMIT configured();
}

void TournamentIdentity::setChildId(const QString& childId) {
    if (childId == m_childId)
        return;
    m_childId = childId;
    Q_EMIT configured();
}

// The requests get no value for the player's own data, not an empty string.
std::optional<QString> TournamentIdentity::child() const {
    return m_childId.isEmpty() ? std::nullopt : std::optional(m_childId);
}

QJsonObject TournamentIdentity::snapshot() const {
    return json::map(m_answer.value(QLatin1String("snapshot")));
}

QString TournamentIdentity::notice() const {
    // The first reason that applies wins, so the order matters. Until an answer has arrived
    // m_answer is empty and the text says that confirmation is unavailable. The parent's case
    // comes before the snapshot test, so a child isn't asked to fill in the profile.
    if (!isTrue(m_answer, "enabled"))
        return QStringLiteral("Подтверждение пока недоступно.");
    if (isTrue(m_answer, "parentRequired"))
        return confirmed() ? QStringLiteral("Показ данных уже подтверждён.")
                           : QStringLiteral("За ребёнка подтверждение даёт родитель в разделе «Семья».");
    if (!m_answer.value(QLatin1String("snapshot")).isObject())
        return QStringLiteral("Сначала заполните имя, фамилию и город в профиле.");
    return {};
}

QString TournamentIdentity::heading() const {
    const QJsonObject data = snapshot();
    return json::textOrEmpty(data.value(QLatin1String("displayName"))) + QStringLiteral(" · ") +
           json::textOrEmpty(data.value(QLatin1String("city")));
}

QString TournamentIdentity::policyText() const {
    return json::textOrEmpty(m_answer.value(QLatin1String("text")));
}

bool TournamentIdentity::confirmed() const {
    return isTrue(m_answer, "confirmed");
}

QString TournamentIdentity::checkboxText() const {
    return m_childId.isEmpty() ? QStringLiteral("Подтверждаю показ моих данных")
                               : QStringLiteral("Подтверждаю показ данных ребёнка");
}

QString TournamentIdentity::actionText() const {
    return confirmed() ? QStringLiteral("Отозвать подтверждение") : QStringLiteral("Подтвердить");
}

// Needs a loaded answer without a notice, no decision under way, and one of three grounds: a
// confirmation to withdraw, a ticked box, or a stored decision to repeat.
bool TournamentIdentity::canSend() const {
    return m_state == State::Ready && notice().isEmpty() && !m_busy &&
           (confirmed() || m_ticked || m_pendingDecision);
}

void TournamentIdentity::load() {
    // The number marks the newest load. If load 1 is still waiting when load 2 starts, load 1
    // finds 2 in m_generation and leaves without touching the answer or the state.
    const int generation = ++m_generation;
    m_state = State::Loading;
    Q_EMIT changed();
    detached(runLoad(generation));
}

QCoro::Task<> TournamentIdentity::runLoad(int generation) {
    QPointer self(this);
    const std::shared_ptr<ProductRepository> products = m_products;
    SessionContext* session = m_session;
    std::optional<QJsonObject> answer;
    try {
        if (!products || !session)
            throw std::runtime_error("the identity screen has no session");
        const QString token = co_await session->tokens().validAccessToken();
        // The pointer is tested first because m_generation can't be read once the object is gone.
        if (!self || generation != m_generation)
            co_return;
        answer = co_await products->tournamentIdentity(token, child());
    } catch (...) {
        answer.reset();
    }
    if (!self || generation != m_generation)
        co_return;
    // A failed load keeps the previous answer, but canSend() asks for Ready, so nothing can be
    // sent on the strength of it.
    if (answer)
        m_answer = *answer;
    m_state = answer ? State::Ready : State::Failed;
    Q_EMIT changed();
}

void TournamentIdentity::setTicked(bool ticked) {
    // While a decision is pending its stored body says what will be sent, so the box must not
    // drift away from it.
    if (!canTick() || ticked == m_ticked)
        return;
    m_ticked = ticked;
    Q_EMIT changed();
}

void TournamentIdentity::send() {
    if (!canSend())
        return;
    // A retry sends the decision it sent first, with the same request id.
    QJsonObject body = m_pendingDecision.value_or(QJsonObject());
    if (body.isEmpty()) {
        body.insert(QStringLiteral("requestId"), newRequestId());
        // Both digests come from the answer now loaded, which ties the decision to the snapshot
        // and policy it was made on.
        body.insert(QStringLiteral("identityDigest"), snapshot().value(QLatin1String("identityDigest")));
        body.insert(QStringLiteral("policyDigest"), m_answer.value(QLatin1String("policyDigest")));
        // The decision reverses the current state: unconfirmed sends true, confirmed sends false.
        // It is fixed in the stored body, so a retry can't flip it.
        body.insert(QStringLiteral("accepted"), !confirmed());
        m_pendingDecision = body;
    }
    // Set before the coroutine starts, so a second send() stops at canSend().
    m_busy = true;
    m_message.clear();
    Q_EMIT changed();
    detached(runDecision(body));
}

QCoro::Task<> TournamentIdentity::runDecision(QJsonObject body) {
    QPointer self(this);
    const std::shared_ptr<ProductRepository> products = m_products;
    SessionContext* session = m_session;
    std::optional<QString> refusal;
    bool answered = false;
    try {
        if (!products || !session)
            throw std::runtime_error("the identity screen has no session");
        const QString token = co_await session->tokens().validAccessToken();
        // Only destruction ends a decision early; unlike a load, it carries no generation and
        // isn't overtaken by a newer one.
        if (!self)
            co_return;
        co_await products->decideTournamentIdentity(token, body, child());
        answered = true;
    } catch (const ProductFailure& failure) {
        // Only this branch sets refusal. Other exceptions leave it empty, which later selects the
        // "no answer" message.
        refusal = failure.code();
    } catch (...) {
        answered = false;
    }
    if (!self)
        co_return;
    m_busy = false;
    // In both cases the stored body is finished with. The reload brings current digests, and the
    // next send() builds a new body with a new request id.
    if (answered || refusal == QLatin1String("TOURNAMENT_IDENTITY_CHANGED")) {
        m_pendingDecision.reset();
        m_ticked = false;
        if (refusal)
            m_message = QStringLiteral("Данные изменились. Проверьте их и подтвердите заново.");
        // load() leaves m_message alone, so the text about changed data outlasts the reload and is
        // cleared by the next send(). It also emits changed(), which covers the busy flag and the
        // tick reset above.
        load();
        co_return;
    }
    m_message = refusal ? QStringLiteral("Не удалось сохранить. Повторите попытку.")
                        : QStringLiteral("Нет ответа сервера. Повторите попытку.");
    Q_EMIT changed();
}

} // namespace velmarisa
