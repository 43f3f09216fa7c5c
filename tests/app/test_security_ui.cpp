// The security and settings screens in the whole client against the local service, as the demo player uses
// them: the devices with a second session ended, the display settings that the whole client follows once
// saved, the e-mail change through the access dialog with the code from the mailbox (a running request keeps
// the dialog open against Escape), the deletion request sent only once confirmed, a sent message closing
// the support screen, the inbox leading to a result and to the security screen, and signing out from the
// settings. Nothing typed or mailed and no token of the whole run may reach a diagnostics line.
#include "client_window.h"
#include "demo_accounts.h"
#include "dev_service.h"
#include "dev_sign_in.h"
#include "diagnostics_capture.h"
#include "gui_test_main.h"
#include "test_config.h"
#include "visual_tree.h"

#include "features/account/k4_profile_state.h"
#include "features/auth/account_access_dialog_state.h"
#include "features/auth/auth_controller.h"
#include "features/auth/auth_flow.h"
#include "features/notifications/notification_inbox.h"
#include "features/ratings/history_detail.h"
#include "features/security/k4_security_screen_state.h"
#include "features/security/k4_settings_screen_state.h"
#include "features/shell/active_game_gate.h"
#include "features/shell/product_shell.h"
#include "velmarisa_app_state.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QtTest>

using namespace velmarisa;

namespace {

constexpr int kWait = 15000;
// The value of TextInput.Password; the enum belongs to a QML type, so the field's echoMode is read
// as a plain int.
constexpr int kPasswordEcho = 2;
// Latin-1 characters, as typeInto needs. Once the access dialog has saved it, it is the account's
// address, and the later inbox test looks the player up by it.
const QString kNewAddress = QStringLiteral("anna.new@velmarisa.example");

QString accessibleName(QObject* object) {
    QAccessibleInterface* accessible = object ? QAccessible::queryAccessibleInterface(object) : nullptr;
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// Every shown item of that name.
void shownItems(QQuickItem* root, const QString& name, QList<QQuickItem*>& found) {
    for (QQuickItem* child : root->childItems()) {
        // A hidden child is left out with its whole subtree. Matches are appended in tree order to
        // what the caller's list already holds, so callers pass an empty one.
        if (!child->isVisible())
            continue;
        if (child->objectName() == name)
            found.append(child);
        shownItems(child, name, found);
    }
}

} // namespace

// The tests build on one another and run in declaration order on one account: the first counts on
// the session list that initTestCase cleared, the inbox test on the address changed before it, and
// the last on the requests, secrets and lines gathered by the whole run. openFromProfile returns
// to the profile before it opens a screen, so a test may stop on the page it opened.
class TestSecurityUi : public QObject {
    Q_OBJECT

    devservice::DevService m_service;
    // Every diagnostics line of the run, sign-in included.
    DiagnosticsCapture m_diagnostics;
    // What the run typed or was mailed, which no diagnostics line may carry.
    QStringList m_secrets{QString::fromLatin1(devservice::demo::kPlayerEmail),
                          QString::fromLatin1(devservice::demo::kPassword), kNewAddress};
    // Declared after the service and the capture, so the client is destroyed before either of
    // them.
    std::unique_ptr<ClientWindow> m_client;
    VelmarisaAppState* m_state = nullptr;
    QQuickWindow* m_window = nullptr;
    // The notification opened last.
    QJsonObject m_opened;
    // A copy from right after sign-in, since the last test compares against it when the client has
    // already signed out.
    AuthTokens m_signInTokens;

    // Models of dialogs hang off their popup, outside the visual tree.
    template <typename T> T* find(const QString& name = {}) {
        // The object tree first, then the visual tree from the content item, for what the first
        // search does not reach.
        if (T* found = m_window->findChild<T*>(name))
            return found;
        return findInTree<T>(m_window->contentItem(), name);
    }
    // Popups live in the window's overlay, which is part of the content item's tree.
    QQuickItem* item(const QString& name) {
        QList<QQuickItem*> found;
        shownItems(m_window->contentItem(), name, found);
        return found.value(0);
    }
    AuthFlow* flow() { return m_window->findChild<AuthFlow*>(QStringLiteral("authFlow")); }

