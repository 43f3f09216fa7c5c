#include "network/request_id.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using namespace velmarisa;

class TestRequestId : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Version 4, RFC 4122 variant, lower case, over many draws; no repeats; every free digit varies.
    void shapeOverManyDraws() {
        static const QRegularExpression shape(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        constexpr int draws = 20000;
        QSet<QString> seen;
        QSet<QChar> variants;
        QList<QSet<QChar>> digitsAt(36);
        for (int i = 0; i < draws; ++i) {
            const QString id = newRequestId();
            QVERIFY2(shape.match(id).hasMatch(), qPrintable(id));
            QCOMPARE(id.at(14), QLatin1Char('4'));
            seen.insert(id);
            variants.insert(id.at(19));
            for (int position = 0; position < 36; ++position)
                digitsAt[position].insert(id.at(position));
        }
        QCOMPARE(seen.size(), draws);
        QCOMPARE(variants, (QSet<QChar>{'8', '9', 'a', 'b'}));
        for (int position = 0; position < 36; ++position) {
            if (position == 8 || position == 13 || position == 14 || position == 18 || position == 23)
                continue;
            const qsizetype expected = position == 19 ? 4 : 16;
            QVERIFY2(digitsAt[position].size() == expected, qPrintable(QString::number(position)));
        }
    }
};

QTEST_GUILESS_MAIN(TestRequestId)
#include "test_request_id.moc"
