#pragma once

#include "legal_document_rows.h"
#include "navigation/page_return.h"
#include "session/session_context.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace velmarisa {

class ProductRepository;

// The player's legal documents and the confirmations given for them. A document is confirmed only after it
// was opened on this screen and its box ticked; each confirmation or withdrawal is one decision sent on its
// own. A decision keeps its body, with its request id, until the service has answered it: a retry after a
// lost answer or an unknown refusal repeats it unchanged, even across reloads. A refusal saying that the
// documents changed forgets the decision and every opened mark and tick, so the new revision must be read.
class LegalConfirmations : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    /// The signed-in session: tokens and the HTTP client of the requests.
    Q_PROPERTY(velmarisa::SessionContext* session READ session WRITE setSession NOTIFY configured REQUIRED)
    /// Opens the document page; closing it marks the document as opened.
    Q_PROPERTY(velmarisa::Navigator* navigator READ navigator WRITE setNavigator NOTIFY configured)
    /// Loading (before the first answer), Failed or Ready; a reload keeps Ready and the previous cards.
    Q_PROPERTY(State state READ state NOTIFY changed)
    /// The service takes decisions; otherwise documents can only be read.
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    /// A decision is being sent.
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    /// The result line above the cards; empty when none.
    Q_PROPERTY(QString message READ message NOTIFY changed)
    /// One card per document, in the service's order.
    Q_PROPERTY(QAbstractListModel* documents READ documents CONSTANT)

public:
    enum class State { Loading, Failed, Ready };
    Q_ENUM(State)

    explicit LegalConfirmations(QObject* parent = nullptr);
    ~LegalConfirmations() override;

    [[nodiscard]] SessionContext* session() const { return m_session; }
    void setSession(SessionContext* session);
    [[nodiscard]] Navigator* navigator() const { return m_documentPage.navigator(); }
    void setNavigator(Navigator* navigator);
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] bool enabled() const { return m_marks.enabled; }
    [[nodiscard]] bool busy() const { return m_marks.busy; }
    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] LegalDocumentRows* documents() { return &m_rows; }
    // The body of the decision for the code that waits for its answer.
    [[nodiscard]] std::optional<QJsonObject> pendingDecision(const QString& code) const;

    void classBegin() override {}
    void componentComplete() override { load(); }

    // Loads the documents; a later load replaces a running one. "Повторить".
    Q_INVOKABLE void load();
    // "Прочитать документ": opens the document's page.
    Q_INVOKABLE void openDocument(const QString& code);
    // "Подтверждаю этот документ"; ignored unless the card allows ticking.
    Q_INVOKABLE void setTicked(const QString& code, bool ticked);
    // "Сохранить подтверждение" or "Повторить сохранение".
    Q_INVOKABLE void save(const QString& code);
    // "Отозвать" in the withdrawal dialog.
    Q_INVOKABLE void withdraw(const QString& code);

Q_SIGNALS:
    void configured();
    void changed();

private:
    [[nodiscard]] const QJsonObject* documentOf(const QString& code) const;
    [[nodiscard]] const LegalDocumentRow* rowOf(const QString& code) const;
    void decide(const QString& code, const QString& action);
    // The page of a document was closed: it counts as opened.
    void markOpened(const QString& revisionId);
    [[nodiscard]] QCoro::Task<> runLoad(int generation);
    [[nodiscard]] QCoro::Task<> runDecision(QString code);
    void refreshRows();

    QPointer<SessionContext> m_session;
    std::shared_ptr<ProductRepository> m_products;
    State m_state = State::Loading;
    QList<QJsonObject> m_documents;
    LegalMarks m_marks;
    QHash<QString, QJsonObject> m_pendingDecisions;
    QString m_message;
    int m_generation = 0;
    LegalDocumentRows m_rows;
    // The revision whose page is open.
    QString m_openRevision;
    PageReturn m_documentPage{this, [this] { markOpened(m_openRevision); }};
};

} // namespace velmarisa
