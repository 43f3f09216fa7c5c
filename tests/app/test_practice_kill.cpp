// The real player, killed with SIGKILL at random moments of one practice round and started again, against
// the devservice: the stored session and commands are sent again with the same identifiers, and the
// service counts every command once. The round then plays to its finish.
#include "await_task.h"
#include "dev_service.h"
#include "storage/keychain_storage.h"

#include <QJsonArray>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

using namespace devservice;

namespace {

constexpr int kKills = 24;
// The longest pause of the player before each step of its round.
constexpr int kLongestPauseMs = 400;
// How long the service holds back an answer that the player is to be killed waiting for.
constexpr int kHeldAnswerMs = 3000;

bool isPractice(const RecordedRequest& request) {
    return request.path.startsWith(QStringLiteral("/v1/practice/"));
}

qsizetype practiceRequests(const DevService& service) {
    return std::count_if(service.requests().cbegin(), service.requests().cend(), isPractice);
}

} // namespace

class TestPracticeKill : public QObject {
    Q_OBJECT

    DevService m_service;
    QRandomGenerator m_random{QRandomGenerator::securelySeeded()};

    std::unique_ptr<QProcess> launch() {
        auto player = std::make_unique<QProcess>();
        player->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        player->start(QStringLiteral(PLAYER),
                      {QStringLiteral("--practice-autoplay"), QString::number(kLongestPauseMs)});
        return player;
    }

    // The command path of the round's session, once it exists.
    QString commandsPath() const {
        const auto& sessions = m_service.practice().sessions();
        return sessions.isEmpty()
                   ? QString()
                   : QStringLiteral("/v1/practice/sessions/%1/commands").arg(sessions.first()->id);
    }

    // Runs the event loop in steps of a millisecond until the condition holds; false after 30 seconds.
    static bool waitUntil(const std::function<bool()>& condition) {
        QDeadlineTimer deadline(30'000);
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(1);
        }
        return true;
    }

    // The steps the round still has to take: each question is closed and then moved on from.
    int stepsLeft() const {
        const auto& sessions = m_service.practice().sessions();
        if (sessions.isEmpty())
            return 16;
        const PracticeSession& session = *sessions.first();
        if (session.phase == QLatin1String("FINISHED"))
            return 0;
        return 2 * (8 - session.questionIndex) - (session.phase == QLatin1String("REVEAL") ? 1 : 0);
    }

    qsizetype countOf(const QString& path) const {
        return std::count_if(m_service.requests().cbegin(), m_service.requests().cend(),
                             [&](const RecordedRequest& request) { return request.path == path; });
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(m_service.listen(PLAYER_PORT) == PLAYER_PORT, "the player's service port is taken");
        // A round left by an earlier run belongs to another service.
        testing::awaitTask(velmarisa::KeychainStorage().deleteAll());
    }

    void killedPracticeCountsEveryCommandOnce() {
        int kills = 0;
        int killsAtCommand = 0;
        bool finished = false;
        while (!finished) {
            const qsizetype before = practiceRequests(m_service);
            auto player = launch();
            QVERIFY(player->waitForStarted());
            if (kills < kKills) {
                const QString path = commandsPath();
                const qsizetype commandsBefore = countOf(path);
                const auto running = [&] { return player->state() != QProcess::NotRunning; };
                // Near its end the round must not finish before the last kill: the player then dies on
                // its first request after coming back, before it can move the round on.
                const bool nearEnd = stepsLeft() <= 4;
                // Until one kill has come while a command's answer was held back, that is the next one.
                const bool heldYet = killsAtCommand > 0 || path.isEmpty();
                switch (nearEnd ? 3 : heldYet ? m_random.bounded(3) : 2) {
                case 0: // during start-up, or a moment after the round has come back to life
                    QTest::qWait(int(m_random.bounded(1500)));
                    break;
                case 1: // a moment after the round has come back to life
                    waitUntil([&] { return practiceRequests(m_service) > before || !running(); });
                    QTest::qWait(int(m_random.bounded(kLongestPauseMs)));
                    break;
                case 2: // as soon as the service has taken a command, before the player has its answer:
                        // the answer is held back, so the player is certain to send the command again
                    if (path.isEmpty()) {
                        m_service.delayNext("POST", QStringLiteral("/v1/practice/sessions"), kHeldAnswerMs);
                        waitUntil([&] { return practiceRequests(m_service) > before || !running(); });
                    } else {
                        m_service.delayNext("POST", path, kHeldAnswerMs);
                        if (waitUntil([&] { return countOf(path) > commandsBefore || !running(); }) &&
                            running())
                            ++killsAtCommand;
                    }
                    break;
                default: // as soon as the player speaks to the service again, before the round can move on
                    waitUntil([&] { return practiceRequests(m_service) > before || !running(); });
                    break;
                }
                if (running()) {
                    player->kill();
                    QVERIFY(player->waitForFinished());
                    ++kills;
                    continue;
                }
            }
            // Without more kills the round plays to its end.
            QTRY_VERIFY_WITH_TIMEOUT(player->state() == QProcess::NotRunning, 60'000);
            const QByteArray output = player->readAllStandardOutput();
            QCOMPARE(player->exitCode(), 0);
            QVERIFY2(output.contains("PRACTICE FINISHED"), output.constData());
            finished = true;
        }

        // One session, however often its creation was sent.
        const auto& sessions = m_service.practice().sessions();
        QCOMPARE(sessions.size(), 1);
        const PracticeSession& session = *sessions.first();
        QCOMPARE(session.phase, QStringLiteral("FINISHED"));

        // Every command request the service took is one recorded command, counted once with its repeats.
        const QString path = QStringLiteral("/v1/practice/sessions/%1/commands").arg(session.id);
        const qsizetype sent = countOf(path);
        int repeats = 0;
        QSet<QString> ids;
        QList<int> closed(8, 0);
        QList<int> moved(8, 0);
        for (const PracticeCommand& command : session.commands) {
            QVERIFY2(!ids.contains(command.requestId), qPrintable(command.requestId));
            ids.insert(command.requestId);
            repeats += command.repeats;
            // A command resent under a new id would find its question moved on; only the skip at zero may
            // come late, when a question ran out of time while the player was down.
            if (!command.applied) {
                QCOMPARE(command.kind, QStringLiteral("SKIP"));
                continue;
            }
            ++(command.kind == QLatin1String("NEXT") ? moved : closed)[command.questionIndex];
        }
        QCOMPARE(qsizetype(session.commands.size() + repeats), sent);
        // Each question was closed at most once by the player (a timeout closes it without a command) and
        // moved on exactly once.
        for (int index = 0; index < 8; ++index) {
            QVERIFY2(closed[index] <= 1, qPrintable(QString::number(index)));
            QCOMPARE(moved[index], 1);
        }
        QVERIFY(kills >= kKills);
        qInfo("kills %d (%d the moment the service took a command); commands %lld, sent %lld times; "
              "repeated commands %d, repeated creations %d",
              kills, killsAtCommand, qlonglong(session.commands.size()), qlonglong(sent), repeats,
              session.creationRepeats);
        QVERIFY(repeats + session.creationRepeats > 0);
    }
};

QTEST_GUILESS_MAIN(TestPracticeKill)
#include "test_practice_kill.moc"
