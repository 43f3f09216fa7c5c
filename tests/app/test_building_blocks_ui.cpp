// The building blocks and the shell as a person would see them, on the offscreen platform.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTextLayout>
#include <QtTest>

#include "gui_test_main.h"
#include "qml_snippet.h"
#include "scripted_token_provider.h"
#include "test_session.h"

#include "app_fonts.h"
#include "navigation/navigator.h"

using namespace velmarisa;

// The engine, window, navigator and signed-out session are shared by all the tests. Each test
// creates its own items in the window and deletes them at its end, so leftovers don't sit under
// the next test's clicks. Most checks follow a property change directly, without polling, and so
// also require the QML to react within the same call.
class TestBuildingBlocksUi : public QObject {
    Q_OBJECT

    QQmlEngine m_engine;
    QQuickWindow m_window;
    // A signed-out session: every request of the shell fails before it reaches a service.
    ScriptedTokenProvider m_tokens;
    // Built in initTestCase() from m_tokens, which is declared earlier and so outlives it.
    std::unique_ptr<SessionContext> m_session;
    Navigator m_navigator;

    // Creates the QML snippet inside the window's content item.
    QQuickItem* create(const QByteArray& body) { return createSnippet(m_engine, m_window, body); }
    // For snippets whose root needs the session and navigator. Both are passed as plain pointers
    // to members of this class, so they outlive the items a test creates.
    QQuickItem* createShellItem(const QByteArray& body) {
        return createSnippet(m_engine, m_window, body,
                             {{"session", QVariant::fromValue(m_session.get())},
                              {"navigator", QVariant::fromValue(&m_navigator)}});
    }

    // The first item of that name in the visual tree (Repeater delegates are not QObject children).
    static QQuickItem* find(QQuickItem* root, const QString& name) {
        // Depth first, hidden items included, so the tests can find an item and then check that it
        // isn't visible.
        for (QQuickItem* child : root->childItems()) {
            if (child->objectName() == name)
                return child;
            if (QQuickItem* found = find(child, name))
                return found;
        }
        return nullptr;
    }

    // How many glyphs the icon's font draws for its name: one when the font has that ligature.
    static int glyphsOf(QQuickItem* icon) {
        // Lays the icon's name out as ordinary text in the icon's font. With a ligature, "home"
        // becomes one glyph; without one it would be four, a glyph per letter.
        QTextLayout layout(icon->property("name").toString(), icon->property("font").value<QFont>());
        layout.beginLayout();
        // Glyph runs are taken from laid-out lines, so the text needs a line before they can be
        // read.
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        // More than one run means the text was split, for example between two fonts, and no run
        // means nothing was drawn. Both give -1, which never equals the expected 1.
        return runs.size() == 1 ? int(runs.first().glyphIndexes().size()) : -1;
    }

    // The shell past its active-game check, on the home section. Signed out, the check fails; leaving a game
    // is the one way to the sections that asks nothing of the service.
    std::unique_ptr<QQuickItem> createShell(const QByteArray& body) {
        // Returns null if the snippet doesn't load, if the gate is missing or if it has no
        // leaveGame method, so a single QVERIFY in the caller covers them all.
        std::unique_ptr<QQuickItem> shell(createShellItem(body));
        if (!shell)
            return shell;
        QObject* gate = shell->findChild<QObject*>(QStringLiteral("activeGameGate"));
        if (!gate || !QMetaObject::invokeMethod(gate, "leaveGame"))
            return nullptr;
        // Set explicitly, so that each test starts from the same section.
        shell->setProperty("section", 0);
        return shell;
    }

    // A page loader over two sources, of one file unless told otherwise.
    static constexpr char kPageLoader[] = R"(
Item {
    id: root
    property string text: "Первая"
    property int which: 0
    property bool on: true
    property url secondFile: "qrc:/Velmarisa/Design/K4StatePage.qml"
    K4PageLoader {
        objectName: "loader"
        active: root.on
        page: root.which === 0 ? first : second
    }
    K4PageSource {
        id: first
        url: "qrc:/Velmarisa/Design/K4StatePage.qml"
        properties: ({ title: root.text })
    }
    K4PageSource {
        id: second
        url: root.secondFile
        properties: ({ title: "Вторая" })
    }
})";
    // A resource path with no file behind it. The tests match warnings by its file name.
    static constexpr char kMissingFile[] = "qrc:/test/Missing.qml";

    // The title of the page the loader shows; empty when it shows none.
    static QString titleShownBy(QQuickItem* root) {
        // The loader's item is null while it shows no page, which gives the empty title. The root
        // must contain an item named "loader".
        QObject* page = find(root, QStringLiteral("loader"))->property("item").value<QObject*>();
        return page ? page->property("title").toString() : QString();
    }

