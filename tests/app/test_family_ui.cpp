// The family in the whole client against the local service, as the demo guardian uses it: a child account
// created through the form, its address confirmed with the code read from the development mailbox, the
// participation permission granted on the child's permission screen; the child, signed in elsewhere, may
// then enrol in a tournament, and after the guardian revokes the permission the next enrolment is refused
// with its reason.
#include "demo_accounts.h"
#include "dev_http.h"
#include "dev_service.h"
#include "dev_sign_in.h"
#include "gui_test_main.h"
#include "test_config.h"
#include "visual_tree.h"

#include "features/auth/auth_flow.h"
#include "features/family/create_child_dialog_state.h"
#include "features/family/family_child_screen_state.h"
#include "features/family/family_screen_state.h"
#include "features/family/guardian_permission_screen_state.h"
#include "features/shell/active_game_gate.h"
#include "storage/memory_storage.h"
#include "velmarisa_app_state.h"

#include <QJsonArray>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace velmarisa;

namespace {

// Milliseconds, for the waits that depend on an answer from the service; the plain QTRY forms stay
// at Qt's default of five seconds.
constexpr int kWait = 15000;
const QString kChildEmail = QStringLiteral("liza@velmarisa.example");

// Every shown item of that name.
void shownItems(QQuickItem* root, const QString& name, QList<QQuickItem*>& found) {
    // Walks the visual tree depth first, so a parent is listed before the matching items inside
    // it.
    for (QQuickItem* child : root->childItems()) {
        // In Qt Quick an item under a hidden parent also reports itself hidden, so skipping the
        // whole branch loses no shown item.
        if (!child->isVisible())
            continue;
        if (child->objectName() == name)
            found.append(child);
        shownItems(child, name, found);
    }
}

} // namespace

// One slot signs the guardian in, the other runs the whole story, so its steps build on each other
// and cannot be reordered. The guardian's side is driven through the window: press() and
// typeInto() act on shown items, and model() gives the state objects whose values are checked. The
// child's side has no window and goes over HTTP with its own token. Both meet in the same
// in-process service, which is why a grant made on screen changes the answer to the child's next
// request.
class TestFamilyUi : public QObject {
    Q_OBJECT

    devservice::DevService m_service;
    // Declared after the service, so it is destroyed before it and the client goes away while the
    // service still exists.
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    VelmarisaAppState* m_state = nullptr;
    // Borrowed: the root object belongs to the engine.
    QQuickWindow* m_window = nullptr;
    std::unique_ptr<DevHttp> m_http;
    qint64 m_enrolments = 0;

    // Popups live in the window's overlay, which is part of the content item's tree.
    QQuickItem* item(const QString& name) {
        QList<QQuickItem*> found;
        shownItems(m_window->contentItem(), name, found);
        // Null when nothing of that name is shown, which the callers use both to wait for an item
        // and to prove that it is gone.
        return found.value(0);
    }
    template <typename T> T* model(const QString& name) {
        // Unlike item(), this search follows QObject parentage and ignores visibility; the walk
        // from the content item is the second try.
        if (T* found = m_window->findChild<T*>(name))
            return found;
        return findInTree<T>(m_window->contentItem(), name);
    }
    void press(const QString& name) {
        QQuickItem* button = nullptr;
        // The lookup is repeated until the button appears, so callers may press right after the
        // step that brings it up.
        QTRY_VERIFY2((button = item(name)) != nullptr, qPrintable(name));
        // Invoking the signal below would run the handlers of a disabled button too, so the
        // enabled state has to be checked here.
        QVERIFY2(button->isEnabled(), qPrintable(name));
        QMetaObject::invokeMethod(button, "clicked");
    }
    void typeInto(const QString& field, const QString& text) {
        // Looked up once without waiting: the caller must already have seen the dialog open.
        QQuickItem* input = item(field);
        QVERIFY2(input, qPrintable(field));
        // Key events are sent to the window and reach whichever item holds the active focus.
        input->forceActiveFocus(Qt::TabFocusReason);
        // Latin-1 text only: QTest types one character key at a time.
        for (const char key : text.toLatin1())
            QTest::keyClick(m_window, key);
        // Catches lost keys and also text left in the field beforehand, since typing does not
        // clear it. A character outside Latin-1 would have become a question mark and fail here as
        // well.
        QCOMPARE(input->property("text").toString(), text);
    }

