// The tournaments section on screen: it shows the service's tournaments as cards, and typing in the search
// field narrows them at once.
#include "await_task.h"
#include "demo_accounts.h"
#include "dev_service.h"
#include "features/auth/auth_controller.h"
#include "features/tournaments/k4_favorite_tournaments_model.h"
#include "features/tournaments/k4_favorites.h"
#include "features/tournaments/tournament_api.h"
#include "gui_test_main.h"
#include "navigation/navigator.h"
#include "session/session_context.h"
#include "storage/memory_storage.h"
#include "test_config.h"
#include "velmarisa_modules.h"
#include "json/readers.h"

#include <QAccessible>
#include <QJsonArray>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace velmarisa;

// Runs three tournament pages as real QML in one shared window, with a local service behind them:
// the catalogue with its search, the filter sheet, and the favourites list. initTestCase runs
// before the tests, signs in a demo player and builds the session that the catalogue and
// favourites tests pass to their page; the filter test needs none. Each test compiles a small
// inline component, hangs its root item under the window's content item and owns it through a
// unique_ptr, so the page is gone before the next test starts. The helpers read cards through the
// list's own itemAtIndex, because delegates come and go with the layout.
class TestTournamentCatalogueUi : public QObject {
    Q_OBJECT

    devservice::DevService m_service;
    // Order matters from here down: members are destroyed in reverse, so the window and the engine
    // go first, then the session, then the controller it was built on.
    std::unique_ptr<AuthController> m_controller;
    std::unique_ptr<SessionContext> m_session;
    QQmlEngine m_engine;
    QQuickWindow m_window;

    // Titles of the rows that have a card at this moment. count is the number of rows, while
    // itemAtIndex gives null for a row whose delegate is not made, so the result can be shorter
    // than count: 5 rows with 3 cards give 3 titles. Callers compare both numbers to learn when
    // the view has caught up.
    static QStringList cardTitles(QQuickItem* list) {
        QStringList titles;
        const int count = list->property("count").toInt();
        for (int row = 0; row < count; ++row) {
            QQuickItem* card = nullptr;
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, card), Q_ARG(int, row));
            if (card)
                titles.append(card->property("title").toString());
        }
        return titles;
    }

    // Depth-first search through visual children: a child is tested before its own subtree, the
    // first match wins, and root itself is not tested. Gives null when no item has the name.
    static QQuickItem* findInTree(QQuickItem* root, const QString& name) {
        for (QQuickItem* child : root->childItems()) {
            if (child->objectName() == name)
                return child;
            if (QQuickItem* found = findInTree(child, name))
                return found;
        }
        return nullptr;
    }

    // The row's delegate, or null while the view has not made one, so callers wait for it before
    // they use it.
    static QQuickItem* cardAt(QQuickItem* list, int row) {
        QQuickItem* card = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, card), Q_ARG(int, row));
        return card;
    }

    // Sends the text to the window, which hands it to the item with active focus, so the field
    // must be focused first. Each letter travels as the event's text with Key_unknown, which lets
    // Cyrillic through without a key code for it. The letters are added to what the field already
    // holds.
    void typeText(const QString& text) {
        for (const QChar letter : text)
            QTest::sendKeyEvent(QTest::Click, &m_window, Qt::Key_unknown, QString(letter), Qt::NoModifier);
    }

