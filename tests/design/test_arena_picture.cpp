// Which file a bundled picture is read from, and where it is drawn.
#include "arena_picture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace velmarisa;

// Runs pictureFileFor against real files in a temporary folder and fittedPictureRect against
// worked rectangles. initTestCase fills the folder before the other slots run, and the two table
// tests take their cases row by row from the matching _data slots. No later slot changes the
// files, so the cases do not depend on one another.
class TestArenaPicture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("v1.2")));
        // Empty files are enough, since the results compared are paths and not pixels. plain.png
        // gets no @2x partner and gone.png is not created, which the fallback rows rely on.
        for (const char* name : {"owl.png", "owl@2x.png", "plain.png", "v1.2/noext", "v1.2/noext@2x"}) {
            QFile file(m_dir.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }

    void fileForRatio_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QString>("expected");
        QTest::newRow("normal display") << "owl.png" << 1.0 << "owl.png";
        QTest::newRow("below one") << "owl.png" << 0.75 << "owl.png";
        QTest::newRow("high-DPI, large file bundled") << "owl.png" << 2.0 << "owl@2x.png";
        QTest::newRow("fractional high-DPI") << "owl.png" << 1.25 << "owl@2x.png";
        QTest::newRow("high-DPI, no large file") << "plain.png" << 2.0 << "plain.png";
        // v1.2/noext@2x does exist, yet the source comes back: the dot in the folder's name must
        // not pass for the start of an extension.
        QTest::newRow("dot only in a folder's name") << "v1.2/noext" << 2.0 << "v1.2/noext";
        QTest::newRow("missing file stays itself") << "gone.png" << 2.0 << "gone.png";
    }
    void fileForRatio() {
        QFETCH(QString, source);
        QFETCH(qreal, ratio);
        QFETCH(QString, expected);
        QCOMPARE(pictureFileFor(m_dir.filePath(source), ratio), m_dir.filePath(expected));
    }

    void resourceAddressesAreReadAsResourcePaths() {
        // QFile opens resources by their :/ path and not by a qrc: address, so the prefix has to
        // be rewritten.
        QCOMPARE(pictureFileFor(QStringLiteral("qrc:/assets/none.png"), 2),
                 QStringLiteral(":/assets/none.png"));
        QCOMPARE(pictureFileFor(QStringLiteral(":/assets/none.png"), 1), QStringLiteral(":/assets/none.png"));
    }

    void fitted_data() {
        QTest::addColumn<QRectF>("bounds");
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("square into a wide box")
            << QRectF(0, 0, 300, 100) << QSizeF(760, 760) << QRectF(100, 0, 100, 100);
        QTest::newRow("square into a tall box")
            << QRectF(0, 0, 100, 300) << QSizeF(380, 380) << QRectF(0, 100, 100, 100);
        // The smaller scale wins: min(200/400, 200/100) = 0.5 gives 200 by 50, and the spare
        // height of 150 is split evenly, so y = 20 + 75 = 95.
        QTest::newRow("wide picture into a square")
            << QRectF(10, 20, 200, 200) << QSizeF(400, 100) << QRectF(10, 95, 200, 50);
        QTest::newRow("enlarged to fit")
            << QRectF(0, 0, 400, 400) << QSizeF(40, 20) << QRectF(0, 100, 400, 200);
        QTest::newRow("no room") << QRectF(0, 0, 0, 100) << QSizeF(40, 40) << QRectF();
        QTest::newRow("no picture") << QRectF(0, 0, 100, 100) << QSizeF() << QRectF();
    }
    void fitted() {
        QFETCH(QRectF, bounds);
        QFETCH(QSizeF, picture);
        QFETCH(QRectF, expected);
        QCOMPARE(fittedPictureRect(bounds, picture), expected);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestArenaPicture)
#include "test_arena_picture.moc"
