// The tournaments section on screen: it shows the service's tournaments as cards, and typing in the search
// field narrows them at once.
#include "await_task.h"
#include "velmarisa_modules.h"
#include "demo_accounts.h"
#include "dev_service.h"
#include "features/auth/auth_controller.h"
#include "session/session_context.h"
#include "storage/memory_storage.h"
#include "test_config.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace velmarisa;

class TestTournamentCatalogueUi : public QObject {
    Q_OBJECT

    devservice::DevService m_service;
    std::unique_ptr<AuthController> m_controller;
    std::unique_ptr<SessionContext> m_session;
    QQmlEngine m_engine;
    QQuickWindow m_window;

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

    static QQuickItem* findInTree(QQuickItem* root, const QString& name) {
        for (QQuickItem* child : root->childItems()) {
            if (child->objectName() == name)
                return child;
            if (QQuickItem* found = findInTree(child, name))
                return found;
        }
        return nullptr;
    }

    void typeText(const QString& text) {
        for (const QChar letter : text)
            QTest::sendKeyEvent(QTest::Click, &m_window, Qt::Key_unknown, QString(letter), Qt::NoModifier);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_service.listen(0) != 0);
        m_controller = std::make_unique<AuthController>(AuthApi(localConfig(m_service.port()), testHttp()),
                                                        SecureSessionStore(std::make_shared<MemoryStorage>()),
                                                        GoogleDesktopSettings{});
        testing::awaitTask(m_controller->login(QString::fromLatin1(devservice::demo::kPlayerEmail),
                                               QString::fromLatin1(devservice::demo::kPassword)));
        QCOMPARE(m_controller->status(), AuthStatus::signedIn);
        m_session = std::make_unique<SessionContext>(localConfig(m_service.port()), testHttp(), *m_controller,
                                                     std::make_shared<MemoryStorage>());
        m_engine.addImportPath(QStringLiteral(VELMARISA_QML_DIR));
        m_window.resize(900, 3000);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    void searchNarrowsTheCards() {
        QQmlComponent component(&m_engine);
        component.setData(QByteArray("import QtQuick\n") + kVelmarisaImports + "K4Tournaments {\n"
                          "  shown: true\n"
                          "  anchors.fill: parent\n}\n",
                          QUrl("qrc:/test/Catalogue.qml"));
        std::unique_ptr<QQuickItem> section(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{"session", QVariant::fromValue(m_session.get())}})));
        QVERIFY2(section, qPrintable(component.errorString()));
        section->setParentItem(m_window.contentItem());
        section->setSize(m_window.size());

        auto* list = section->findChild<QQuickItem*>("catalogueList");
        QVERIFY(list);
        QTRY_VERIFY(list->isVisible());
        QTRY_VERIFY(list->property("count").toInt() > 2);
        const int all = list->property("count").toInt();
        // Rows arrive one by one; their cards are made on the view's next layout.
        QTRY_VERIFY(cardTitles(list).size() > 1);
        const QString wanted = cardTitles(list).at(1);

        // A card is one button to a screen reader: besides the title it tells what the card shows.
        QQuickItem* card = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, card), Q_ARG(int, 1));
        QVERIFY(card);
        QAccessibleInterface* cardAccessible = QAccessible::queryAccessibleInterface(card);
        QVERIFY(cardAccessible);
        QCOMPARE(cardAccessible->text(QAccessible::Name), wanted);
        const QString description = cardAccessible->text(QAccessible::Description);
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
        typeText(wanted.left(12));
        QCOMPARE(search->property("text").toString(), wanted.left(12));
        QVERIFY(list->property("count").toInt() < all);
        QTRY_COMPARE(cardTitles(list).size(), list->property("count").toInt());
        const QStringList found = cardTitles(list);
        QVERIFY(found.contains(wanted));
        for (const QString& title : found)
            QVERIFY2(title.contains(wanted.left(12), Qt::CaseInsensitive), qPrintable(title));
        QVERIFY(section->findChild<QQuickItem*>("resetSearchAndFilters")->isVisible());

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
        component.setData(QByteArray("import QtQuick\n") + kVelmarisaImports + "Item {\n  anchors.fill: parent\n"
                          "  property alias sheet: filters\n  K4FilterSheet { id: filters }\n}\n",
                          QUrl("qrc:/test/Filters.qml"));
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
        QVERIFY2(root, qPrintable(component.errorString()));
        root->setParentItem(m_window.contentItem());
        auto* sheet = root->property("sheet").value<QObject*>();
        QVERIFY(sheet);
        const QVariantMap filters{{"period", "all"},        {"league", "all"},   {"format", "all"},
                                  {"availableOnly", false}, {"minQuestions", 0}, {"maxQuestions", 80}};
        QVERIFY(QMetaObject::invokeMethod(sheet, "show", Q_ARG(QVariant, QVariantList()),
                                          Q_ARG(QVariant, filters)));
        // Repeated chips are not QObject children: search the visual tree, popups included.
        QQuickItem* top = m_window.contentItem();
        while (top->parentItem())
            top = top->parentItem();
        const auto chip = [&](const char* name) { return findInTree(top, QString::fromLatin1(name)); };
        QTRY_VERIFY(chip("chip-week"));
        const auto current = [&](const char* name) { return chip(name)->property("current").toBool(); };

        QVERIFY(QMetaObject::invokeMethod(chip("chip-week"), "clicked"));
        QCOMPARE(sheet->property("period").toString(), QStringLiteral("week"));
        QVERIFY(current("chip-week"));

        QVERIFY(QMetaObject::invokeMethod(sheet, "reset"));
        QVERIFY(current("chip-all"));
        QVERIFY(!current("chip-week"));
        QVERIFY(QMetaObject::invokeMethod(chip("chip-week"), "clicked"));
        QCOMPARE(sheet->property("period").toString(), QStringLiteral("week"));

        QVariantMap month = filters;
        month.insert("period", "month");
        QVERIFY(QMetaObject::invokeMethod(sheet, "show", Q_ARG(QVariant, QVariantList()),
                                          Q_ARG(QVariant, month)));
        QVERIFY(current("chip-month"));
        QVERIFY(!current("chip-week"));
    }
};

QTEST_MAIN(TestTournamentCatalogueUi)
#include "test_tournament_catalogue_ui.moc"
