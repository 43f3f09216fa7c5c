/*
 * Loads the legal documents, keeps the player's marks and sends acceptances and withdrawals one at
 * a time. Loading replaces m_documents, and refreshRows rebuilds the cards from the documents,
 * m_marks and m_pendingDecisions, so a change to any of these needs a refreshRows after it. save
 * and withdraw consult the flags of the current card, then decide stores a request body and
 * runDecision sends it. Both coroutines check a QPointer to this object after waiting, because it
 * may be destroyed meanwhile.
 */
#include "legal_confirmations.h"

#include "async/detached.h"
#include "features/profile/product_repository.h"
#include "network/api_failures.h"
#include "network/request_id.h"
#include "json/readers.h"

#include <stdexcept>

namespace velmarisa {

namespace {

const QString kAccept = QStringLiteral("ACCEPT");
const QString kWithdraw = QStringLiteral("WITHDRAW");

// Refusals after which the documents on screen no longer hold: the decision is dropped and every document
// must be read again.
bool documentsChanged(const QString& code) {
    return code == QLatin1String("LEGAL_REVISION_CHANGED") || code == QLatin1String("LEGAL_GRANT_CHANGED") ||
           code == QLatin1String("LEGAL_ADULT_SELF_REQUIRED") ||
           code == QLatin1String("LEGAL_CONFIRMATIONS_DISABLED");
}

QString refusalText(const QString& code) {
    if (code == QLatin1String("LEGAL_ADULT_SELF_REQUIRED"))
        return QStringLiteral("За ребёнка документы подтверждает законный представитель. Проверьте дату "
                              "рождения в профиле.");
    if (code == QLatin1String("LEGAL_REVISION_CHANGED"))
        return QStringLiteral("Документ обновился. Прочитайте новую редакцию.");
    if (code == QLatin1String("LEGAL_GRANT_CHANGED"))
        return QStringLiteral("Состояние подтверждения изменилось. Список обновлён.");
    if (code == QLatin1String("LEGAL_RATE_LIMITED"))
        return QStringLiteral("Слишком много запросов. Повторите через 15 минут.");
    if (code == QLatin1String("LEGAL_CONFIRMATIONS_DISABLED"))
        return QStringLiteral("Подтверждения ещё не включены оператором.");
    // Any other code keeps the stored decision, which is why the text asks to repeat the same
    // operation.
    return QStringLiteral("Нет подтверждения сервера. Повторите ту же операцию.");
}

// A new decision for the document. A withdrawal names the earlier grant's revision and digest when the
// document has one: that grant is what is withdrawn.
QJsonObject newDecision(const QJsonObject& document, const QString& action) {
    // The grant's keys overwrite the document's: with the document at revision r2 and an earlier
    // grant for r1, a withdrawal names r1 and its digest, while an acceptance names r2. Without a
    // grant a withdrawal uses the document's own keys.
    QJsonObject keys = document;
    if (action == kWithdraw) {
        const QJsonObject grant = json::map(document.value(QLatin1String("previousGrant")));
        for (auto it = grant.begin(); it != grant.end(); ++it)
            keys.insert(it.key(), it.value());
    }
    QJsonObject body;
    // The id is made here only, and decide calls this only when nothing is pending for the code,
    // so a retry carries the same id.
    body.insert(QStringLiteral("requestId"), newRequestId());
    body.insert(QStringLiteral("code"), document.value(QLatin1String("code")));
    body.insert(QStringLiteral("revisionId"), keys.value(QLatin1String("revisionId")));
    body.insert(QStringLiteral("digest"), keys.value(QLatin1String("digest")));
    body.insert(QStringLiteral("action"), action);
    return body;
}

} // namespace

LegalConfirmations::LegalConfirmations(QObject* parent) : QObject(parent) {}

LegalConfirmations::~LegalConfirmations() = default;

void LegalConfirmations::setSession(SessionContext* session) {
    m_session = session;
    // A running coroutine holds its own shared_ptr, so replacing the repository here does not
    // destroy the one it is using. Setting a session does not load anything by itself.
    m_products = session ? std::make_shared<ProductRepository>(session->config(), session->http()) : nullptr;
    Q_EMIT configured();
}

void LegalConfirmations::setNavigator(Navigator* navigator) {
    if (m_documentPage.setNavigator(navigator))
        Q_EMIT configured();
}

std::optional<QJsonObject> LegalConfirmations::pendingDecision(const QString& code) const {
    const auto found = m_pendingDecisions.constFind(code);
    return found == m_pendingDecisions.cend() ? std::nullopt : std::optional(*found);
}

// The pointer leads into m_documents, so it must not be kept past a load that replaces the list.
const QJsonObject* LegalConfirmations::documentOf(const QString& code) const {
    for (const QJsonObject& document : m_documents) {
        if (json::textOrEmpty(document.value(QLatin1String("code"))) == code)
            return &document;
    }
    return nullptr;
}

// The pointer leads into the rows of m_rows; read what is needed from it before refreshRows
// updates them.
const LegalDocumentRow* LegalConfirmations::rowOf(const QString& code) const {
    for (const LegalDocumentRow& row : m_rows.rows()) {
        if (row.code == code)
            return &row;
    }
    return nullptr;
}

void LegalConfirmations::refreshRows() {
    // Derived anew from the keys each time, so the pending marks cannot drift from the stored
    // decisions.
    m_marks.pending = QSet<QString>(m_pendingDecisions.keyBegin(), m_pendingDecisions.keyEnd());
    QList<LegalDocumentRow> rows;
    for (const QJsonObject& document : m_documents)
        rows.append(legalDocumentRow(document, m_marks));
    m_rows.update(rows);
    Q_EMIT changed();
}

void LegalConfirmations::load() {
    // Each load takes a new number, which outdates the earlier ones: if load 1 still waits when
    // load 2 starts, it resumes with 1 against 2 and leaves without touching the state.
    const int generation = ++m_generation;
    if (m_state == State::Failed) {
        m_state = State::Loading;
        Q_EMIT changed();
    }
    detached(runLoad(generation));
}

QCoro::Task<> LegalConfirmations::runLoad(int generation) {
    QPointer self(this);
    const std::shared_ptr<ProductRepository> products = m_products;
    SessionContext* session = m_session;
    std::optional<QJsonObject> answer;
    try {
        if (!products || !session)
            throw std::runtime_error("the legal screen has no session");
        const QString token = co_await session->tokens().validAccessToken();
        if (!self || generation != m_generation)
            co_return;
        answer = co_await products->legalConfirmations(token);
    } catch (...) {
        // A missing session, a failed token and a failed request all end as an empty answer, hence
        // as Failed.
        answer.reset();
    }
    // Tested after the catch too, so that the failure of an outdated load cannot turn the screen
    // to Failed.
    if (!self || generation != m_generation)
        co_return;
    if (!answer) {
        m_state = State::Failed;
        Q_EMIT changed();
        co_return;
    }
    const QJsonValue enabled = answer->value(QLatin1String("enabled"));
    // A missing or non-boolean value counts as disabled.
    m_marks.enabled = enabled.isBool() && enabled.toBool();
    m_documents = json::maps(answer->value(QLatin1String("documents")));
    m_state = State::Ready;
    refreshRows();
}

void LegalConfirmations::openDocument(const QString& code) {
    const QJsonObject* document = documentOf(code);
    const LegalDocumentRow* row = rowOf(code);
    if (!document || !row || !row->canRead || !navigator())
        return;
    const QJsonValue title = document->value(QLatin1String("title"));
    QVariantMap arguments;
    arguments.insert(QStringLiteral("heading"),
                     title.isUndefined() || title.isNull() ? legalCardTitle(code) : json::textForm(title));
    arguments.insert(QStringLiteral("revisionText"),
                     QStringLiteral("Редакция ") +
                         json::textOrEmpty(document->value(QLatin1String("version"))));
    arguments.insert(QStringLiteral("content"), json::textOrEmpty(document->value(QLatin1String("content"))));
    // Set before the page opens, because the callback of m_documentPage reads it when the page is
    // closed.
    m_openRevision = json::textOrEmpty(document->value(QLatin1String("revisionId")));
    m_documentPage.open(QStringLiteral("legalDocument"), arguments);
}

void LegalConfirmations::markOpened(const QString& revisionId) {
    // Opened marks go by revision id while ticks go by document code, so a new revision under the
    // same code must be opened again before it can be saved.
    m_marks.opened.insert(revisionId);
    refreshRows();
}

void LegalConfirmations::setTicked(const QString& code, bool ticked) {
    const LegalDocumentRow* row = rowOf(code);
    if (!row || !row->canTick || row->ticked == ticked)
        return;
    if (ticked)
        m_marks.ticked.insert(code);
    else
        m_marks.ticked.remove(code);
    refreshRows();
}

void LegalConfirmations::save(const QString& code) {
    const LegalDocumentRow* row = rowOf(code);
    if (row && row->canSave)
        decide(code, kAccept);
}

void LegalConfirmations::withdraw(const QString& code) {
    const LegalDocumentRow* row = rowOf(code);
    if (row && row->canWithdraw)
        decide(code, kWithdraw);
}

void LegalConfirmations::decide(const QString& code, const QString& action) {
    // One flag covers all documents: while any decision is on its way, no other can start.
    if (m_marks.busy)
        return;
    // A stored decision wins over the action passed in. A withdrawal left unanswered is thus
    // repeated as a withdrawal, although its retry button calls save, which passes ACCEPT.
    if (!m_pendingDecisions.contains(code)) {
        const QJsonObject* document = documentOf(code);
        if (!document)
            return;
        m_pendingDecisions.insert(code, newDecision(*document, action));
    }
    m_marks.busy = true;
    m_message.clear();
    refreshRows();
    detached(runDecision(code));
}

// The code is taken by value, since a reference from the caller could dangle once the coroutine
// suspends.
QCoro::Task<> LegalConfirmations::runDecision(QString code) {
    QPointer self(this);
    const std::shared_ptr<ProductRepository> products = m_products;
    SessionContext* session = m_session;
    const QJsonObject body = m_pendingDecisions.value(code);
    // Three endings are told apart: answered, refused with a code, or neither, when the outcome is
    // unknown and the decision stays stored for a retry.
    std::optional<QString> refusal;
    bool answered = false;
    try {
        if (!products || !session)
            throw std::runtime_error("the legal screen has no session");
        const QString token = co_await session->tokens().validAccessToken();
        if (!self)
            co_return;
        co_await products->confirmLegal(token, body);
        answered = true;
    } catch (const ProductFailure& failure) {
        refusal = failure.code();
    } catch (...) {
        answered = false;
    }
    if (!self)
        co_return;
    if (answered) {
        m_pendingDecisions.remove(code);
        m_marks.ticked.remove(code);
        m_message = body.value(QLatin1String("action")).toString() == kAccept
                        ? QStringLiteral("Подтверждение сохранено.")
                        : QStringLiteral("Отзыв сохранён.");
        load();
    } else if (refusal) {
        // Other refusals, such as LEGAL_RATE_LIMITED, keep the stored body and the marks. Once it
        // is dropped here, the next save builds a new body with a new request id.
        if (documentsChanged(*refusal)) {
            m_pendingDecisions.remove(code);
            m_marks.opened.clear();
            m_marks.ticked.clear();
            load();
        }
        m_message = refusalText(*refusal);
    } else {
        m_message = QStringLiteral("Нет подтверждения сервера. Повторите после восстановления связи.");
    }
    // Every ending that still has the object passes here; a flag left set would make decide ignore
    // all later calls. It is cleared before refreshRows so that the rebuilt cards can be used
    // again.
    m_marks.busy = false;
    refreshRows();
}

} // namespace velmarisa
