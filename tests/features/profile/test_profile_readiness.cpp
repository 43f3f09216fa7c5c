// What the readiness reminder says a profile still lacks, and when it says nothing.
#include "features/profile/profile_readiness.h"

#include <QJsonDocument>
#include <QtTest>

using namespace velmarisa;

// Each row runs through both entry points, the free function on a JSON object and the class method
// on a variant map, so the two cannot drift apart.
class TestProfileReadiness : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void line_data() {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<QString>("line");

        QTest::newRow("complete") << QByteArray(R"({"publicProfile":{"displayName":"Анна Петрова"},
                             "privateAccount":{"city":"Казань","dateOfBirth":"2012-03-05"}})")
                                  << QString();
        // The missing parts are named in a fixed order, name, city, birth date, after a single
        // opening verb. An empty line means that nothing is lacking.
        QTest::newRow("empty record")
            << QByteArray("{}") << QStringLiteral("Укажите имя, город, дату рождения");
        QTest::newRow("placeholder name counts as missing")
            << QByteArray(R"({"publicProfile":{"displayName":"Игрок"},
                             "privateAccount":{"city":"Казань","dateOfBirth":"2012-03-05"}})")
            << QStringLiteral("Укажите имя");
        // Five characters as typed shrink to one after trimming, below the two that a name needs.
        // The next row has exactly two and passes.
        QTest::newRow("one letter after trimming") << QByteArray(R"({"publicProfile":{"displayName":"  Я  "},
                             "privateAccount":{"city":"Казань","dateOfBirth":"2012-03-05"}})")
                                                   << QStringLiteral("Укажите имя");
        QTest::newRow("two letters are a name") << QByteArray(R"({"publicProfile":{"displayName":"Ян"},
                             "privateAccount":{"city":"Казань","dateOfBirth":"2012-03-05"}})")
                                                << QString();
        // A city of spaces trims to nothing, and null counts as absent, so both are listed while
        // the valid name is left out.
        QTest::newRow("city of spaces and a null birth date")
            << QByteArray(R"({"publicProfile":{"displayName":"Анна"},
                             "privateAccount":{"city":"   ","dateOfBirth":null}})")
            << QStringLiteral("Укажите город, дату рождения");
        // Only the presence of the date matters here, not whether it can be read, so a malformed
        // value brings no reminder.
        QTest::newRow("an unparsable birth date is not missing")
            << QByteArray(R"({"publicProfile":{"displayName":"Анна"},
                             "privateAccount":{"city":"Казань","dateOfBirth":"когда-то"}})")
            << QString();
        QTest::newRow("an empty birth date is missing")
            << QByteArray(R"({"publicProfile":{"displayName":"Анна"},
                             "privateAccount":{"city":"Казань","dateOfBirth":""}})")
            << QStringLiteral("Укажите дату рождения");
        // A section that is not an object is treated like an empty one, so the result equals that
        // of the empty record.
        QTest::newRow("sections of the wrong type")
            << QByteArray(R"({"publicProfile":"Анна","privateAccount":[1,2]})")
            << QStringLiteral("Укажите имя, город, дату рождения");
    }
    void line() {
        QFETCH(QByteArray, profile);
        QFETCH(QString, line);
        const QJsonObject record = QJsonDocument::fromJson(profile).object();
        QCOMPARE(profileReadinessLine(record), line);
        // toVariantMap() turns JSON null into a null variant and objects into nested maps, so this
        // call checks the same rules on the converted types.
        QCOMPARE(ProfileReadiness().missingLine(record.toVariantMap()), line);
    }
};

QTEST_GUILESS_MAIN(TestProfileReadiness)
#include "test_profile_readiness.moc"
