// The real player with --game-autoplay against the devservice: it signs in with the account the
// environment names, returns to the running game, answers, looks at the result, follows into the next
// game when it starts, and leaves after the games it was told to play.
#include "await_task.h"
#include "demo_accounts.h"
#include "dev_service.h"
#include "storage/keychain_storage.h"

#include <QJsonArray>
#include <QProcess>
#include <QtTest>

using namespace devservice;

class TestGameAutoplay : public QObject {
    Q_OBJECT

    DevService m_service;
    QString m_playerId;

    // A short game of the demo player against two bots, starting now.
    QString openShortGame(const QString& title) {
        Tournament tournament;
        tournament.title = title;
        tournament.startAt = m_service.clock().now().addSecs(600);
        tournament.registrationOpensAt = tournament.startAt.addDays(-1);
        tournament.registrationClosesAt = tournament.startAt.addSecs(-60);
        tournament.questionCount = 2;
        tournament.answerSeconds = 5;
        tournament.playerIds = {m_playerId};
        tournament.bots = {{"Бот Аркадий", {}}, {"Бот Вера", {}}};
        const QString id = m_service.tournaments().add(tournament).id;
        m_service.openTournamentGame(id);
        return id;
    }
    // How many questions of the finished game the player answered; the first may have closed before the
    // player came in.
    int answered(const QString& tournamentId) {
        const QString session = m_service.tournaments().byId(tournamentId)->gameSessions.value(m_playerId);
        const QJsonArray progress = m_service.games()
                                        .sessionState(m_playerId, session)
                                        .value_or(QJsonObject{})
                                        .value("progress")
                                        .toArray();
        int count = 0;
        for (const QJsonValue& question : progress)
            count += question.toObject().value("status").toString() != QLatin1String("NO_ANSWER") ? 1 : 0;
        return count;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(m_service.listen(PLAYER_PORT) == PLAYER_PORT, "the player's service port is taken");
        m_playerId = m_service.accounts().byEmail(QString::fromLatin1(demo::kPlayerEmail))->id;
        // Only the games of this test: the seeded ones of the player are called off.
        for (Tournament* tournament : m_service.tournaments().ordered(m_service.clock().now())) {
            if (tournament->playerIds.contains(m_playerId))
                tournament->cancelled = true;
        }
        // A session left by an earlier run belongs to another service; this player signs in anew.
        testing::awaitTask(velmarisa::KeychainStorage().deleteAll());
    }

    void playsGameAfterGameAndLeaves() {
        QProcess player;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VELMARISA_AUTOPLAY_EMAIL", QString::fromLatin1(demo::kPlayerEmail));
        environment.insert("VELMARISA_AUTOPLAY_PASSWORD", QString::fromLatin1(demo::kPassword));
        player.setProcessEnvironment(environment);
        player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        player.start(QStringLiteral(PLAYER), {"--game-autoplay", "--game-autoplay-games", "2"});
        QVERIFY(player.waitForStarted());

        // The first game is under way before the player has signed in; the second starts only once the
        // first is over, while the player looks at its result.
        const QString first = openShortGame(QStringLiteral("Первая игра"));
        QTRY_VERIFY_WITH_TIMEOUT(m_service.games().finished(first), 60'000);
        const QString second = openShortGame(QStringLiteral("Вторая игра"));
        QTRY_VERIFY_WITH_TIMEOUT(player.state() == QProcess::NotRunning, 60'000);

        const QByteArray output = player.readAllStandardOutput();
        QCOMPARE(player.exitStatus(), QProcess::NormalExit);
        QCOMPARE(player.exitCode(), 0);
        QCOMPARE(output, QByteArray("GAME FINISHED 1\nGAME FINISHED 2\n"));
        QVERIFY(m_service.games().finished(second));
        QVERIFY(answered(first) > 0);
        QVERIFY(answered(second) > 0);
    }
};

QTEST_GUILESS_MAIN(TestGameAutoplay)
#include "test_game_autoplay.moc"
