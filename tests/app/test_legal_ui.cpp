// The legal documents in the whole client, as the demo player confirms one from the profile: the link opens
// the documents, a document is read on its own page and closed with its button, and only then can its box
// be ticked and the confirmation saved; the local service records the revision that was read.
#include "client_window.h"
#include "demo_accounts.h"
#include "dev_http.h"
#include "dev_service.h"
#include "gui_test_main.h"
#include "test_config.h"
#include "visual_tree.h"

#include "features/account/k4_profile_state.h"
#include "features/auth/auth_flow.h"
#include "features/profile/legal_confirmations.h"
#include "features/shell/active_game_gate.h"
#include "features/shell/product_shell.h"
#include "velmarisa_app_state.h"

#include <QAccessible>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace velmarisa;

namespace {

// Milliseconds, for the steps that wait on the service; they get more time than the default of the
// QTRY macros.
constexpr int kWait = 15000;
const QString kLegal = QStringLiteral("/v1/player/legal-confirmations");

// Finds the first visible descendant of that name and does not test the root, which must not be
// null. Absent and hidden items both give null.
QQuickItem* shownItem(QQuickItem* root, const QString& name) {
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name && child->isVisible())
            return child;
        if (QQuickItem* found = shownItem(child, name))
            return found;
    }
    return nullptr;
}

// Uses the keyboard, so the control needs no particular position on screen. The focus has to be
// set first because the key is sent to the window, which passes it to the focused item. A null
// control is recorded as a failure and ends this helper, not its caller.
void press(QQuickItem* control) {
    QVERIFY(control);
    control->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(control->window(), Qt::Key_Space);
}

} // namespace

// Drives the whole client with real requests and then checks the same confirmation from three
// sides: what the screen shows, what the client sent and what the service recorded.
class TestLegalUi : public QObject {
    Q_OBJECT

    devservice::DevService m_service;
    // Declared after the service, so the client is destroyed while the service still exists. The
    // state and window pointers below come from this client and own nothing.
    std::unique_ptr<ClientWindow> m_client;
    VelmarisaAppState* m_state = nullptr;
    QQuickWindow* m_window = nullptr;

