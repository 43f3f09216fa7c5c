// A newly registered player cannot enter a tournament until the profile is complete: from the detail page
// they open "Мои данные", fill it in, pick a photo through the file dialog, save, and enter.
#include "detail_page_host.h"
#include "dev_http.h"
#include "dev_service.h"
#include "gui_test_main.h"
#include "scripted_token_provider.h"
#include "test_config.h"
#include "test_session.h"

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

using namespace velmarisa;

namespace {
// Takes a freshly registered player through the client's own pages, from a tournament's detail
// page to its lobby, against a service running in this process. Setup registers over HTTP and
// hands the token to the provider the session is built on; the single case then works with mouse
// and keys and finds items by object name. Its steps depend on one another, since each starts from
// what the last one left on screen, so it polls for a state before the next input.
QQuickItem* findByName(QObject* root, const QString& name) {
    return root->findChild<QQuickItem*>(name);
}

void click(QQuickWindow& window, QQuickItem* item) {
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
}

// The file dialog the toolkit shows where the platform has none of its own (a child of the window).
QObject* fileDialogOnScreen(QObject& root) {
    // Matched by class name, as the type is private to Qt. A closed dialog may still exist, so it
    // must also be visible; until then the null result lets the caller poll.
    for (QObject* object : root.findChildren<QObject*>()) {
        if (object->inherits("QQuickFileDialogImpl") && object->property("visible").toBool())
            return object;
    }
    return nullptr;
}

QQuickItem* currentPage(QQuickItem* stack) {
    return stack->property("currentItem").value<QQuickItem*>();
}

// Types into a field as a player does: focus by click, select what is there, type.
void typeInto(QQuickWindow& window, QQuickItem* field, const QString& text) {
    click(window, field);
    // Keys go to the window's focus item, so typing must wait until this field has the focus.
    QTRY_VERIFY(field->hasActiveFocus());
    QTest::keySequence(&window, QKeySequence::SelectAll);
    // Each event carries its character as text with Key_unknown, so Cyrillic needs no matching key
    // code. The old content is selected, so the first character replaces it.
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, &window, Qt::Key_unknown, QString(character), Qt::NoModifier);
}
} // namespace

class TestProfileCompletionUi : public QObject {
    Q_OBJECT

    devservice::DevService m_service;
    ScriptedTokenProvider m_tokens;
    QQmlEngine m_engine;
    QQuickWindow m_window;
    // Declared after the service and the tokens it is built from, so it is destroyed before them.
    std::unique_ptr<SessionContext> m_session;
    QTemporaryDir m_files;