private Q_SLOTS:
    void initTestCase() {
        // Has to come first: every localConfig call in this class takes the port that this call
        // opens.
        QVERIFY(m_service.listen(0) != 0);
        m_controller = std::make_unique<AuthController>(AuthApi(localConfig(m_service.port()), testHttp()),
                                                        SecureSessionStore(std::make_shared<MemoryStorage>()),
                                                        GoogleDesktopSettings{});
        // The login is awaited to its end, since the session below is built on a controller that
        // is already signed in.
        testing::awaitTask(m_controller->login(QString::fromLatin1(devservice::demo::kPlayerEmail),
                                               QString::fromLatin1(devservice::demo::kPassword)));
        QCOMPARE(m_controller->status(), AuthStatus::signedIn);
        m_session = std::make_unique<SessionContext>(localConfig(m_service.port()), testHttp(), *m_controller,
                                                     std::make_shared<MemoryStorage>());
        m_engine.addImportPath(QStringLiteral(VELMARISA_QML_DIR));
        // A list makes delegates only for rows in or near its visible area; the great height gives
        // more rows a card at once, without scrolling.
        m_window.resize(900, 3000);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    void searchNarrowsTheCards() {
        QQmlComponent component(&m_engine);
        component.setData(QByteArray("import QtQuick\n") + kVelmarisaImports +
                              "K4Tournaments {\n"
                              "  shown: true\n"
                              "  anchors.fill: parent\n}\n",
                          QUrl("qrc:/test/Catalogue.qml"));
        std::unique_ptr<QQuickItem> section(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{"session", QVariant::fromValue(m_session.get())}})));
        QVERIFY2(section, qPrintable(component.errorString()));
        // This sets the visual parent only; ownership stays with the unique_ptr, which removes the
        // page from the window when the test ends.
        section->setParentItem(m_window.contentItem());
        section->setSize(m_window.size());

        auto* list = section->findChild<QQuickItem*>("catalogueList");
        QVERIFY(list);
        QTRY_VERIFY(list->isVisible());
        QTRY_VERIFY(list->property("count").toInt() > 2);
        const int all = list->property("count").toInt();
        // Rows arrive one by one; their cards are made on the view's next layout.
        QTRY_VERIFY(cardTitles(list).size() > 1);
        // The title at index 1 belongs to row 1 as long as row 0 has its card too, because
        // cardTitles leaves out rows without one. The accessible name is compared with it below.
        const QString wanted = cardTitles(list).at(1);

        // A card is one button to a screen reader: besides the title it tells what the card shows.
        QQuickItem* card = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, card), Q_ARG(int, 1));
        QVERIFY(card);
        QAccessibleInterface* cardAccessible = QAccessible::queryAccessibleInterface(card);
        QVERIFY(cardAccessible);
        QCOMPARE(cardAccessible->text(QAccessible::Name), wanted);
        const QString description = cardAccessible->text(QAccessible::Description);
        // Every string contains the empty one, so without the isEmpty check a missing property
        // would pass as described.
        for (const char* shown : {"start", "statusLine", "mode", "league", "seats"}) {
            const QString text = card->property(shown).toString();
            QVERIFY2(!text.isEmpty() && description.contains(text), shown);
        }

        auto* search = section->findChild<QQuickItem*>("searchField");
        QVERIFY(search);
        // Assistive technologies hear what the field is for.
        QAccessibleInterface* searchAccessible = QAccessible::queryAccessibleInterface(search);
        QVERIFY(searchAccessible);
        QCOMPARE(searchAccessible->text(QAccessible::Name), QStringLiteral("Найти турнир"));
        search->forceActiveFocus();
        // The first 12 characters are enough to match the wanted card, and each title left after
        // the search must contain them. A shorter title is typed whole.
        typeText(wanted.left(12));
        QCOMPARE(search->property("text").toString(), wanted.left(12));
        // Checked without waiting: the filter has to act while the key events are handled, so a
        // delayed search would fail here.
        QVERIFY(list->property("count").toInt() < all);
        QTRY_COMPARE(cardTitles(list).size(), list->property("count").toInt());
        // Right after the search a card can still show the row it held before: the matching card is awaited.
        QTRY_VERIFY2(cardTitles(list).contains(wanted),
                     qPrintable(wanted + QStringLiteral(" not in: ") + cardTitles(list).join(u'|')));
        const QStringList found = cardTitles(list);
        for (const QString& title : found)
            QVERIFY2(title.contains(wanted.left(12), Qt::CaseInsensitive), qPrintable(title));
        QVERIFY(section->findChild<QQuickItem*>("resetSearchAndFilters")->isVisible());

        // Goes on from the text already typed: with 12 letters in the field it now holds 16,
        // ending in "жжжж", which no title is expected to contain.
        typeText(QStringLiteral("жжжж"));
        QTRY_VERIFY(!list->isVisible());
        auto* state = section->findChild<QQuickItem*>("catalogueState");
        QVERIFY(state->isVisible());
        QCOMPARE(state->property("title").toString(), QStringLiteral("Турниры не найдены"));
        QCOMPARE(state->property("message").toString(), QStringLiteral("Измените поиск или фильтры."));
    }

    // The chips show the sheet's choice: after a click, a reset and a reopening move the highlight with the
    // sheet, and the chip clicked before chooses again.
    void filterChipsFollowTheSheet() {
        QQmlComponent component(&m_engine);
        component.setData(QByteArray("import QtQuick\n") + kVelmarisaImports +
                              "Item {\n  anchors.fill: parent\n"
                              "  property alias sheet: filters\n  K4FilterSheet { id: filters }\n}\n",
                          QUrl("qrc:/test/Filters.qml"));
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
        QVERIFY2(root, qPrintable(component.errorString()));
        root->setParentItem(m_window.contentItem());
        auto* sheet = root->property("sheet").value<QObject*>();
        QVERIFY(sheet);
        // The starting choice has period "all", so chip-week is not highlighted until it is
        // clicked. The month case below reuses this map with one key changed.
        const QVariantMap filters{{"period", "all"},        {"league", "all"},   {"format", "all"},
                                  {"availableOnly", false}, {"minQuestions", 0}, {"maxQuestions", 80}};
        // QML functions take their arguments as QVariant; with other argument types invokeMethod
        // would not find show and would return false.
        QVERIFY(QMetaObject::invokeMethod(sheet, "show", Q_ARG(QVariant, QVariantList()),
                                          Q_ARG(QVariant, filters)));
        // Repeated chips are not QObject children: search the visual tree, popups included.
        QQuickItem* top = m_window.contentItem();
        while (top->parentItem())
            top = top->parentItem();
        const auto chip = [&](const char* name) { return findInTree(top, QString::fromLatin1(name)); };
        QTRY_VERIFY(chip("chip-week"));
        // Looks the chip up afresh on each call, so no pointer outlives a rebuilt chip. It uses
        // the result unchecked, which is why the wait for chip-week comes before it.
        const auto current = [&](const char* name) { return chip(name)->property("current").toBool(); };

        // Invoking the signal emits it directly, so the chip's position and any opening animation
        // do not matter.
        QVERIFY(QMetaObject::invokeMethod(chip("chip-week"), "clicked"));
        QCOMPARE(sheet->property("period").toString(), QStringLiteral("week"));
        QVERIFY(current("chip-week"));

        QVERIFY(QMetaObject::invokeMethod(sheet, "reset"));
        QVERIFY(current("chip-all"));
        QVERIFY(!current("chip-week"));
        QVERIFY(QMetaObject::invokeMethod(chip("chip-week"), "clicked"));
        QCOMPARE(sheet->property("period").toString(), QStringLiteral("week"));

        // A copy, so filters keeps "all"; insert replaces the value of the existing key.
        QVariantMap month = filters;
        month.insert("period", "month");
        QVERIFY(QMetaObject::invokeMethod(sheet, "show", Q_ARG(QVariant, QVariantList()),
                                          Q_ARG(QVariant, month)));
        QVERIFY(current("chip-month"));
        QVERIFY(!current("chip-week"));
    }

    // A reload of the favourites changes only the cards that changed: the others keep their delegates, so
    // the card that has the keyboard focus keeps it while another is renamed or un-marked.
    void favouritesReloadKeepsTheOtherCards() {
        TournamentApi api(localConfig(m_service.port()), testHttp());
        const QString token = testing::awaitTask(m_session->tokens().validAccessToken());
        const QJsonArray listed = testing::awaitTask(api.catalog(token)).value("tournaments").toArray();
        // Three tournaments are needed: one to un-mark, one to rename and one to hold the focus.
        QVERIFY(listed.size() >= 3);
        QStringList ids;
        for (int row = 0; row < 3; ++row)
            ids.append(json::textForm(listed.at(row).toObject().value("tournamentId")));
        // The un-marking further down goes through this object and must reach the screen with no
        // call to reload.
        const std::shared_ptr<K4Favorites> favorites = K4Favorites::shared(m_session->storage());
        testing::awaitTask(favorites->reloadNow());
        // toggleNow flips the mark and returns the new state. Toggling a tournament that is
        // already a favourite would remove it, so only the missing ones are toggled.
        for (const QString& id : std::as_const(ids)) {
            if (!favorites->contains(id))
                QVERIFY(testing::awaitTask(favorites->toggleNow(id)));
        }

        // Declared before the screen that receives its address, so it is destroyed after it.
        Navigator navigator;
        QQmlComponent component(&m_engine);
        component.setData(QByteArray("import QtQuick\n") + kVelmarisaImports +
                              "K4FavoriteTournamentsScreen { anchors.fill: parent }\n",
                          QUrl("qrc:/test/Favourites.qml"));
        std::unique_ptr<QQuickItem> screen(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{"session", QVariant::fromValue(m_session.get())},
                                                   {"navigator", QVariant::fromValue(&navigator)}})));
        QVERIFY2(screen, qPrintable(component.errorString()));
        screen->setParentItem(m_window.contentItem());
        screen->setSize(m_window.size());
        auto* model = screen->findChild<K4FavoriteTournamentsModel*>();
        auto* list = screen->findChild<QQuickItem*>("favoritesList");
        QVERIFY(model && list);
        QTRY_COMPARE(list->property("count").toInt(), 3);
        QTRY_VERIFY(cardAt(list, 2));
        // QPointer turns null when its item is destroyed. A delegate that was rebuilt instead of
        // kept therefore shows up as a failed comparison, not as a dangling pointer.
        const QPointer<QQuickItem> second = cardAt(list, 1);
        const QPointer<QQuickItem> third = cardAt(list, 2);
        QCOMPARE(third->property("tournamentId").toString(), ids.at(2));
        third->forceActiveFocus();
        QVERIFY(third->hasActiveFocus());

        // Another card renamed: its delegate shows the new title, the focused one is untouched.
        const QString title = m_service.tournaments().byId(ids.at(1))->title;
        // The title is changed in the service's own record, so the client can learn of it only
        // through the reload.
        m_service.tournaments().byId(ids.at(1))->title = QStringLiteral("Переименованный турнир");
        model->reload();
        QTRY_COMPARE(second ? second->property("title").toString() : QString(),
                     QStringLiteral("Переименованный турнир"));
        // The same address in the same row proves that the delegate was updated in place.
        QCOMPARE(cardAt(list, 1), second.data());
        QCOMPARE(cardAt(list, 2), third.data());
        QVERIFY(third->hasActiveFocus());
        // The service outlives this test, so its record gets the old title back.
        m_service.tournaments().byId(ids.at(1))->title = title;

        // The first one un-marked: it goes, the others move up with their delegates and the focus.
        QVERIFY(!testing::awaitTask(favorites->toggleNow(ids.at(0))));
        QTRY_COMPARE(list->property("count").toInt(), 2);
        // The removed card goes on the view's next layout.
        QTRY_COMPARE(cardAt(list, 0), second.data());
        QVERIFY(second && third);
        QCOMPARE(cardAt(list, 1), third.data());
        QCOMPARE(third->property("tournamentId").toString(), ids.at(2));
        QVERIFY(third->hasActiveFocus());

        // mid(1) leaves out the first id, which is already un-marked; another toggle would mark it
        // again. With the last two gone the list is empty and the screen shows its state item
        // instead.
        for (const QString& id : ids.mid(1))
            QVERIFY(!testing::awaitTask(favorites->toggleNow(id)));
        QTRY_COMPARE(list->property("count").toInt(), 0);
        QVERIFY(screen->findChild<QQuickItem*>("favoritesState")->isVisible());
    }
};

VELMARISA_GUI_TEST_MAIN(TestTournamentCatalogueUi)
#include "test_tournament_catalogue_ui.moc"
