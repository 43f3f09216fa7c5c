// The game loop of the demo service: a finished game of the demo player is followed by a rematch against
// the same bots a few seconds later, and then by another, but only while the loop is on and only once the
// player has no other game under way.
#include "demo_accounts.h"
#include "dev_service.h"

#include <QtTest>

using namespace devservice;

class TestDevserviceGameLoop : public QObject {
    Q_OBJECT

    std::unique_ptr<DevService> m_service;
    QString m_playerId;

    // The player's active game as the client is told it: its tournament, or empty when none is running.
    QString activeTournament() {
        const QJsonObject active = m_service->activeGame(m_playerId);
        return active.value("active").toBool() ? active.value("tournamentId").toString() : QString();
    }
    void advance(qint64 seconds) {
        m_service->clock().advance(seconds);
        m_service->games().tick();
    }
    // Moves the clock on a second at a time until the tournament's game has finished.
    bool playThrough(const QString& tournamentId) {
        for (int second = 0; second < 3600; ++second) {
            if (m_service->games().finished(tournamentId))
                return true;
            advance(1);
        }
        return false;
    }
    QString idOf(const QString& title) {
        for (const Tournament* tournament : m_service->tournaments().ordered(m_service->clock().now())) {
            if (tournament->title == title)
                return tournament->id;
        }
        return {};
    }
    int rematches() {
        int count = 0;
        for (const Tournament* tournament : m_service->tournaments().ordered(m_service->clock().now()))
            count += tournament->title.startsWith(QStringLiteral("Реванш")) ? 1 : 0;
        return count;
    }
    static QStringList botNames(const Tournament& tournament) {
        QStringList names;
        for (const Participant& bot : tournament.bots)
            names.append(bot.displayName);
        names.sort();
        return names;
    }

private Q_SLOTS:
    void init() {
        m_service = std::make_unique<DevService>();
        m_playerId = m_service->accounts().byEmail(QString::fromLatin1(demo::kPlayerEmail))->id;
    }

    void aFinishedGameIsFollowedByARematch_data() {
        QTest::addColumn<bool>("loop");
        QTest::newRow("loop on") << true;
        QTest::newRow("loop off") << false;
    }
    void aFinishedGameIsFollowedByARematch() {
        QFETCH(bool, loop);
        m_service->setGameLoop(loop);
        // The player's next seeded game would start among these; it is called off.
        m_service->tournaments().byId(idOf(QStringLiteral("Быстрый выбор: спринт")))->cancelled = true;
        const QString first = activeTournament(); // the seeded evening game
        QVERIFY(!first.isEmpty());
        QVERIFY(playThrough(first));
        QVERIFY(activeTournament().isEmpty());

        advance(DemoGameLoop::kPauseSeconds);
        const QString next = activeTournament();
        if (!loop) {
            QVERIFY(next.isEmpty());
            QCOMPARE(rematches(), 0);
            return;
        }
        QVERIFY(!next.isEmpty());
        QVERIFY(next != first);
        QVERIFY(m_service->games().running(next));
        const Tournament& rematch = *m_service->tournaments().byId(next);
        QCOMPARE(rematch.playerIds, QStringList{m_playerId});
        QCOMPARE(botNames(rematch), botNames(*m_service->tournaments().byId(first)));

        // And so on, game after game.
        QVERIFY(playThrough(next));
        advance(DemoGameLoop::kPauseSeconds);
        const QString third = activeTournament();
        QVERIFY(!third.isEmpty());
        QVERIFY(third != next && third != first);
        QCOMPARE(rematches(), 2);
    }

    void theRematchWaitsForThePlayersOtherGame() {
        m_service->setGameLoop(true);
        const QString evening = activeTournament();
        // A shorter game of the player starts beside the evening one and ends first.
        const QString sprint = idOf(QStringLiteral("Быстрый выбор: спринт"));
        QVERIFY(!sprint.isEmpty());
        QVERIFY(m_service->openTournamentGame(sprint));
        QVERIFY(playThrough(sprint));
        QVERIFY(!m_service->games().finished(evening));
        advance(DemoGameLoop::kPauseSeconds);
        QCOMPARE(rematches(), 0);

        QVERIFY(playThrough(evening));
        advance(DemoGameLoop::kPauseSeconds);
        QCOMPARE(rematches(), 1);
        QVERIFY(!activeTournament().isEmpty());
    }

    void aGameWithoutThePlayerIsNotFollowed() {
        m_service->setGameLoop(true);
        // The player has no game under way that would hold a rematch back anyway.
        m_service->tournaments().byId(idOf(QStringLiteral("Вечерний эрудит")))->cancelled = true;
        Tournament bots;
        bots.title = QStringLiteral("Турнир ботов");
        bots.startAt = m_service->clock().now().addSecs(3600);
        bots.registrationOpensAt = bots.startAt.addDays(-1);
        bots.registrationClosesAt = bots.startAt.addSecs(-60);
        bots.questionCount = 2;
        bots.bots = {{"Бот Аркадий", {}}, {"Бот Вера", {}}};
        const QString id = m_service->tournaments().add(bots).id;
        QVERIFY(m_service->openTournamentGame(id));
        QVERIFY(playThrough(id));
        advance(DemoGameLoop::kPauseSeconds);
        QCOMPARE(rematches(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDevserviceGameLoop)
#include "test_devservice_game_loop.moc"