    // Registers a new address with the mailed code and gives the session's access token.
    QString registeredToken(const QString& email) {
        DevHttp http(m_service.baseUrl());
        // This answer gives a challenge id; the access token comes from the second request, which
        // sends that id back with the mailed code.
        const HttpAnswer accepted =
            http.post(QStringLiteral("/v1/auth/register"),
                      {{"operation", "register"}, {"identifier", email}, {"password", "Новый-Пароль-2026"}});
        const QString code = m_service.lastMailedCode(email).value_or(QString());
        const HttpAnswer verified =
            http.post(QStringLiteral("/v1/auth/verify"),
                      {{"operation", "verify"},
                       {"challengeId", accepted.text("challengeId")},
                       {"code", code},
                       {"device", QJsonObject{{"installId", QString(48, QLatin1Char('e'))},
                                              {"platform", "windows"},
                                              {"appVersion", "1.1.7"}}}});
        return verified.text("accessToken");
    }

private Q_SLOTS:
    void initTestCase() {
        // The service has to listen before the registration below, and the session needs its port
        // and a provider that already has the token.
        QVERIFY(m_service.listen(0) != 0);
        m_tokens.token = registeredToken(QStringLiteral("newcomer@velmarisa.example"));
        QVERIFY(!m_tokens.token.isEmpty());
        m_session = testSession(m_service.port(), m_tokens);
        m_engine.addImportPath(QStringLiteral(VELMARISA_QML_DIR));
        m_window.resize(1000, 900);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    void completeTheProfileAndEnter() {
        // Taken from the service's clock, so that the registration window is open by the service's
        // own time.
        const QDateTime now = m_service.clock().now();
        devservice::Tournament tournament;
        tournament.id = QStringLiteral("trn-newcomer");
        tournament.title = QStringLiteral("Турнир новичков");
        tournament.capacity = 20;
        // With now at 12:00:00, registration opened at 11:00:00 and closes at 12:28:20, and the
        // start is at 12:30:00, so the times leave entry open.
        tournament.startAt = now.addSecs(1800);
        tournament.registrationOpensAt = now.addSecs(-3600);
        tournament.registrationClosesAt = now.addSecs(1700);
        m_service.tournaments().add(tournament);

        Navigator navigator;
        const std::unique_ptr<QQuickItem> stack =
            openDetailPage(m_engine, m_window, navigator, m_session.get(), tournament.id);
        QVERIFY(stack);
        QQuickItem* detail = currentPage(stack.get());
        QQuickItem* action = nullptr;
        // A search by object name also finds hidden items, hence the checks for visible and
        // enabled.
        QTRY_VERIFY((action = findByName(detail, "detailAction")) && action->isVisible() &&
                    action->isEnabled());
        QCOMPARE(action->property("label").toString(), QStringLiteral("Заполнить профиль для участия"));

        click(m_window, action);
        QTRY_COMPARE(currentPage(stack.get())->objectName(), QStringLiteral("editProfilePage"));
        QQuickItem* page = currentPage(stack.get());
        QObject* editor = page->findChild<QObject*>("profileEditor");
        QVERIFY(editor);
        QVERIFY(!editor->property("birthDateLocked").toBool());
        QCOMPARE(editor->property("birthDateLabel").toString(), QStringLiteral("Не указана"));

        // Saving an incomplete form says what is missing and stays.
        QTRY_VERIFY(!stack->property("busy").toBool());
        click(m_window, findByName(page, "saveBottom"));
        // Compared at once, without polling: the notice has to be there when the click returns.
        QCOMPARE(findByName(page, "editProfileNotice")->property("text").toString(),
                 QStringLiteral("Укажите имя, фамилию, город и дату рождения."));

        typeInto(m_window, findByName(page, "firstNameField"), QStringLiteral("Мария"));
        typeInto(m_window, findByName(page, "lastNameField"), QStringLiteral("Смирнова"));
        typeInto(m_window, findByName(page, "cityField"), QStringLiteral("Самара"));
        QCOMPARE(editor->property("city").toString(), QStringLiteral("Самара"));

        // The birth date is typed into the picker.
        click(m_window, findByName(page, "birthDateField"));
        QObject* picker = nullptr;
        QTRY_VERIFY((picker = page->findChild<QObject*>("birthDatePicker")) &&
                    picker->property("opened").toBool());
        QQuickItem* typed = nullptr;
        QTRY_VERIFY((typed = page->findChild<QQuickItem*>("birthDateTyped")) && typed->isVisible());
        // Day before month: 05.03.1995 is 5 March, which the service gives back below as
        // 1995-03-05.
        typeInto(m_window, typed, QStringLiteral("05.03.1995"));
        QTest::keyClick(&m_window, Qt::Key_Return);
        QTRY_COMPARE(editor->property("birthDateLabel").toString(), QStringLiteral("05.03.1995"));

        // The photo: the source sheet, then the file dialog with a picture larger than an avatar.
        const QString photoPath = m_files.filePath(QStringLiteral("снимок.jpg"));
        QImage photo(900, 600, QImage::Format_RGB32);
        photo.fill(QColor(40, 160, 90));
        QVERIFY(photo.save(photoPath, "JPEG"));
        // A picker still closing could take the click meant for the avatar.
        QTRY_VERIFY(!picker->property("visible").toBool());
        click(m_window, findByName(page, "avatarButton"));
        QQuickItem* photoRow = nullptr;
        QTRY_VERIFY((photoRow = page->findChild<QQuickItem*>("photoSource_photo")) && photoRow->isVisible());
        click(m_window, photoRow);
        QObject* dialog = page->findChild<QObject*>("photoFileDialog");
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("visible").toBool());
        // Already true while the dialog is open, before a picture has been chosen; it is false
        // again once the photo is pending.
        QVERIFY(editor->property("processingPhoto").toBool());
        // The dialog on screen is the toolkit's own: its folder and file are chosen, then "Open".
        QObject* shown = nullptr;
        QTRY_VERIFY((shown = fileDialogOnScreen(m_window)) != nullptr);
        shown->setProperty("currentFolder", QUrl::fromLocalFile(m_files.path()));
        shown->setProperty("selectedFile", QUrl::fromLocalFile(photoPath));
        // Called by name because the class is private; invokeMethod returns false if there is no
        // such method, and the check fails.
        QVERIFY(QMetaObject::invokeMethod(shown, "accept"));
        QTRY_VERIFY(!editor->property("pendingPhotoSource").toString().isEmpty());
        QVERIFY(!editor->property("processingPhoto").toBool());

        click(m_window, findByName(page, "saveBottom"));
        // The same button stayed on the form when fields were missing, so the return to the detail
        // page shows that the form was accepted.
        QTRY_COMPARE(currentPage(stack.get())->objectName(), QStringLiteral("tournamentDetailPage"));

        // The service has the profile and the photo; the detail loaded again and lets the player in.
        DevHttp http(m_service.baseUrl());
        // Read straight from the service with the player's token, so the checks do not rest on
        // what the client holds.
        const HttpAnswer profile = http.get(QStringLiteral("/v1/player/profile"), m_tokens.token);
        QCOMPARE(profile.status, 200);
        const QJsonObject publicProfile = profile.json.value("publicProfile").toObject();
        QCOMPARE(publicProfile.value("displayName").toString(), QStringLiteral("Мария Смирнова"));
        QVERIFY(publicProfile.value("avatarKey").toString().startsWith("upload:"));
        QCOMPARE(profile.json.value("privateAccount").toObject().value("dateOfBirth").toString(),
                 QStringLiteral("1995-03-05"));

        // This is the item found at the start, as the same detail page lay under the form. Its
        // label changes once the page has loaded again, hence the polling.
        QTRY_COMPARE(action->property("label").toString(), QStringLiteral("Участвовать"));
        click(m_window, action);
        QTRY_COMPARE(currentPage(stack.get())->objectName(), QStringLiteral("tournamentLobbyPage"));
    }
};

VELMARISA_GUI_TEST_MAIN(TestProfileCompletionUi)
#include "test_profile_completion_ui.moc"
