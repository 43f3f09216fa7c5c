// Every screen as assistive technology sees it: the screenshot scenes are built one by one, and their
// accessibility tree is walked from the window down, the way a screen reader reads it.
#include "gui_test_main.h"
#include "scene.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace velmarisa;
using namespace velmarisa::screenshots;

namespace {

// Once assistive technology is active, Qt 6.4 keeps the accessible name of a password field empty: a name set
// on it, in QML or from C++, does not hold.
const QString kUnnamedPassword = QStringLiteral("no name: password field");

// Checks the faults, those of password fields apart (expected to fail while Qt keeps their names empty).
#define VERIFY_NO_FAULTS(faults)                                                                             \
    do {                                                                                                     \
        const QStringList passwords = (faults).filter(kUnnamedPassword);                                     \
        QStringList others = (faults);                                                                       \
        others.removeIf([](const QString& fault) { return fault.startsWith(kUnnamedPassword); });            \
        QVERIFY2(others.isEmpty(), qPrintable(QLatin1Char('\n') + others.join(QLatin1Char('\n'))));          \
        if (!passwords.isEmpty()) {                                                                          \
            QEXPECT_FAIL("", "Qt 6.4 keeps a password field's accessible name empty", Continue);             \
            QVERIFY2(passwords.isEmpty(), qPrintable(passwords.join(QLatin1Char('\n'))));                    \
        }                                                                                                    \
    } while (false)

struct Node {
    QAccessible::Role role;
    QString name;
    QString description;
    QString value;
    QObject* object;
};

// Everything the tree offers below this interface, hidden nodes left out (with what they hold).
void collect(QAccessibleInterface* node, QList<Node>& nodes, int depth = 0) {
    if (!node || !node->isValid() || depth > 200 || node->state().invisible)
        return;
    nodes.append({node->role(), node->text(QAccessible::Name).simplified(),
                  node->text(QAccessible::Description).simplified(),
                  node->text(QAccessible::Value).simplified(), node->object()});
    for (int i = 0; i < node->childCount(); ++i)
        collect(node->child(i), nodes, depth + 1);
}

bool isInteractive(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::MenuItem:
        return true;
    default:
        return false;
    }
}

// Where an item sits, for a failure message: its QML types (and object names) from the item up.
QString placeOf(QObject* object) {
    QStringList chain;
    for (auto* item = qobject_cast<QQuickItem*>(object); item && chain.size() < 6;
         item = item->parentItem()) {
        QString type = QString::fromLatin1(item->metaObject()->className());
        type = type.left(type.indexOf(QLatin1String("_QML")));
        chain.append(item->objectName().isEmpty() ? type : type + QLatin1Char('#') + item->objectName());
    }
    return chain.join(QLatin1String(" < "));
}

// The item's Accessible attached object, when QML made one.
QObject* accessibleOf(QQuickItem* item) {
    for (QObject* child : item->children()) {
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child;
    }
    return nullptr;
}

// The text an item shows, when it is a text item: what a text or a text edit displays, what a field
// displays (masked for a password).
QString shownText(QQuickItem* item) {
    if (item->inherits("QQuickText") || item->inherits("QQuickTextEdit"))
        return item->property("text").toString().simplified();
    // A password's mask is not text to read.
    if (item->inherits("QQuickTextInput") && item->property("echoMode").toInt() == 0)
        return item->property("displayText").toString().simplified();
    return {};
}

// Texts that a sighted person sees: shown text items whose own and whose ancestors' opacity is not zero,
// except those marked (or inside something marked) as ignored by assistive technology.
void shownTexts(QQuickItem* item, QList<QQuickItem*>& texts) {
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    if (QObject* accessible = accessibleOf(item); accessible && accessible->property("ignored").toBool())
        return;
    if (!shownText(item).isEmpty())
        texts.append(item);
    for (QQuickItem* child : item->childItems())
        shownTexts(child, texts);
}

bool isHeard(const QString& text, const QList<Node>& nodes) {
    return std::any_of(nodes.cbegin(), nodes.cend(), [&](const Node& node) {
        return node.name.contains(text) || node.description.contains(text) || node.value.contains(text);
    });
}

