// A whole game through the screen's model against the devservice: the real WebSocket, the real game
// runtime, every question answered, each reveal seen, and the result at the end.
#include "dev_http.h"
#include "dev_service.h"
#include "dev_sign_in.h"
#include "gui_test_main.h"
#include "scripted_token_provider.h"
#include "test_config.h"
#include "test_session.h"

#include "features/gameplay/live_game_session.h"

#include <QJsonArray>
#include <QtTest>

using namespace velmarisa;

class TestLiveGamePlay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void playAWholeGame() {
        devservice::DevService service;
        QVERIFY(service.listen() != 0);
        DevHttp http(service.baseUrl());
        ScriptedTokenProvider tokens;
        tokens.token = devAccessToken(http);
        QVERIFY(!tokens.token.isEmpty());

        // The demo player is enrolled in a tournament whose game the control opens now.
        const QString accountId =
            service.accounts().byEmail(QString::fromLatin1(devservice::demo::kPlayerEmail))->id;
        devservice::Tournament tournament;
        tournament.title = QStringLiteral("Сыграть до конца");
        tournament.startAt = service.clock().now().addSecs(900);
        tournament.registrationOpensAt = tournament.startAt.addDays(-1);
        tournament.registrationClosesAt = tournament.startAt.addSecs(-60);
        tournament.questionCount = 3;
        tournament.answerSeconds = 20;
        tournament.bots = {{"Бот Вера", {}}, {"Бот Глеб", {}}};
        const QString id = service.tournaments().add(tournament).id;
        service.tournaments().byId(id)->playerIds.append(accountId);
        QVERIFY(service.openTournamentGame(id));

        const auto context = testSession(service.port(), tokens);
        LiveGameSession session;
        session.setSession(context.get());
        session.setTournamentId(id);
        session.start();
        QTRY_VERIFY_WITH_TIMEOUT(session.phase() == RealtimePhase::live, 10000);
        QCOMPARE(session.activeGame()["tournamentId"].toString(), id);

        // Volga and Bulgakov are right, Levitan is not.
        const QStringList keys{"2", "А", "c"};
        QStringList revealTitles;
        for (int number = 1; number <= 3; ++number) {
            QTRY_VERIFY_WITH_TIMEOUT(session.counterText() == QStringLiteral("%1 из 3").arg(number) &&
                                         !session.hasReveal() && session.options().size() == 4 &&
                                         session.answerState() == AnswerUiState::Ready,
                                     10000);
            QVERIFY(session.chooseByKey(keys.at(number - 1)));
            QVERIFY(session.mainActionEnabled());
            session.submit();
            QTRY_VERIFY_WITH_TIMEOUT(session.answerState() == AnswerUiState::Locked, 10000);
            QVERIFY(session.answerAccepted());
            QCOMPARE(session.mainActionLabel(), QStringLiteral("Ответ принят"));

            // Time runs out on the service (just past the deadline, so that the reveal is still on when
            // the client reads it): the reveal arrives over the channel.
            service.clock().advance(session.answerSeconds() + 1);
            service.games().tick();
            QTRY_VERIFY_WITH_TIMEOUT(session.hasReveal(), 10000);
            revealTitles.append(session.revealTitle());
            QVERIFY(session.revealSelectedLine().startsWith(QStringLiteral("Ваш ответ: ")));
            QVERIFY(session.options().isEmpty());
            service.clock().advance(devservice::GameEngine::kRevealSeconds);
            service.games().tick();
        }
        QCOMPARE(revealTitles, (QStringList{"Верно!", "Верно!", "Неверно"}));

        QTRY_VERIFY_WITH_TIMEOUT(session.hasResult(), 10000);
        const QJsonArray standings = QJsonObject::fromVariantMap(session.result())["standings"].toArray();
        QCOMPARE(standings.size(), 3);
        QVERIFY(std::any_of(standings.begin(), standings.end(),
                            [](const QJsonValue& row) { return row["own"].toBool(); }));
    }
};

VELMARISA_GUI_TEST_MAIN(TestLiveGamePlay)
#include "test_live_game_play.moc"
