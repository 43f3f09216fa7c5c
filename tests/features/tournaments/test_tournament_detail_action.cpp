// The detail screen's one action over status × registration × eligibility × active game.
#include "features/tournaments/tournament_detail_action.h"

#include <QJsonArray>
#include <QtTest>

using namespace velmarisa;
using Kind = TournamentDetailAction::Kind;

// Lets Kind serve as a test data column and be fetched by QFETCH. The macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(TournamentDetailAction::Kind)

namespace {
// Used both as the id inside the record and as the id handed to the function, so a game counts as
// "this" when its tournamentId equals it.
const QString kId = QStringLiteral("trn-7");

// status; reason codes; eligible; active game: "" none, "this", "other", "this-inactive".
QJsonObject tournament(const QString& status, const QStringList& reasons, bool eligible,
                       const QString& game) {
    QJsonObject record{{"tournamentId", kId},
                       {"status", status},
                       {"eligibility", QJsonObject{{"eligible", eligible},
                                                   {"reasonCodes", QJsonArray::fromStringList(reasons)}}}};
    // An empty string matches no branch and leaves activeGame out of the record altogether.
    // "this-inactive" keeps the matching id but sets active to false and carries no sessionId.
    if (game == QLatin1String("this"))
        record.insert("activeGame",
                      QJsonObject{{"active", true}, {"tournamentId", kId}, {"sessionId", "s-1"}});
    else if (game == QLatin1String("other"))
        record.insert("activeGame",
                      QJsonObject{{"active", true}, {"tournamentId", "trn-8"}, {"sessionId", "s-2"}});
    else if (game == QLatin1String("this-inactive"))
        record.insert("activeGame", QJsonObject{{"active", false}, {"tournamentId", kId}});
    return record;
}
} // namespace

class TestTournamentDetailAction : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void chooses_data() {
        // The columns must stay in the order and with the types in which the rows below stream
        // their values. Plain literals are stored as QString by Qt Test.
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("reasons");
        QTest::addColumn<bool>("eligible");
        QTest::addColumn<QString>("game");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("energetic");