    // Open tournaments that only a guardian's permission keeps the child out of.
    QStringList waitingForPermission(const QString& token) {
        QStringList ids;
        const HttpAnswer page = m_http->get("/v1/player/tournaments?status=REGISTRATION_OPEN", token);
        for (const QJsonValue& entry : page.json.value("tournaments").toArray()) {
            const QJsonObject tournament = entry.toObject();
            // The whole array is compared, so a tournament with a second reason is left out:
            // granting the permission alone would not open it.
            if (tournament.value("eligibility").toObject().value("reasonCodes").toArray() ==
                QJsonArray{"GUARDIAN_PERMISSION_REQUIRED"})
                ids.append(tournament.value("tournamentId").toString());
        }
        return ids;
    }
    HttpAnswer enroll(const QString& token, const QString& id) {
        // A client of its own for each call keeps the request id header out of m_http, which
        // serves the other requests.
        DevHttp http(m_service.baseUrl());
        // The counter gives each enrolment a different id: the first call sends 1700000000000001,
        // the second 1700000000000002.
        http.defaultHeaders.append(
            {"x-request-id", QByteArray::number(++m_enrolments + 1'700'000'000'000'000)});
        return http.postRaw("/v1/player/tournaments/" + id + "/enroll", "{}", "application/json", token);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_service.listen(0) != 0);
        // The base URL and the port below are read only after listen() has succeeded.
        m_http = std::make_unique<DevHttp>(m_service.baseUrl());
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath(QStringLiteral(VELMARISA_QML_DIR));
        // The storage starts empty, so there is no earlier session to restore and the client opens
        // on the sign-in form.
        m_state = new VelmarisaAppState(localConfig(m_service.port()), std::make_shared<MemoryStorage>(), {},
                                        m_engine.get());
        // Initial properties are applied when the root object is created, so they must be set
        // before loadData().
        m_engine->setInitialProperties({{QStringLiteral("appState"), QVariant::fromValue(m_state)}});
        m_engine->loadData("import Velmarisa\nMain {}\n");
        // If the QML fails to load, the list is empty, the cast gives null and the next check
        // stops the set-up.
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().value(0));
        QVERIFY(m_window);
        m_window->resize(1366, 820);
        m_window->requestActivate();
        // Active, not merely exposed: items get active focus for typing only in an active window.
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        // Searched anew on each call, because the object may not exist yet while the window is
        // starting.
        const auto flow = [this] { return m_window->findChild<AuthFlow*>(QStringLiteral("authFlow")); };
        QTRY_VERIFY_WITH_TIMEOUT(flow() && flow()->page() == AuthFlow::Page::Form, kWait);
        flow()->setEmail(QString::fromLatin1(devservice::demo::kGuardianEmail));
        flow()->setPassword(QString::fromLatin1(devservice::demo::kPassword));
        flow()->submit();
        QTRY_VERIFY_WITH_TIMEOUT(model<ActiveGameGate>(QStringLiteral("activeGameGate")) &&
                                     model<ActiveGameGate>(QStringLiteral("activeGameGate"))->stage() ==
                                         ActiveGameGate::Stage::Sections,
                                 kWait);
    }

    void guardianCreatesAChildAndDecidesItsEnrolment() {
        m_state->navigator()->open(QStringLiteral("family"),
                                   {{QStringLiteral("session"), QVariant::fromValue(m_state->session())}});
        FamilyScreenState* family = nullptr;
        // The assignment sits inside the condition so that each retry looks the model up again;
        // the null check guards the state() call.
        QTRY_VERIFY_WITH_TIMEOUT((family = model<FamilyScreenState>(QStringLiteral("familyScreen"))) &&
                                     family->state() == FamilyScreenState::State::Ready,
                                 kWait);
        // The starting count, against which the three rows after the creation are measured.
        QCOMPARE(family->children()->rowCount(), 2);

        // The form.
        press(QStringLiteral("addChild"));
        QTRY_VERIFY(item(QStringLiteral("childNameField")));
        typeInto(QStringLiteral("childNameField"), QStringLiteral("Liza Smirnova"));
        typeInto(QStringLiteral("childCityField"), QStringLiteral("Kazan"));
        typeInto(QStringLiteral("childEmailField"), kChildEmail);
        typeInto(QStringLiteral("childPasswordField"), QString::fromLatin1(devservice::demo::kPassword));
        auto* form = model<CreateChildDialogState>(QStringLiteral("createChildForm"));
        QVERIFY(form);
        // Ten years back by the service's clock, not the machine's, so the age holds for the
        // service that judges it. From 29 February this gives the 28th, as the year ten years
        // earlier is no leap year.
        const QDate birth = m_service.clock().now().date().addYears(-10);
        form->pickBirthDate(birth.year(), birth.month(), birth.day());
        QTRY_COMPARE(item(QStringLiteral("childBirthDateField"))->property("text").toString(),
                     birth.toString(Qt::ISODate));
        // Three dialogs in this test share this button name; the search for shown items finds the
        // one that is open.
        press(QStringLiteral("dialogAccept"));

        // The new child's screen opens over the reloaded list.
        FamilyChildScreenState* child = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((child = model<FamilyChildScreenState>(QStringLiteral("familyChild"))) &&
                                     child->state() == FamilyChildScreenState::State::Ready,
                                 kWait);
        QCOMPARE(child->displayName(), QStringLiteral("Liza Smirnova"));
        // The list reloads on its own schedule, so the new row may arrive after the child's screen
        // is ready.
        QTRY_COMPARE(family->children()->rowCount(), 3);
        QVERIFY(!child->contactVerified());

        // The code from the development mailbox.
        press(QStringLiteral("confirmContact"));
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("childCodeField")), kWait);
        const HttpAnswer mailed = m_http->get("/__dev/mailbox/last-code?address=" + kChildEmail);
        QCOMPARE(mailed.status, 200);
        typeInto(QStringLiteral("childCodeField"), mailed.text("code"));
        press(QStringLiteral("dialogAccept"));
        QTRY_VERIFY_WITH_TIMEOUT(child->contactVerified(), kWait);
        QVERIFY(!item(QStringLiteral("confirmContact")));