private Q_SLOTS:
    void initTestCase() {
        // Done before any item is created: the glyph check needs the icon font to be registered.
        loadApplicationFonts();
        // Asking for a token throws this, so requests fail before the network and the port number
        // given to the session below doesn't matter.
        m_tokens.failure = std::make_exception_ptr(std::runtime_error("signed out"));
        m_session = testSession(1, m_tokens);
        m_engine.addImportPath(QStringLiteral(VELMARISA_QML_DIR));
        // Larger than the 1200 by 800 shells the tests create, so that their clicks land inside
        // the window.
        m_window.resize(1366, 820);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    // Every control is customised on top of the Basic style, on every platform.
    void controlsUseTheBasicStyle() {
        // The control is created first because it is the import of QtQuick.Controls that brings a
        // style into use.
        std::unique_ptr<QQuickItem> field(create("import QtQuick.Controls\nTextField { }"));
        QVERIFY(field);
        QCOMPARE(QQuickStyle::name(), QStringLiteral("Basic"));
    }

    void cardBorderFollowsItsAccent() {
        std::unique_ptr<QQuickItem> lineCard(create("K4Card { }"));
        std::unique_ptr<QQuickItem> accentCard(create("K4Card { accent: ArenaTheme.accent }"));
        QVERIFY(lineCard && accentCard);
        // The border is a grouped property: an object of its own, from which the colour is then
        // read.
        const QColor lineBorder =
            lineCard->property("border").value<QObject*>()->property("color").value<QColor>();
        const QColor accentBorder =
            accentCard->property("border").value<QObject*>()->property("color").value<QColor>();
        QCOMPARE(lineBorder.alphaF(), 1.0);
        // name() leaves the alpha out, so the colour and its opacity are checked separately.
        QCOMPARE(accentBorder.name(), QStringLiteral("#9bf5d0"));
        // Colour channels are stored as integers, so 0.25 doesn't come back exactly: in 8 bits it
        // is 64/255, about 0.251. Hence the tolerance.
        QVERIFY(qAbs(accentBorder.alphaF() - 0.25) < 0.01);
    }

    void actionWithoutHandlerIgnoresTaps() {
        std::unique_ptr<QQuickItem> action(
            create("K4Action { property int taps: 0; width: 300; label: \"Участвовать\"; enabled: false; "
                   "onClicked: taps++ }"));
        QVERIFY(action);
        // The same point, in the middle of the 300 wide button, is clicked both times, so only the
        // enabled flag differs between the two.
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, action->mapToScene(QPointF(150, 25)).toPoint());
        QCOMPARE(action->property("taps").toInt(), 0);
        action->setProperty("enabled", true);
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, action->mapToScene(QPointF(150, 25)).toPoint());
        // Exactly one: the tap made while the button was disabled isn't delivered later.
        QCOMPARE(action->property("taps").toInt(), 1);
    }

    // 959 and 960 sit on either side of the breakpoint, and 1366 shows that the content doesn't
    // grow again with more room.
    void desktopContentNarrowsFrom960_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("contentWidth");
        QTest::newRow("959 edge to edge") << 959 << 959;
        QTest::newRow("960 narrowed") << 960 << 600;
        QTest::newRow("1366 narrowed") << 1366 << 600;
    }
    void desktopContentNarrowsFrom960() {
        QFETCH(int, width);
        QFETCH(int, contentWidth);
        std::unique_ptr<QQuickItem> box(create("K4DesktopContent { contentWidth: 600; height: 400; "
                                               "Item { objectName: \"child\"; anchors.fill: parent } }"));
        QVERIFY(box);
        box->setWidth(width);
        // The child fills its parent, so its width is the width the content area hands out. It is
        // looked up by name at any depth, as the component may place it inside an inner item.
        QCOMPARE(qRound(find(box.get(), "child")->width()), contentWidth);
    }

    // Each row gives the properties at creation, the one property to change with its new value,
    // and the titles expected before and after.
    void pageLoaderShowsTheChosenSource_data() {
        QTest::addColumn<QVariantMap>("start");
        QTest::addColumn<QByteArray>("change");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("another source of the same file")
            << QVariantMap() << QByteArray("which") << QVariant(1) << "Первая"
            << "Вторая";
        QTest::newRow("back to the first source")
            << QVariantMap{{"which", 1}} << QByteArray("which") << QVariant(0) << "Вторая"
            << "Первая";
        QTest::newRow("the chosen source's properties change")
            << QVariantMap() << QByteArray("text") << QVariant("Третья") << "Первая"
            << "Третья";
        // An inactive loader has no page, which titleShownBy() reports as an empty title.
        QTest::newRow("nothing made until active")
            << QVariantMap{{"on", false}} << QByteArray("on") << QVariant(true) << QString() << "Первая";
    }
    void pageLoaderShowsTheChosenSource() {
        QFETCH(QVariantMap, start);
        QFETCH(QByteArray, change);
        QFETCH(QVariant, value);
        QFETCH(QString, before);
        QFETCH(QString, after);
        std::unique_ptr<QQuickItem> root(createSnippet(m_engine, m_window, kPageLoader, start));
        QVERIFY(root);
        QCOMPARE(titleShownBy(root.get()), before);
        // The new title is read straight after this, without returning to the event loop, so the
        // loader has to switch pages, or pass the new properties on, inside this call.
        root->setProperty(change, value);
        QCOMPARE(titleShownBy(root.get()), after);
    }

    // A source given in place, in a view made with properties given from outside, is complete before the
    // loader makes the page: the page is made once, with the properties the view was given.
    void pageLoaderMakesThePageOnceWithItsSourcesProperties() {
        std::unique_ptr<QQuickItem> root(create(R"(
Item {
    id: root
    property var titles: []
    component View: Item {
        id: view
        property string text
        K4PageLoader {
            objectName: "loader"
            page: K4PageSource {
                url: "qrc:/Velmarisa/Design/K4StatePage.qml"
                properties: ({ title: view.text })
            }
            onLoaded: root.titles.push(item.title)
        }
    }
    View { text: "Первая" }
})"));
        QVERIFY(root);
        // Every load adds a title to the list. A page made too early would leave an empty title in
        // it, and a page made twice would leave a second entry.
        QCOMPARE(root->property("titles").toStringList(), QStringList{QStringLiteral("Первая")});
    }

    // A source's file is read only when it is chosen: a file that is not there goes unnoticed until then.
    void pageLoaderReadsNoFileUntilChosen() {
        // Makes any warning that names the missing file fail the test. It must be set before the
        // snippet is created, since that is when an early read would happen.
        QTest::failOnWarning(QRegularExpression("Missing\\.qml"));
        std::unique_ptr<QQuickItem> root(createSnippet(m_engine, m_window, kPageLoader,
                                                       {{"secondFile", QString::fromLatin1(kMissingFile)}}));
        QVERIFY(root);
        QCOMPARE(titleShownBy(root.get()), QStringLiteral("Первая"));
    }
    void pageLoaderReportsAMissingFileWhenChosen() {
        std::unique_ptr<QQuickItem> root(createSnippet(m_engine, m_window, kPageLoader,
                                                       {{"secondFile", QString::fromLatin1(kMissingFile)}}));
        QVERIFY(root);
        // Works both ways: it keeps the expected warning out of the log, and it fails the test if
        // the warning never comes. It has to be registered before the source is chosen.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Missing\\.qml"));
        root->setProperty("which", 1);
        // The failed load leaves the loader without a page, so the first page isn't kept on
        // display either.
        QCOMPARE(titleShownBy(root.get()), QString());
    }

    void failedGameCheckHidesTheSections() {
        // Uses createShellItem() rather than createShell(), which would leave the game and so get
        // past the very check this test is about.
        std::unique_ptr<QQuickItem> shell(createShellItem("ProductV4App { width: 1200; height: 800 }"));
        QVERIFY(shell);
        QQuickItem* check = find(shell.get(), "activeGameCheck");
        QVERIFY(check);
        // Polled, because the failure may reach the page only after the event loop has run.
        QTRY_COMPARE(find(check, "stateTitle")->property("text").toString(),
                     QStringLiteral("Не удалось проверить активную игру"));
        QVERIFY(check->isVisible());
        QVERIFY(find(check, "stateAction")->isVisible());
        // The sections and both navigations exist but stay hidden, so the retry page is the only
        // way on.
        QVERIFY(!find(shell.get(), "sections")->isVisible());
        QVERIFY(!find(shell.get(), "navigationColumn")->isVisible());
        QVERIFY(!find(shell.get(), "bottomBar")->isVisible());
    }

    void shellSwitchesNavigationAcross960AndKeepsTheSection() {
        std::unique_ptr<QQuickItem> shell = createShell("ProductV4App { width: 1200; height: 800 }");
        QVERIFY(shell);
        // Both navigations exist at any width and only their visibility changes, so these pointers
        // stay usable across the resizes below.
        QQuickItem* column = find(shell.get(), "navigationColumn");
        QQuickItem* bar = find(shell.get(), "bottomBar");
        QVERIFY(column && bar);
        QVERIFY(column->isVisible());
        QVERIFY(!bar->isVisible());

        QQuickItem* rating = find(shell.get(), "navigationItem3");
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, rating->mapToScene(QPointF(40, 20)).toPoint());
        QCOMPARE(shell->property("section").toInt(), 3);

        // One pixel under the breakpoint: the bar takes over from the column, and the section
        // chosen in the column stays selected.
        shell->setWidth(959);
        QVERIFY(!column->isVisible());
        QVERIFY(bar->isVisible());
        QCOMPARE(shell->property("section").toInt(), 3);
        QVERIFY(find(shell.get(), "section3")->isVisible());

        // Now the other way round: a section chosen in the bar must still be selected when the
        // column returns at exactly 960.
        QQuickItem* profile = find(shell.get(), "barItem4");
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, profile->mapToScene(QPointF(20, 20)).toPoint());
        shell->setWidth(960);
        QVERIFY(column->isVisible());
        QCOMPARE(shell->property("section").toInt(), 4);
    }

    // Both navigations draw each section with its outlined glyph, and the selected one with its filled glyph;
    // the font has every one of them.
    void navigationIconsAreFilledWhenSelected_data() {
        // Each row has a section's index with the names of its two icons, which are also the
        // ligature texts that glyphsOf() lays out.
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("outlined");
        QTest::addColumn<QString>("filled");
        QTest::newRow("home") << 0 << "roofing"
                              << "home";
        QTest::newRow("tournaments") << 1 << "star_border"
                                     << "emoji_events";
        QTest::newRow("awards") << 2 << "workspace_premium"
                                << "military_tech";
        QTest::newRow("rating") << 3 << "insert_chart_outlined"
                                << "leaderboard";
        QTest::newRow("profile") << 4 << "person_outline"
                                 << "person";
    }

    void navigationIconsAreFilledWhenSelected() {
        QFETCH(int, section);
        QFETCH(QString, outlined);
        QFETCH(QString, filled);
        std::unique_ptr<QQuickItem> shell = createShell("ProductV4App { width: 1200; height: 800 }");
        QVERIFY(shell);
        // Any section but the tested one. The remainder wraps the last one round: for section 4 it
        // is 5 % 5 = 0.
        const int other = (section + 1) % 5;
        // At a width of 1200 the bar is hidden, but its items still follow the section, so both
        // navigations are checked in one shell.
        for (const char* prefix : {"navigationItem", "barItem"}) {
            QQuickItem* item = find(shell.get(), QString::fromLatin1(prefix) + QString::number(section));
            QVERIFY(item);
            QQuickItem* icon = find(item, QStringLiteral("icon"));
            QVERIFY(icon);
            // Moving away first matters for the home row, since createShell() leaves home
            // selected.
            shell->setProperty("section", other);
            QCOMPARE(icon->property("name").toString(), outlined);
            QCOMPARE(glyphsOf(icon), 1);
            shell->setProperty("section", section);
            QCOMPARE(icon->property("name").toString(), filled);
            QCOMPARE(glyphsOf(icon), 1);
        }
    }

    void hiddenSectionsKeepTheirScrollPosition() {
        std::unique_ptr<QQuickItem> shell = createShell("ProductV4App { width: 1200; height: 600 }");
        QVERIFY(shell);
        QQuickItem* home = find(shell.get(), "section0");
        QQuickItem* scroll = find(home, "homeContent");
        // Set directly instead of by dragging. The same item is read again after the switch, so
        // the section has to be hidden and kept, not destroyed and made anew.
        scroll->setProperty("contentY", 200);
        shell->setProperty("section", 1);
        QVERIFY(!home->isVisible());
        shell->setProperty("section", 0);
        // A section rebuilt or reset on return would be back at the top, with 0 here.
        QCOMPARE(scroll->property("contentY").toReal(), 200.0);
    }
};

VELMARISA_GUI_TEST_MAIN(TestBuildingBlocksUi)
#include "test_building_blocks_ui.moc"
