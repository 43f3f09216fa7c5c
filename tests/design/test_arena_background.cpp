// The painted backdrop: one painting for backdrops alike while one is shown, never one written over.
#include "arena_background.h"

#include <QGuiApplication>
#include <QtTest>

using namespace velmarisa;

class TestArenaBackground : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void alikeBackdropsShareTheirPixels() {
        const QImage shown = backdropImage(QSizeF(640, 400), 1.5, false);
        QCOMPARE(shown.size(), QSize(960, 600));
        QCOMPARE(shown.devicePixelRatio(), 1.5);
        const QImage second = backdropImage(QSizeF(640, 400), 1.5, false);
        QCOMPARE(second.constBits(), shown.constBits());
        QCOMPARE(second, shown);
    }

    void otherBackdropsArePaintedForThemselves_data() {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<bool>("highContrast");
        QTest::newRow("another size") << QSizeF(641, 400) << 1.5 << false;
        QTest::newRow("another density") << QSizeF(640, 400) << 2.0 << false;
        QTest::newRow("high contrast") << QSizeF(640, 400) << 1.5 << true;
    }
    void otherBackdropsArePaintedForThemselves() {
        QFETCH(QSizeF, size);
        QFETCH(qreal, ratio);
        QFETCH(bool, highContrast);
        const QImage shown = backdropImage(QSizeF(640, 400), 1.5, false);
        const QImage other = backdropImage(size, ratio, highContrast);
        QVERIFY(other.constBits() != shown.constBits());
        QCOMPARE(other.size(), (size * ratio).toSize());
        QCOMPARE(other.devicePixelRatio(), ratio);
        // The flat fill of high contrast is not the decorated picture.
        if (highContrast)
            QVERIFY(other != shown);
    }

    // Whoever draws over a backdrop handed out draws on a copy of their own.
    void aWriteDoesNotReachTheSharedPixels() {
        const QImage shown = backdropImage(QSizeF(320, 200), 1.0, false);
        const QRgb corner = shown.pixel(0, 0);
        QImage written = backdropImage(QSizeF(320, 200), 1.0, false);
        written.fill(Qt::red);
        QCOMPARE(shown.pixel(0, 0), corner);
        QCOMPARE(backdropImage(QSizeF(320, 200), 1.0, false).pixel(0, 0), corner);
    }

    // With none alive the pixels are let go, and the next backdrop is the same picture painted again.
    void aBackdropAfterAllAreGoneIsTheSamePicture() {
        QImage copy;
        {
            const QImage shown = backdropImage(QSizeF(320, 200), 1.0, false);
            copy = shown.copy();
        }
        QCOMPARE(backdropImage(QSizeF(320, 200), 1.0, false), copy);
    }
};

QTEST_MAIN(TestArenaBackground)
#include "test_arena_background.moc"
