// The profile section in the whole client against the local service, as the demo player uses it: the card
// and the data rows, a link reached with Tab and pressed with Enter, and "Выйти" back to the sign-in form.
#include "client_window.h"
#include "demo_accounts.h"
#include "dev_service.h"
#include "gui_test_main.h"
#include "test_config.h"
#include "visual_tree.h"

#include "features/account/k4_profile_state.h"
#include "features/auth/auth_controller.h"
#include "features/auth/auth_flow.h"
#include "features/shell/active_game_gate.h"
#include "features/shell/product_shell.h"
#include "velmarisa_app_state.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace velmarisa;

namespace {

// Milliseconds, for the steps that wait on the service; the plain QTRY macros give up after Qt's
// five seconds.
constexpr int kWait = 15000;

// The shown item of that name: pages below the top one keep theirs, hidden.
QQuickItem* shownItem(QQuickItem* root, const QString& name) {
    // Depth first, a child before its own subtree. isVisible() is false below a hidden parent, so
    // a hidden page is walked through without a match, and null means nothing of that name is
    // shown.
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name && child->isVisible())
            return child;
        if (QQuickItem* found = shownItem(child, name))
            return found;
    }
    return nullptr;
}

QString accessibleName(QObject* object) {
    // A missing item or one without an accessible interface gives an empty name, so the caller's
    // comparison fails with a readable message instead of a crash.
    QAccessibleInterface* accessible = object ? QAccessible::queryAccessibleInterface(object) : nullptr;
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

} // namespace

// One service and one client serve the whole run, and Qt Test calls the slots in declaration
// order. The tests in between leave the navigator at depth 1 with the profile on top, which the
// next one relies on; signing out comes last because it takes the profile away.
class TestProfileSectionUi : public QObject {
    Q_OBJECT

    devservice::DevService m_service;
    // Declared after the service, so the client is destroyed while the service still stands. The
    // two pointers below are borrowed from it.
    std::unique_ptr<ClientWindow> m_client;
    VelmarisaAppState* m_state = nullptr;
    QQuickWindow* m_window = nullptr;

    template <typename T> T* find(const QString& name = {}) {
        return findInTree<T>(m_window->contentItem(), name);
    }
    QQuickItem* item(const QString& name) { return find<QQuickItem>(name); }
    AuthFlow* flow() { return m_window->findChild<AuthFlow*>(QStringLiteral("authFlow")); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_service.listen(0) != 0);
        m_client = std::make_unique<ClientWindow>(m_service.port());
        m_state = m_client->state();
        m_window = m_client->window();
        m_client->openProfileAsDemoPlayer();
    }

    void showsTheDemoPlayersCardAndData() {
        QTRY_VERIFY(item("profileContent")->isVisible());
        QCOMPARE(item("profileName")->property("text").toString(), QStringLiteral("Алина Соколова"));
        QCOMPARE(item("profileCity")->property("text").toString(), QStringLiteral("Казань"));
        QVERIFY(!item("profileSubtitle")->property("text").toString().isEmpty());
        QCOMPARE(accessibleName(item("profileAvatarButton")), QStringLiteral("Изменить фото профиля"));
        QCOMPARE(accessibleName(item("editProfileButton")), QStringLiteral("Редактировать профиль"));
        QCOMPARE(accessibleName(item("nameRow")), QStringLiteral("Имя. Алина Соколова"));
        QCOMPARE(accessibleName(item("cityRow")), QStringLiteral("Город. Казань"));
        QCOMPARE(accessibleName(item("birthDateRow")), QStringLiteral("Дата рождения. 12.04.2001"));
        QVERIFY(accessibleName(item("profileRating")).startsWith(QStringLiteral("Рейтинг: ")));
        // The demo player's profile is complete: no reminder takes room.
        QVERIFY(!item("profileReadiness")->isVisible());
    }

    // On a narrow window, Tab from the avatar reaches "История" far below and scrolls it into sight; Enter
    // opens the results.
    void aLinkReachedWithTabOpensItsScreen() {
        m_window->resize(420, 820);
        QQuickItem* content = item("profileContent");
        // The resize has to reach the layout first: whether the link lies out of sight, and how
        // far the page scrolls, depends on this width.
        QTRY_COMPARE(content->width(), 420.0);
        QQuickItem* avatar = item("profileAvatarButton");
        avatar->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(avatar->hasActiveFocus());
        QQuickItem* history = item("historyLink");
        QVERIFY(history);
        // Stops as soon as the link has focus. The limit of 40 ends the loop if focus gets stuck
        // or goes round without reaching it; the check below then fails.
        for (int presses = 0; presses < 40 && !history->hasActiveFocus(); ++presses)
            QTest::keyClick(m_window, Qt::Key_Tab);
        QVERIFY(history->hasActiveFocus());
        QCOMPARE(accessibleName(history), QStringLiteral("История. Игры и результаты"));
        QVERIFY(content->property("contentY").toReal() > 0);
        // Measured against the scrolling item itself, not its moving content, so 0 is the upper
        // edge of the visible part. With a view 700 high and a link 60 high, top may be 0 to 640.
        const qreal top = history->mapToItem(content, QPointF(0, 0)).y();
        QVERIFY2(top >= 0 && top + history->height() <= content->height(), qPrintable(QString::number(top)));

        QTest::keyClick(m_window, Qt::Key_Return);
        // The profile plus the opened screen; there is no wait, so the key press has to push the
        // page at once.
        QCOMPARE(m_state->navigator()->depth(), 2);
        QTRY_VERIFY(item("ratingHubPage"));
        m_state->navigator()->back();
        QTRY_VERIFY(!item("ratingHubPage"));
    }

    // "Семья" opens the family screen: the demo player looks after no child yet.
    void theFamilyLinkOpensTheFamilyScreen() {
        QQuickItem* family = item("familyLink");
        QVERIFY(family);
        family->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Space);
        QCOMPARE(m_state->navigator()->depth(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(shownItem(m_window->contentItem(), QStringLiteral("noChildren")), kWait);
        QVERIFY(shownItem(m_window->contentItem(), QStringLiteral("addChild"))->isEnabled());
        m_state->navigator()->back();
        QCOMPARE(m_state->navigator()->depth(), 1);
    }

    void signingOutReturnsToTheSignInForm() {
        QQuickItem* signOut = item("signOutLink");
        QVERIFY(signOut);
        signOut->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Space);
        // Status first, then the form, then the profile's model: its absence shows that the page
        // was taken down and not just covered by the form.
        QTRY_COMPARE_WITH_TIMEOUT(m_state->controller()->status(), AuthStatus::signedOut, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(flow() && flow()->page() == AuthFlow::Page::Form, kWait);
        QTRY_VERIFY(!find<K4ProfileState>(QStringLiteral("profileModel")));
    }
};

VELMARISA_GUI_TEST_MAIN(TestProfileSectionUi)
#include "test_profile_section_ui.moc"
