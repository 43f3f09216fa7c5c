// lowerCase must be QString::toLower, whether it takes its table or hands the text over.
#include "format/lower_case.h"

#include <QtTest>

using namespace velmarisa;

// The expected results come both from Qt at run time and from texts written out by hand, so a
// mistake shared by lowerCase and toLower would still show.
class TestLowerCase : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyCharacterAsToLowerHasIt() {
        // The table's ranges, what lies between and around them, and a stretch beyond.
        for (char16_t c = 1; c < 0x600; ++c) {
            // Cyrillic capitals stand on both sides of the character, so whichever way the text is
            // handled, the letters before and after it must be lowered as well.
            const QString text = QStringLiteral("Кубок ") + QChar(c) + QStringLiteral(" ЯЁ");
            QCOMPARE(lowerCase(text), text.toLower());
        }
    }

    void texts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lowered");
        QTest::newRow("Russian title") << QStringLiteral("Кубок Волги 7") << QStringLiteral("кубок волги 7");
        // Ё lies outside the run from А to Я and has its own distance to its small letter: А is
        // U+0410 and goes to U+0430, but Ё is U+0401 and goes to U+0451.
        QTest::newRow("every capital of the Russian alphabet")
            << QStringLiteral("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ")
            << QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюя");
        QTest::newRow("Ukrainian and Serbian capitals")
            << QStringLiteral("ЄІЇЂЉЊЋЏ") << QStringLiteral("єіїђљњћџ");
        QTest::newRow("ASCII") << QStringLiteral("Quiz NIGHT #3") << QStringLiteral("quiz night #3");
        QTest::newRow("already lower") << QStringLiteral("командный") << QStringLiteral("командный");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("Latin-1 letters go to Qt")
            << QStringLiteral("КУБОК ÀÉÎ") << QStringLiteral("кубок àéî");
        QTest::newRow("Greek goes to Qt") << QStringLiteral("КУБОК ΣΟΦΙΑ") << QStringLiteral("кубок σοφια");
        // This letter takes two UTF-16 units. Lowering unit by unit would leave it unchanged,
        // since neither half has a case of its own.
        QTest::newRow("a letter beyond the basic plane")
            << QStringLiteral("КУБОК 𐐀") << QStringLiteral("кубок 𐐨");
    }
    void texts() {
        QFETCH(QString, text);
        QFETCH(QString, lowered);
        QCOMPARE(lowerCase(text), lowered);
        QCOMPARE(lowerCase(text), text.toLower());
    }

    void leavesItsArgumentsOwnerAlone() {
        const QString title = QStringLiteral("КУБОК Волги");
        // QString copies share one buffer until one of them is written to. Lowering in place
        // without detaching first would change title and shared too, which the last two checks
        // would catch.
        const QString shared = title;
        QCOMPARE(lowerCase(shared), QStringLiteral("кубок волги"));
        QCOMPARE(title, QStringLiteral("КУБОК Волги"));
        QCOMPARE(shared, QStringLiteral("КУБОК Волги"));
    }
};

QTEST_GUILESS_MAIN(TestLowerCase)
#include "test_lower_case.moc"