        const QString registered = QStringLiteral("ALREADY_REGISTERED");
        // The rows together fix an order of precedence: finished, active game of this tournament,
        // subscription, registration, profile, identity, and enrolment as the fallback. This row
        // sets the first against the second.
        QTest::newRow("finished beats a game of this tournament")
            << "FINISHED" << QStringList{registered} << false << "this" << false << Kind::results
            << "Посмотреть результаты" << true << false;
        QTest::newRow("finished, never registered")
            << "FINISHED" << QStringList{"REGISTRATION_CLOSED"} << false << "" << false << Kind::results
            << "Посмотреть результаты" << true << false;
        QTest::newRow("running game of this tournament")
            << "RUNNING" << QStringList{registered} << false << "this" << false << Kind::returnToGame
            << "Вернуться в игру" << true << true;
        // The subscription code alone would give a disabled button, as a later row shows. A
        // running game still lets the player back in.
        QTest::newRow("game beats the subscription")
            << "RUNNING" << QStringList{"SUBSCRIPTION_REQUIRED"} << false << "this" << false
            << Kind::returnToGame << "Вернуться в игру" << true << true;
        // The active game belongs to "trn-8" while the record is "trn-7", so the choice is the
        // same as without a game.
        QTest::newRow("game of another tournament changes nothing")
            << "REGISTRATION_OPEN" << QStringList{} << true << "other" << false << Kind::enroll
            << "Участвовать" << true << true;
        // The id matches but active is false, so the game is passed over and the registration
        // decides.
        QTest::newRow("inactive game record of this tournament")
            << "RUNNING" << QStringList{registered} << false << "this-inactive" << false << Kind::enterLobby
            << "Зайти на турнир" << true << true;
        // Both codes are present and the subscription wins, which yields the one kind here that is
        // neither enabled nor energetic.
        QTest::newRow("subscription beats registration")
            << "REGISTRATION_OPEN" << QStringList{registered, "SUBSCRIPTION_REQUIRED"} << false << "" << false
            << Kind::unavailable << "Турнир недоступен" << false << false;
        QTest::newRow("incomplete profile")
            << "REGISTRATION_OPEN" << QStringList{"PROFILE_INCOMPLETE"} << false << "" << false
            << Kind::completeProfile << "Заполнить профиль для участия" << true << false;
        QTest::newRow("registered with an incomplete profile enters")
            << "LOBBY_OPEN" << QStringList{registered, "PROFILE_INCOMPLETE"} << false << "" << false
            << Kind::enterLobby << "Зайти на турнир" << true << true;
        // The identity code comes first in the list, yet the profile is expected: precedence is
        // fixed and does not follow the order of the codes.
        QTest::newRow("profile before identity")
            << "REGISTRATION_OPEN"
            << QStringList{"TOURNAMENT_IDENTITY_CONFIRMATION_REQUIRED", "PROFILE_INCOMPLETE"} << false << ""
            << false << Kind::completeProfile << "Заполнить профиль для участия" << true << false;
        QTest::newRow("identity confirmation")
            << "REGISTRATION_OPEN" << QStringList{"TOURNAMENT_IDENTITY_CONFIRMATION_REQUIRED"} << false << ""
            << false << Kind::confirmIdentity << "Подтвердить имя и город для турниров" << true << false;
        // The status is still REGISTRATION_OPEN, so entering the lobby hangs on the registration
        // and not on LOBBY_OPEN.
        QTest::newRow("registered needing identity enters")
            << "REGISTRATION_OPEN" << QStringList{registered, "TOURNAMENT_IDENTITY_CONFIRMATION_REQUIRED"}
            << false << "" << false << Kind::enterLobby << "Зайти на турнир" << true << true;
        QTest::newRow("eligible") << "REGISTRATION_OPEN" << QStringList{} << true << "" << false
                                  << Kind::enroll << "Участвовать" << true << true;
        // Being busy switches off enabled and nothing else; kind, label and energetic equal those
        // of the row before.
        QTest::newRow("eligible while enrolling") << "REGISTRATION_OPEN" << QStringList{} << true << ""
                                                  << true << Kind::enroll << "Участвовать" << false << true;
        QTest::newRow("registered while enrolling")
            << "LOBBY_OPEN" << QStringList{registered} << false << "" << true << Kind::enterLobby
            << "Зайти на турнир" << false << true;
        // A code without an action of its own falls through to enrolment, and eligible being false
        // disables the button.
        QTest::newRow("not eligible, no special reason")
            << "REGISTRATION_OPEN" << QStringList{"TOURNAMENT_FULL"} << false << "" << false << Kind::enroll
            << "Участвовать" << false << true;
        // CANCELLED has no branch of its own, unlike FINISHED, and ends in the same disabled
        // enrolment.
        QTest::newRow("cancelled") << "CANCELLED" << QStringList{"REGISTRATION_CLOSED"} << false << ""
                                   << false << Kind::enroll << "Участвовать" << false << true;
    }
    void chooses() {
        QFETCH(QString, status);
        QFETCH(QStringList, reasons);
        QFETCH(bool, eligible);
        QFETCH(QString, game);
        QFETCH(bool, busy);
        QFETCH(Kind, kind);
        QFETCH(QString, label);
        QFETCH(bool, enabled);
        QFETCH(bool, energetic);
        const TournamentDetailAction action =
            tournamentDetailAction(tournament(status, reasons, eligible, game), kId, busy);
        QCOMPARE(action.kind, kind);
        QCOMPARE(action.label, label);
        QCOMPARE(action.enabled, enabled);
        QCOMPARE(action.energetic, energetic);
        // Derived from the kind instead of having a column. Returning to the game is energetic but
        // not large, so the two flags cannot be merged.
        QCOMPARE(action.large, kind == Kind::enroll || kind == Kind::enterLobby);
    }

    void eligibleMeansExactlyTrue() {
        QJsonObject record = tournament("REGISTRATION_OPEN", {}, true, "");
        // insert() replaces the whole eligibility object, so the reason codes go too. The text
        // "true" is not a JSON boolean and must not count as eligible.
        record.insert("eligibility", QJsonObject{{"eligible", "true"}});
        QVERIFY(!eligibleToEnrol(record));
        QVERIFY(!tournamentDetailAction(record, kId, false).enabled);
        // With no eligibility at all the record reads as not registered, and the action falls back
        // to enrolment instead of failing.
        record.remove("eligibility");
        QVERIFY(!alreadyRegistered(record));
        QCOMPARE(tournamentDetailAction(record, kId, false).kind, Kind::enroll);
    }
};

QTEST_GUILESS_MAIN(TestTournamentDetailAction)
#include "test_tournament_detail_action.moc"
