// The demo world's data files: the compiled-in ones read cleanly, and a broken one is refused with an
// error that names the file and the entry at fault.
#include "data_reader.h"
#include "demo_accounts.h"
#include "demo_world.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace devservice;

namespace {
// brokenDataIsRefused() copies these names into its folder and edits the one its row asks for, so
// a row naming a file outside this list would leave the data unbroken.
const QStringList kFiles{QStringLiteral("accounts.json"), QStringLiteral("tournaments.json"),
                         QStringLiteral("questions.json")};

// Gives empty bytes when the file cannot be opened; the caller checks for that before it edits the
// text.
QByteArray builtIn(const QString& name) {
    QFile file(kBuiltInDemoData + u'/' + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Each slot ending in _data fills a table, and QtTest runs the slot of the same name once for each
// row. The tests share no state.
class TestDevserviceDemoData : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void builtInDataReadsAndNamesTheTestAccounts() {
        QString error;
        const DemoWorld* world = builtInDemoWorld(&error);
        // A null world comes with its reason in error. QVERIFY2 leaves the test at this point, so
        // the pointer is not followed when it is null.
        QVERIFY2(world, qPrintable(error));
        QStringList emails;
        for (const DemoAccount& account : world->accounts)
            emails.append(account.email);
        // The addresses tests and tools sign in with must stay in the data.
        for (const char* email : {demo::kPlayerEmail, demo::kHighContrastEmail, demo::kSuspendedEmail,
                                  demo::kDisabledEmail, demo::kShortSessionEmail, demo::kGoogleEmail})
            QVERIFY2(emails.contains(QString::fromLatin1(email)), email);
        // The child's address is looked up in the list of accounts waiting for parental consent,
        // not among the sign-in addresses above.
        QVERIFY(world->parentalConsentRequired.contains(QString::fromLatin1(demo::kChildEmail)));
        QCOMPARE(world->googleIdentity, QString::fromLatin1(demo::kGoogleEmail));
    }

    // Each row is one text substitution in one file. The from text must match the data file
    // character for character, spaces included, and the indexes in the expected errors follow the
    // order of the entries, so reordering or reformatting the data means updating the rows.
    void brokenDataIsRefused_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("from"); // first occurrence in the compiled-in file
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("error");
        QTest::newRow("not JSON") << "accounts.json"
                                  << "\"accounts\": ["
                                  << "\"accounts\": [,"
                                  << "accounts.json: not JSON at byte";
        // The trailing comma goes with the key. What remains is still valid JSON, so the error is
        // about the key and not the syntax.
        QTest::newRow("missing key") << "tournaments.json"
                                     << "\"bots\": 36,"
                                     << ""
                                     << "tournaments.json: tournaments[0].bots is missing";
        QTest::newRow("misspelt key") << "tournaments.json"
                                      << "\"spectatorsAllowed\": true"
                                      << "\"spectatorAllowed\": true"
                                      << "tournaments.json: tournaments[0].spectatorAllowed is not a key";
        // A quoted 30 is a string, and the reader does not convert it.
        QTest::newRow("wrong type") << "tournaments.json"
                                    << "\"questionCount\": 30"
                                    << "\"questionCount\": \"30\""
                                    << "tournaments[0].questionCount must be a whole number";
        QTest::newRow("unreadable span") << "tournaments.json"
                                         << "\"startsIn\": \"45m\""
                                         << "\"startsIn\": \"45 minutes\""
                                         << "tournaments[0].startsIn must be a span";
        QTest::newRow("unknown status") << "accounts.json"
                                        << "\"status\": \"suspended\""
                                        << "\"status\": \"frozen\""
                                        << "accounts[2].status must be active, suspended or disabled";
        // Month 13 has the right shape but is no calendar date.
        QTest::newRow("impossible date") << "accounts.json"
                                         << "\"2001-04-12\""
                                         << "\"2001-13-12\""
                                         << "accounts[0].profile.dateOfBirth must be a date";
        QTest::newRow("device without label")
            << "accounts.json"
            << "\"label\": \"iPhone Алины\", "
            << ""
            << "accounts.json: accounts[0].otherDevices[0].label is missing";
        // The second account takes the first one's address, and the error lands on the later of
        // the two.
        QTest::newRow("same address twice") << "accounts.json"
                                            << "contrast@velmarisa.example"
                                            << "demo@velmarisa.example"
                                            << "accounts[1].email is the address of an earlier account";
        QTest::newRow("answer not among the options") << "questions.json"
                                                      << "\"answer\": \"Волга\""
                                                      << "\"answer\": \"Нил\""
                                                      << "questions.json: questions[0].answer must be one of";
        QTest::newRow("rules without the seconds") << "tournaments.json"
                                                   << "На каждый ответ даётся %3 секунд."
                                                   << ""
                                                   << "rules.opening must hold";
        // The fault lies between two files: each is well formed alone, but the tournament seats an
        // address that accounts.json does not hold.
        QTest::newRow("player without an account")
            << "tournaments.json"
            << "\"players\": [\"demo@velmarisa.example\"]"
            << "\"players\": [\"nobody@velmarisa.example\"]"
            << "names nobody@velmarisa.example, which is not in accounts.json";
    }
    void brokenDataIsRefused() {
        QFETCH(QString, file);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, error);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        for (const QString& name : kFiles) {
            // Decoding first lets the Cyrillic rows match, and keeps the position found and
            // from.size() in the same units.
            QString text = QString::fromUtf8(builtIn(name));
            QVERIFY(!text.isEmpty());
            if (name == file) {
                const qsizetype at = text.indexOf(from);
                // Stops with the text it looked for when the data file no longer holds it, instead
                // of going on with unbroken data.
                QVERIFY2(at >= 0, qPrintable(from));
                // Replaces at one position, so later entries with the same text stay as they are
                // and the index in the expected error holds.
                text.replace(at, from.size(), to);
            }
            // Declared inside the loop, so the file is flushed and closed at the end of each pass,
            // before readDemoWorld() opens it.
            QFile out(folder.filePath(name));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(text.toUtf8());
        }
        QString problem;
        QVERIFY(!readDemoWorld(folder.path(), problem));
        QVERIFY2(problem.contains(error), qPrintable(problem));
    }