    template <typename T> T* find(const QString& name = {}) {
        return findInTree<T>(m_window->contentItem(), name);
    }
    AuthFlow* flow() { return m_window->findChild<AuthFlow*>(QStringLiteral("authFlow")); }
    // The controls have the same names in every card, so the code picks the card first: "TERMS"
    // leads to legalCard_TERMS. Null covers a missing card as well as a control that is missing or
    // hidden.
    QQuickItem* inCard(const QString& code, const QString& name) {
        QQuickItem* card = find<QQuickItem>(QStringLiteral("legalCard_") + code);
        return card ? shownItem(card, name) : nullptr;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_service.listen(0) != 0);
        m_client = std::make_unique<ClientWindow>(m_service.port());
        m_state = m_client->state();
        m_window = m_client->window();
        // Leaves the client on the profile, where the test slot expects to find the link.
        m_client->openProfileAsDemoPlayer();
    }

    void aDocumentIsReadThenConfirmed() {
        press(find<QQuickItem>(QStringLiteral("legalLink")));
        LegalConfirmations* legal = nullptr;
        // The state is read inside the polled condition because the object can exist before its
        // list has loaded.
        QTRY_VERIFY_WITH_TIMEOUT((legal = find<LegalConfirmations>(QStringLiteral("legalConfirmations"))) &&
                                     legal->state() == LegalConfirmations::State::Ready,
                                 kWait);
        // Nothing is confirmed yet: the box waits for the document to be opened.
        QTRY_VERIFY(inCard("TERMS", "legalTick"));
        QVERIFY(!inCard("TERMS", "legalTick")->isEnabled());
        QVERIFY(!inCard("TERMS", "legalSave")->isEnabled());
        // There is nothing to withdraw before the first confirmation, so inCard must give null
        // here.
        QVERIFY(!inCard("TERMS", "legalWithdraw"));

        press(inCard("TERMS", "legalRead"));
        QQuickItem* title = nullptr;
        // The search covers the whole window because the document has a page of its own, outside
        // the card.
        QTRY_VERIFY((title = shownItem(m_window->contentItem(), QStringLiteral("legalDocumentTitle"))));
        QVERIFY(!title->property("text").toString().isEmpty());
        QCOMPARE(
            shownItem(m_window->contentItem(), QStringLiteral("legalDocumentRevision"))->property("text"),
            QStringLiteral("Редакция 1.0"));
        // A lower bound rather than the exact text: it tells a loaded document from an empty or
        // very short one and survives changes of wording.
        QVERIFY(shownItem(m_window->contentItem(), QStringLiteral("legalDocumentText"))
                    ->property("text")
                    .toString()
                    .size() > 100);
        press(shownItem(m_window->contentItem(), QStringLiteral("legalDocumentBack")));
        // The page has to be gone before the card is used again, so the key presses below cannot
        // land on it.
        QTRY_VERIFY(!find<QQuickItem>(QStringLiteral("legalDocumentPage")));

        // The card is looked up anew instead of keeping a pointer from before the document was
        // opened. The box was disabled then, so its being enabled now is the effect of reading.
        QTRY_VERIFY(inCard("TERMS", "legalTick") && inCard("TERMS", "legalTick")->isEnabled());
        press(inCard("TERMS", "legalTick"));
        QTRY_VERIFY(inCard("TERMS", "legalTick")->property("checked").toBool());
        // Saving becomes possible with the tick; before it the same button was disabled.
        QVERIFY(inCard("TERMS", "legalSave")->isEnabled());
        press(inCard("TERMS", "legalSave"));
        QQuickItem* message = nullptr;
        // The message may not exist on the first tries, so its text is read after the null check.
        QTRY_VERIFY_WITH_TIMEOUT(
            (message = shownItem(m_window->contentItem(), QStringLiteral("legalMessage"))) &&
                message->property("text").toString() == QStringLiteral("Подтверждение сохранено."),
            kWait);
        // The reloaded list shows the confirmation, which can now be withdrawn.
        QTRY_VERIFY_WITH_TIMEOUT(inCard("TERMS", "legalWithdraw") && !inCard("TERMS", "legalTick"), kWait);

        // The service recorded one decision: the revision that was read.
        DevHttp http(QStringLiteral("http://127.0.0.1:%1").arg(m_service.port()));
        // Asks the service for its own record, so the check does not depend on what the client
        // believes it saved.
        const QJsonArray decisions = http.get(QStringLiteral("/__dev/legal/decisions?email=") +
                                              QString::fromLatin1(devservice::demo::kPlayerEmail))
                                         .json.value("decisions")
                                         .toArray();
        QCOMPARE(decisions.size(), 1);
        const QJsonObject decision = decisions.first().toObject();
        QCOMPARE(decision.value("code").toString(), QStringLiteral("TERMS"));
        QCOMPARE(decision.value("action").toString(), QStringLiteral("ACCEPT"));
        QList<QJsonObject> sent;
        for (const devservice::RecordedRequest& request : m_service.requests()) {
            // The method and path leave out the other requests of the client, and the count below
            // then shows that one press sent one confirmation.
            if (request.method == "POST" && request.path == kLegal)
                sent << QJsonDocument::fromJson(request.body).object();
        }
        QCOMPARE(sent.size(), 1);
        // The revision ties the saved decision to the one the client named, and the request id
        // ties it to this very request.
        QCOMPARE(sent.first().value("revisionId"), decision.value("revisionId"));
        QCOMPARE(sent.first().value("requestId"), decision.value("requestId"));
    }
};

VELMARISA_GUI_TEST_MAIN(TestLegalUi)
#include "test_legal_ui.moc"