        // The child, signed in on its own device, is refused until the guardian allows it.
        const QString childToken = devAccessToken(*m_http, kChildEmail.toLatin1().constData());
        QVERIFY(!childToken.isEmpty());
        const QStringList open = waitingForPermission(childToken);
        // Two are needed: the first gets enrolled after the grant, so the refusal after the
        // revocation has to be tried on one the child has not entered.
        QVERIFY(open.size() >= 2);
        QCOMPARE(enroll(childToken, open.at(0)).code(), QStringLiteral("GUARDIAN_PERMISSION_REQUIRED"));

        press(QStringLiteral("openPermission"));
        GuardianPermissionScreenState* permission = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (permission = model<GuardianPermissionScreenState>(QStringLiteral("guardianPermission"))) &&
                permission->state() == GuardianPermissionScreenState::State::Ready,
            kWait);
        // The grant stays disabled until the confirmation is pressed; press() on it two lines
        // below proves that it was then enabled.
        QVERIFY(!item(QStringLiteral("permissionGrant"))->isEnabled());
        press(QStringLiteral("permissionConfirm"));
        press(QStringLiteral("permissionGrant"));
        QTRY_VERIFY_WITH_TIMEOUT(permission->own(), kWait);
        QCOMPARE(item(QStringLiteral("permissionNotice"))->property("text").toString(),
                 QStringLiteral("Ваше разрешение сохранено"));
        // The same tournament that was refused before, so the permission is what made the
        // difference.
        QCOMPARE(enroll(childToken, open.at(0)).status, 200);

        // Revoked after the confirmation: the next enrolment is refused with its reason.
        press(QStringLiteral("permissionRevoke"));
        press(QStringLiteral("dialogAccept"));
        // Waits for the screen to show the revocation before enrolling; otherwise the request
        // could overtake it and still be accepted.
        QTRY_VERIFY_WITH_TIMEOUT(!permission->own(), kWait);
        const HttpAnswer refused = enroll(childToken, open.at(1));
        QCOMPARE(refused.status, 403);
        QCOMPARE(refused.code(), QStringLiteral("GUARDIAN_PERMISSION_REQUIRED"));

        // Back on the child screen, which has reloaded.
        m_state->navigator()->back();
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("permissionCondition")), kWait);
        // The model found before the permission screen opened is used again, so this also relies
        // on the navigator keeping the child's screen alive underneath.
        QTRY_COMPARE(child->permissionStatus(), QStringLiteral("Участие пока не разрешено"));
    }
};

VELMARISA_GUI_TEST_MAIN(TestFamilyUi)
#include "test_family_ui.moc"