// What a screen reader would miss on this window: controls and headings without a name, texts that are
// shown but not on the tree.
QStringList findFaults(QQuickWindow& window) {
    // Controls take their roles when told that assistive technology is present; the offscreen platform
    // never says so by itself. Told now, after the screen was made, as when a screen reader starts after the
    // client: names must not depend on that order.
    QAccessible::setActive(true);
    spin(50);
    QStringList faults;
    QList<Node> nodes;
    collect(QAccessible::queryAccessibleInterface(&window), nodes);
    for (const Node& node : std::as_const(nodes)) {
        if (!(isInteractive(node.role) || node.role == QAccessible::Heading) || !node.name.isEmpty())
            continue;
        if (node.role == QAccessible::EditableText && node.object->property("echoMode").toInt() != 0)
            faults.append(QStringLiteral("%1 at %2").arg(kUnnamedPassword, placeOf(node.object)));
        else
            faults.append(QStringLiteral("no name: role 0x%1 at %2")
                              .arg(int(node.role), 0, 16)
                              .arg(placeOf(node.object)));
    }
    QList<QQuickItem*> texts;
    shownTexts(window.contentItem(), texts);
    for (QQuickItem* text : std::as_const(texts)) {
        if (!isHeard(shownText(text), nodes))
            faults.append(
                QStringLiteral("not on the tree: \"%1\" at %2").arg(shownText(text), placeOf(text)));
    }
    return faults;
}

} // namespace

class TestAccessibleTreeUi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { loadApplicationFonts(); }

    // VELMARISA_SCENE_SHARD "k/n" walks every n-th scene from the k-th (counting from 0), so that CTest can
    // run the walk as n tests side by side; without it, every scene.
    void everyScreenIsHeard_data() {
        QTest::addColumn<QString>("scene");
        const QStringList shard = qEnvironmentVariable("VELMARISA_SCENE_SHARD").split(QLatin1Char('/'));
        const int part = shard.value(0).toInt();
        const int parts = std::max(1, shard.value(1).toInt());
        const QList<Scene> scenes = registeredScenes();
        for (qsizetype i = part; i < scenes.size(); i += parts)
            QTest::newRow(qPrintable(scenes.at(i).name)) << scenes.at(i).name;
    }

    void everyScreenIsHeard() {
        QFETCH(QString, scene);
        const QList<Scene> scenes = registeredScenes();
        const auto found = std::find_if(scenes.cbegin(), scenes.cend(),
                                        [&](const Scene& candidate) { return candidate.name == scene; });
        QVERIFY(found != scenes.cend());
        const StagedScene staged(*found, QStringLiteral(VELMARISA_QML_DIR));
        QVERIFY2(staged.window(), qPrintable(staged.error()));
        VERIFY_NO_FAULTS(findFaults(*staged.window()));
    }

    // The walk itself tells a heard screen from a mute one.
    void findsWhatIsMissing_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("fault");
        QTest::newRow("named button") << QByteArray("K4Action { label: \"Повторить\" }") << QString();
        QTest::newRow("icon button without a name")
            << QByteArray("K4RoundIcon { iconName: \"refresh\" }") << QStringLiteral("no name: role 0x2b");
        QTest::newRow("heading without a name")
            << QByteArray("Item { width: 40; height: 40; Accessible.role: Accessible.Heading }")
            << QStringLiteral("no name: role 0x414");
        QTest::newRow("field named by its label")
            << QByteArray("K4TextField { width: 200; label: \"Почта\" }") << QString();
        QTest::newRow("password field named by its label")
            << QByteArray("AuthPasswordField { width: 200; text: \"секрет\" }") << QString();
        QTest::newRow("field without a name")
            << QByteArray("K4TextField { width: 200 }") << QStringLiteral("no name: role 0x2a");
        QTest::newRow("plain text") << QByteArray("Text { text: \"Сезон\" }")
                                    << QStringLiteral("not on the tree: \"Сезон\"");
        QTest::newRow("theme text") << QByteArray("K4Text { text: \"Сезон\" }") << QString();
        QTest::newRow("ignored glyph") << QByteArray("K4Icon { name: \"star\" }") << QString();
        QTest::newRow("hidden text") << QByteArray("Text { text: \"Сезон\"; visible: false }") << QString();
        QTest::newRow("text in a transparent group")
            << QByteArray("Item { opacity: 0; Text { text: \"Сезон\" } }") << QString();
    }

    void findsWhatIsMissing() {
        QFETCH(QByteArray, body);
        QFETCH(QString, fault);
        const Scene scene{QStringLiteral("fixture"), QSize(400, 300),
                          "K4Background { anchors.fill: parent; "
                          "Column { " +
                              body + " } }",
                          [](devservice::DevService&) {},
                          [](VelmarisaAppState&, QQuickWindow&) { return true; }};
        const StagedScene staged(scene, QStringLiteral(VELMARISA_QML_DIR));
        QVERIFY2(staged.window(), qPrintable(staged.error()));
        const QStringList faults = findFaults(*staged.window());
        if (fault.isEmpty()) {
            VERIFY_NO_FAULTS(faults);
        } else {
            QCOMPARE(faults.size(), 1);
            QVERIFY2(faults.first().startsWith(fault), qPrintable(faults.first()));
        }
    }
};

VELMARISA_GUI_TEST_MAIN(TestAccessibleTreeUi)
#include "test_accessible_tree_ui.moc"