    // Presses a link of the profile section, which opens its screen.
    void openFromProfile(const QString& link) {
        // Works from any depth. A failed check in here returns from this helper alone, so the
        // callers go on to test for the page they asked for.
        m_state->navigator()->backToFirst();
        QTRY_COMPARE(m_state->navigator()->depth(), 1);
        // The page closed before has gone from the screen, its model with it.
        QTRY_VERIFY(!item(QStringLiteral("securityScreen")) && !item(QStringLiteral("settingsScreen")));
        QQuickItem* entry = nullptr;
        QTRY_VERIFY((entry = item(link)) != nullptr);
        entry->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Space);
        QCOMPARE(m_state->navigator()->depth(), 2);
    }

    // The model of the page on screen: a page closed before may still wait for its deletion.
    template <typename T> T* shownModel(const QString& page) {
        // Taken from the page's own model property, so it is the model of the page being shown.
        // Null while the page is not shown or its model is of another type.
        QQuickItem* shown = item(page);
        return shown ? qobject_cast<T*>(shown->property("model").value<QObject*>()) : nullptr;
    }

    K4SecurityScreenState* openSecurity() {
        openFromProfile(QStringLiteral("securityLink"));
        K4SecurityScreenState* security = nullptr;
        // The QTRY macros contain a bare return, which does not compile in a function with a
        // result; the lambda gives them a void one. A timeout marks the test as failed and still
        // gets to the return below.
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT(
                (security = shownModel<K4SecurityScreenState>(QStringLiteral("securityScreen"))) &&
                    security->state() == K4SecurityScreenState::State::Ready,
                kWait);
        }();
        return security;
    }

    static void press(QQuickItem* button) {
        QVERIFY(button);
        QVERIFY(button->isEnabled());
        // Emits the button's signal without mouse or focus. Emission ignores the enabled state,
        // which is why that is checked first.
        QMetaObject::invokeMethod(button, "clicked");
    }

    void typeInto(const QString& field, const QString& text) {
        QQuickItem* input = item(field);
        QVERIFY2(input, qPrintable(field));
        input->forceActiveFocus(Qt::TabFocusReason);
        // Latin-1 text only: QTest types into a window one character key at a time.
        for (const char key : text.toLatin1())
            QTest::keyClick(m_window, key);
        // Compares the whole text, so the field must be empty beforehand; a character the field
        // refused or changed shows here.
        QCOMPARE(input->property("text").toString(), text);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_service.listen(0) != 0);
        // Diagnostics on, as in a development build of the client.
        QaDiagnostics::configure(localConfig(m_service.port()));
        // Only the sessions this test makes.
        m_service.sessions().endAllOf(
            m_service.accounts().byEmail(QString::fromLatin1(devservice::demo::kPlayerEmail))->id);
        // Built only now: the old sessions are ended before the client signs in, so the list later
        // holds the client's own and the one made over HTTP, and diagnostics are configured before
        // its first request.
        m_client = std::make_unique<ClientWindow>(m_service.port());
        m_state = m_client->state();
        m_window = m_client->window();
        m_client->openProfileAsDemoPlayer();
        // A failure inside openProfileAsDemoPlayer returns from that call alone. Without this
        // stop, the next line would read the tokens of a player who may not be signed in.
        if (QTest::currentTestFailed())
            return;
        m_signInTokens = *m_state->controller()->tokens();
        m_secrets << m_signInTokens.accessToken << m_signInTokens.refreshToken;
    }

    void aSecondSessionIsShownAndEnded() {
        // A sign-in over plain HTTP, past the client, gives the account its second session; it
        // must come before the screen opens, as the rows are counted once that is ready.
        DevHttp http(QStringLiteral("http://127.0.0.1:%1").arg(m_service.port()));
        QVERIFY(
            !devAccessToken(http, devservice::demo::kPlayerEmail, QString(48, QLatin1Char('d'))).isEmpty());

        K4SecurityScreenState* security = openSecurity();
        QVERIFY(security);
        QCOMPARE(security->sessions()->rowCount(), 2);
        QTRY_VERIFY(item(QStringLiteral("securityContent")));
        QList<QQuickItem*> cards;
        shownItems(m_window->contentItem(), QStringLiteral("sessionCard"), cards);
        QCOMPARE(cards.size(), 2);
        QVERIFY(accessibleName(cards[0]).endsWith(QStringLiteral("Текущее устройство")));
        QList<QQuickItem*> endButtons;
        shownItems(m_window->contentItem(), QStringLiteral("endSessionButton"), endButtons);
        // Two cards but one button: the session the client itself runs on, shown first, is not
        // offered for ending.
        QCOMPARE(endButtons.size(), 1);
        QCOMPARE(accessibleName(endButtons[0]), QStringLiteral("Завершить сессию"));

        press(endButtons[0]);
        QTRY_COMPARE_WITH_TIMEOUT(security->sessions()->rowCount(), 1, kWait);
        // The remaining row has to be the client's own session; ending the wrong one would also
        // leave a single row.
        QVERIFY(security->sessions()->rows().first().current);
        QVERIFY(!security->sessionsBusy());
    }

    void savedDisplaySettingsAreFollowedAtOnce() {
        openFromProfile(QStringLiteral("settingsLink"));
        K4SettingsScreenState* settings = nullptr;
        QTRY_VERIFY((settings = shownModel<K4SettingsScreenState>(QStringLiteral("settingsScreen"))) !=
                    nullptr);
        QQuickItem* contrast = nullptr;
        QTRY_VERIFY((contrast = item(QStringLiteral("highContrastSwitch"))) != nullptr);
        QCOMPARE(accessibleName(contrast), QStringLiteral("Повышенный контраст"));
        QVERIFY(!contrast->property("checked").toBool());
        contrast->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Space);
        QTRY_VERIFY(settings->highContrast());
        // Not before it is saved.
        QVERIFY(!m_state->preferences()->useHighContrast());

        press(item(QStringLiteral("saveSettingsButton")));
        QTRY_VERIFY_WITH_TIMEOUT(m_state->preferences()->useHighContrast(), kWait);
        QCOMPARE(settings->notice(), QStringLiteral("Настройки сохранены"));
        QCOMPARE(item(QStringLiteral("settingsNotice"))->property("text").toString(),
                 QStringLiteral("Настройки сохранены"));
        // Looks at the service's own record as well, so a client that applied the setting without
        // sending it would fail.
        const auto* account =
            m_service.accounts().byEmail(QString::fromLatin1(devservice::demo::kPlayerEmail));
        QCOMPARE(account->settings.value(QStringLiteral("highContrast")), QJsonValue(true));
    }

    void theAccessDialogChangesTheEmailWithTheMailedCode() {
        K4SecurityScreenState* security = openSecurity();
        QVERIFY(security);
        press(item(QStringLiteral("emailActionButton")));
        // The dialog's model is an object below the security screen, so it is found through object
        // ownership. The pointer is used across both steps, which share this one model.
        auto* access = item(QStringLiteral("securityScreen"))
                           ->findChild<AccountAccessDialogState*>(QStringLiteral("accountAccessModel"));
        QVERIFY(access);
        QTRY_VERIFY(item(QStringLiteral("accessEmailField")));
        QCOMPARE(accessibleName(item(QStringLiteral("accessEmailField"))),
                 QStringLiteral("Новая электронная почта"));
        QCOMPARE(accessibleName(item(QStringLiteral("accessCurrentPasswordField"))),
                 QStringLiteral("Текущий пароль"));
        // TextInput.Password: the characters are hidden.
        QCOMPARE(item(QStringLiteral("accessCurrentPasswordField"))->property("echoMode").toInt(),
                 kPasswordEcho);

        typeInto(QStringLiteral("accessEmailField"), kNewAddress);
        typeInto(QStringLiteral("accessCurrentPasswordField"),
                 QString::fromLatin1(devservice::demo::kPassword));

        // While the request runs, Escape does not close the dialog.
        m_service.delayNext("POST", QStringLiteral("/v1/auth/access-settings/start"), 1500);
        // The delay set above must precede this press: it holds the answer back for 1500 ms, time
        // enough to see busy, press Escape and read the label before the code step arrives.
        press(item(QStringLiteral("accessDialogSubmit")));
        QVERIFY(access->busy());
        QTest::keyClick(m_window, Qt::Key_Escape);
        QVERIFY(item(QStringLiteral("accessDialogSubmit")));
        QCOMPARE(item(QStringLiteral("accessDialogSubmit"))->property("text").toString(),
                 QStringLiteral("Проверяем…"));
        QTRY_VERIFY_WITH_TIMEOUT(access->codeStep(), kWait);
        QVERIFY(access->error().isEmpty());

        DevHttp http(QStringLiteral("http://127.0.0.1:%1").arg(m_service.port()));
        // The mailbox is asked for the new address, so a code sent to the old one would not be
        // found: the change has to be proved by the mailbox it leads to.
        const HttpAnswer mail = http.get(QStringLiteral("/__dev/mailbox/last-code?address=") + kNewAddress +
                                         QStringLiteral("&purpose=access"));
        QCOMPARE(mail.status, 200);
        const QString code = mail.text("code");
        QCOMPARE(code.size(), 6);
        // Kept before it is typed, so that the last test searches for it even if a later step here
        // fails.
        m_secrets << code;
        QTRY_VERIFY(item(QStringLiteral("accessCodeField")));
        QCOMPARE(accessibleName(item(QStringLiteral("accessCodeField"))), QStringLiteral("Код из письма"));
        typeInto(QStringLiteral("accessCodeField"), code);
        press(item(QStringLiteral("accessDialogSubmit")));

        QTRY_VERIFY_WITH_TIMEOUT(!item(QStringLiteral("accessCodeField")), kWait);
        QCOMPARE(security->notice(), QStringLiteral("Почта подтверждена и сохранена"));
        // The notice may be there before the list shows the new address, hence the wait; the row
        // count is tested first because first() needs a non-empty list.
        QTRY_VERIFY_WITH_TIMEOUT(security->emails()->rowCount() > 0 &&
                                     security->emails()->rows().first().address == kNewAddress,
                                 kWait);
        // Once no request runs, Escape closes the dialog again.
        press(item(QStringLiteral("emailActionButton")));
        QTRY_VERIFY(item(QStringLiteral("accessEmailField")));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!item(QStringLiteral("accessEmailField")));
    }

    // Only "Отправить запрос" sends the request; "Отмена" closes the dialog without one.
    void theDeletionRequestGoesOnlyAfterItsConfirmation() {
        openFromProfile(QStringLiteral("settingsLink"));
        K4SettingsScreenState* settings = nullptr;
        QTRY_VERIFY((settings = shownModel<K4SettingsScreenState>(QStringLiteral("settingsScreen"))) !=
                    nullptr);
        QQuickItem* card = nullptr;
        QTRY_VERIFY((card = item(QStringLiteral("deleteAccountCard"))) != nullptr);
        card->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY(item(QStringLiteral("deletionCancel")));
        press(item(QStringLiteral("deletionCancel")));
        QTRY_VERIFY(!item(QStringLiteral("deletionConfirm")));
        // That nothing was sent cannot be waited for, so a short pause gives a wrongly sent
        // request time to show its notice. The count of 1 at the end covers it too: a request
        // recorded for "Отмена" would make it 2.
        QTest::qWait(200);
        QVERIFY(settings->notice().isEmpty());

        card->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY(item(QStringLiteral("deletionConfirm")));
        press(item(QStringLiteral("deletionConfirm")));
        QTRY_COMPARE_WITH_TIMEOUT(settings->notice(), QStringLiteral("Запрос на удаление принят"), kWait);
        QVERIFY(!item(QStringLiteral("deletionConfirm")));
        DevHttp http(QStringLiteral("http://127.0.0.1:%1").arg(m_service.port()));
        const HttpAnswer recorded = http.get(QStringLiteral("/__dev/account-deletion-requests"));
        QCOMPARE(recorded.status, 200);
        QCOMPARE(recorded.json.value("requests").toArray().size(), 1);
    }

    void aSentMessageClosesTheSupportScreen() {
        openFromProfile(QStringLiteral("supportLink"));
        QQuickItem* field = nullptr;
        QTRY_VERIFY((field = item(QStringLiteral("supportMessageField"))) != nullptr);
        QCOMPARE(accessibleName(field), QStringLiteral("Сообщение"));
        // Latin letters, because typeInto goes through Latin-1, which has no Cyrillic.
        typeInto(QStringLiteral("supportMessageField"), QStringLiteral("Turnir ne otkryvaetsya"));
        press(item(QStringLiteral("sendFeedbackButton")));
        // Nothing here presses back: the drop from 2 to 1 is the screen closing itself after the
        // message was sent.
        QTRY_COMPARE_WITH_TIMEOUT(m_state->navigator()->depth(), 1, kWait);
        DevHttp http(QStringLiteral("http://127.0.0.1:%1").arg(m_service.port()));
        const QJsonArray messages =
            http.get(QStringLiteral("/__dev/feedback")).json.value("feedback").toArray();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().toObject().value("message").toString(),
                 QStringLiteral("Turnir ne otkryvaetsya"));
    }

    // The demo player's inbox: a result notification opens that result's page, a security one the security
    // screen; each is marked read on the way.
    void theInboxLeadsToAResultAndToTheSecurityScreen() {
        // Opens the first notification with that destination and keeps its record in m_opened.
        // Null stands for a failed step, be it an inbox not shown, no such row or a row without a
        // shown item, and the QVERIFY around the call turns it into a failure. The pointer serves
        // as that sign and is not used further.
        const auto openRow = [&](const QString& destinationType) -> NotificationInbox* {
            openFromProfile(QStringLiteral("notificationsLink"));
            NotificationInbox* inbox = nullptr;
            [&] {
                QTRY_VERIFY_WITH_TIMEOUT(
                    (inbox = shownModel<NotificationInbox>(QStringLiteral("notificationInboxPage"))) &&
                        inbox->state() == NotificationInbox::State::Ready,
                    kWait);
            }();
            if (!inbox)
                return nullptr;
            const QList<NotificationRow>& rows = inbox->rows()->rows();
            const auto found = std::find_if(rows.begin(), rows.end(), [&](const NotificationRow& row) {
                return row.record.value(QLatin1String("destinationType")).toString() == destinationType;
            });
            if (found == rows.end())
                return nullptr;
            // The item names count from 0 in the model's order, so the position found in the rows
            // leads to the item to press.
            const int index = static_cast<int>(found - rows.begin());
            m_opened = found->record;
            QQuickItem* row = item(QStringLiteral("notificationRow%1").arg(index));
            if (!row)
                return nullptr;
            row->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(m_window, Qt::Key_Space);
            return inbox;
        };

        QVERIFY(openRow(QStringLiteral("TOURNAMENT_RESULT")));
        HistoryDetail* detail = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("historyDetailPage")) &&
                                     (detail = find<HistoryDetail>(QStringLiteral("historyDetail"))),
                                 kWait);
        QCOMPARE(detail->resultRevisionId(), m_opened.value("destinationId").toString());
        QCOMPARE(m_state->navigator()->depth(), 3);
        DevHttp http(QStringLiteral("http://127.0.0.1:%1").arg(m_service.port()));
        // Reads the mark from the service, not from the client's model. An unknown id gives
        // Undefined, which fails the isString() checks just as a missing or null readAt does.
        const auto readAt = [&](const QString& id) {
            const QJsonArray inbox =
                // The player signs in with the address the access dialog gave.
                http.get(QStringLiteral("/__dev/notifications?email=") + kNewAddress)
                    .json.value("items")
                    .toArray();
            for (const QJsonValue& entry : inbox) {
                if (entry.toObject().value("id").toString() == id)
                    return entry.toObject().value("readAt");
            }
            return QJsonValue(QJsonValue::Undefined);
        };
        QVERIFY(readAt(m_opened.value("id").toString()).isString());

        QVERIFY(openRow(QStringLiteral("SECURITY_SETTINGS")));
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("securityScreen")), kWait);
        QVERIFY(readAt(m_opened.value("id").toString()).isString());
    }

    void theSettingsSignOutReturnsToTheSignInForm() {
        openFromProfile(QStringLiteral("settingsLink"));
        QQuickItem* signOut = nullptr;
        QTRY_VERIFY((signOut = item(QStringLiteral("signOutCard"))) != nullptr);
        QCOMPARE(
            accessibleName(signOut),
            QStringLiteral("Выйти на экран входа. Регистрация, гостевой режим или вход родителя и ребёнка"));
        signOut->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Space);
        QTRY_COMPARE_WITH_TIMEOUT(m_state->controller()->status(), AuthStatus::signedOut, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(flow() && flow()->page() == AuthFlow::Page::Form, kWait);
        QTRY_COMPARE(m_state->navigator()->depth(), 1);
    }

    // Runs last: the whole run's lines against everything secret that went over the wire.
    void diagnosticsCarryNoSecrets() {
        for (const devservice::RecordedRequest& request : m_service.requests()) {
            const QJsonObject body = QJsonDocument::fromJson(request.body).object();
            for (const char* key : {"password", "currentPassword", "newPassword", "refreshToken", "code",
                                    "email", "identifier", "actionToken"}) {
                // Takes string values at the top level of the recorded body; a body that is not a
                // JSON object yields nothing and is passed over.
                if (body.value(QLatin1String(key)).isString())
                    m_secrets << body.value(QLatin1String(key)).toString();
            }
            // Seven characters are "Bearer ", so the bare token is left and is found in a line
            // with or without that word in front.
            if (const auto bearer = request.header("authorization"))
                m_secrets << QString::fromLatin1(bearer->mid(7));
        }
        m_secrets.removeDuplicates();
        // An empty string is contained in every line and would fail the search below for no
        // reason.
        m_secrets.removeAll(QString());
        // Each kind was seen, so the check cannot pass for want of material.
        QVERIFY(m_secrets.contains(m_signInTokens.accessToken));
        QVERIFY(m_secrets.contains(m_signInTokens.refreshToken));
        // The mailed code: six characters that read as a number. toInt() gives 0 for other text,
        // so a six-letter value does not count.
        QVERIFY(std::any_of(m_secrets.begin(), m_secrets.end(),
                            [](const QString& secret) { return secret.size() == 6 && secret.toInt() > 0; }));
        // Proof that the capture was recording: with no lines, the search below would pass on
        // nothing.
        QVERIFY(m_diagnostics.events(QStringLiteral("rest.request")).size() >= 20);
        QVERIFY(!m_diagnostics.lines().filter(QStringLiteral("/v1/auth/access-settings/confirm")).isEmpty());
        QVERIFY(!m_diagnostics.lines().filter(QStringLiteral("/v1/player/feedback")).isEmpty());
        for (const QString& secret : std::as_const(m_secrets)) {
            // Short values (the six-digit code) are matched as whole words, not inside other values.
            const QRegularExpression word(QStringLiteral("(?<![A-Za-z0-9_-])") +
                                          QRegularExpression::escape(secret) +
                                          QStringLiteral("(?![A-Za-z0-9_-])"));
            for (const QString& line : m_diagnostics.lines()) {
                // From 12 characters on, a plain search finds the value inside longer text as
                // well. The new address, 26 long, takes that way; a code such as 123456 matches in
                // "code=123456" but not in "1234567" or "a123456", where it would be chance.
                const bool found = secret.size() >= 12 ? line.contains(secret) : line.contains(word);
                QVERIFY2(!found, qPrintable(secret + QStringLiteral(" in ") + line));
            }
        }
    }
};

VELMARISA_GUI_TEST_MAIN(TestSecurityUi)
#include "test_security_ui.moc"