    // questions.json is absent too, yet the message must begin with tournaments.json.
    void aMissingFileIsNamed() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QFile::copy(kBuiltInDemoData + QStringLiteral("/accounts.json"),
                            folder.filePath("accounts.json")));
        QString problem;
        QVERIFY(!readDemoWorld(folder.path(), problem));
        QVERIFY2(problem.startsWith("tournaments.json: cannot be read"), qPrintable(problem));
    }

    // Refused spans expect 0 seconds together with an error, so a 0 alone does not tell a caller
    // that the span was bad.
    void spans_data() {
        QTest::addColumn<QString>("span");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("minutes") << "90m" << true << qint64(5400);
        // 2 × 86400 + 4 × 3600 = 187200.
        QTest::newRow("days and hours") << "2d 4h" << true << qint64(187200);
        QTest::newRow("all three") << "1d 1h 1m" << true << qint64(90060);
        QTest::newRow("in the past") << "-5m" << true << qint64(-300);
        // The sign covers the whole span: -(3 × 86400 + 2 × 3600) = -266400. Applied to the days
        // alone it would give -252000.
        QTest::newRow("past days and hours") << "-3d 2h" << true << qint64(-266400);
        // Units must run from days to hours to minutes, each at most once, with a single space
        // between them.
        QTest::newRow("units out of order") << "4h 2d" << false << qint64(0);
        QTest::newRow("unit twice") << "1h 2h" << false << qint64(0);
        QTest::newRow("no unit") << "45" << false << qint64(0);
        QTest::newRow("unknown unit") << "2w" << false << qint64(0);
        QTest::newRow("double space") << "2d  4h" << false << qint64(0);
        QTest::newRow("only a sign") << "-" << false << qint64(0);
    }
    void spans() {
        QFETCH(QString, span);
        QFETCH(bool, accepted);
        QFETCH(qint64, seconds);
        QString error;
        // The reader sits directly on a one-key object, so its message starts with the key and has
        // no file or entry in front.
        DataReader data({{"span", span}}, {}, error);
        QCOMPARE(data.duration(QStringLiteral("span")), seconds);
        if (accepted)
            QVERIFY2(error.isEmpty(), qPrintable(error));
        else
            QVERIFY2(error.startsWith("span must be a span"), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestDevserviceDemoData)
#include "test_devservice_demo_data.moc"
