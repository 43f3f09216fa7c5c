// How a history entry, a leaderboard item and an award read on screen.
#include "features/ratings/award_rows.h"
#include "features/ratings/award_rules.h"
#include "features/ratings/history_rows.h"
#include "features/ratings/ranking_rows.h"

#include <QJsonDocument>
#include <QtTest>

using namespace velmarisa;

namespace {
// Text that does not parse, or that holds an array, gives an empty object and no error. A typo in
// a literal below would therefore show up as fallback values in the rows.
QJsonObject object(const char* json) {
    return QJsonDocument::fromJson(json).object();
}
} // namespace

// Feeds JSON straight into the functions that build history cards, ranking rows and award rows,
// with no service or event loop involved. Many inputs leave fields out or give them an odd type on
// purpose, because the fallback texts are part of what is checked. For awards, the picture and the
// progress texts are worked out by separate rules, which the last test sets against each other.
class TestRatingRows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void historyCards_data() {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("scoreLine");
        QTest::addColumn<QString>("ratingLine");
        QTest::addColumn<bool>("applied");

        // Basis points are hundredths of a percent: 8750 / 100 = 87.5. A gain gets an explicit
        // plus sign.
        QTest::newRow("accuracy with a fraction")
            << QByteArray(
                   R"({"place":2,"totalScore":12,"accuracyBasisPoints":8750,"ratingState":"APPLIED","ratingDelta":12})")
            << "#2"
            << "12 очков · 87.5% точность"
            << "Рейтинг +12" << true;
        // 9000 basis points are exactly 90 percent and still read "90.0", so at least one decimal
        // is shown. The loss brings its own minus sign, with no plus in front.
        QTest::newRow("whole accuracy keeps a decimal")
            << QByteArray(
                   R"({"place":1,"totalScore":3,"accuracyBasisPoints":9000,"ratingState":"APPLIED","ratingDelta":-7})")
            << "#1"
            << "3 очков · 90.0% точность"
            << "Рейтинг -7" << true;
        // 1 basis point is 0.01 percent, so a second decimal appears when it is needed. An applied
        // rating without ratingDelta reads as +0, not as unrated.
        QTest::newRow("counted without a delta")
            << QByteArray(R"({"place":5,"totalScore":1,"accuracyBasisPoints":1,"ratingState":"APPLIED"})")
            << "#5"
            << "1 очков · 0.01% точность"
            << "Рейтинг +0" << true;
        // Only the APPLIED state counts: the delta of 40 is present but must not be shown while
        // the state is PENDING.
        QTest::newRow("not counted")
            << QByteArray(
                   R"({"place":3,"totalScore":2,"accuracyBasisPoints":5000,"ratingState":"PENDING","ratingDelta":40})")
            << "#3"
            << "2 очков · 50.0% точность"
            << "Без рейтинга" << false;
        // The exact score is a fraction given as strings: 25 / 2 = 12.5, written with a decimal
        // comma, while accuracy uses a point. It takes precedence over the totalScore of 1.
        // Without accuracy, that half of the line and its separator disappear.
        QTest::newRow("exact score wins, no accuracy, no place")
            << QByteArray(R"({"totalScore":1,"totalScoreExact":{"numerator":"25","denominator":"2"}})")
            << "#—"
            << "12,5 очков"
            << "Без рейтинга" << false;
    }
    void historyCards() {
        QFETCH(QByteArray, entry);
        const HistoryCardRow row = historyCardRowOf(QJsonDocument::fromJson(entry).object(), false);
        QTEST(row.place, "place");
        QTEST(row.scoreLine, "scoreLine");
        QTEST(row.ratingLine, "ratingLine");
        QTEST(row.ratingApplied, "applied");
    }

    void rankingRowsMarkTheOwnRowAndTheFirstPlace() {
        const QList<RankingRow> rows = rankingRowsOf(object(R"({
            "items": [{"place":1,"displayName":" Ира ","city":"Омск","accountId":"me","total":900},
                      "not an item",
                      {"place":2,"accountId":"b"},
                      {"place":"1","displayName":"Лев","accountId":7,"tournamentsPlayed":4}],
            "me": {"place":1,"total":900,"accountId":"me"}})"));
        // Four items give three rows, because the string in the list is skipped. The entry after
        // it therefore sits at index 2.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).name(), QStringLiteral("Ира · Омск"));
        // The row is the player's own because its accountId equals the one in "me". The name above
        // was trimmed before the city was joined to it.
        QVERIFY(rows.at(0).own && rows.at(0).first());
        QCOMPARE(rows.at(1).place(), QStringLiteral("2"));
        // This item has only a place and an account id, so its name, avatar and total all come
        // from fallbacks.
        QCOMPARE(rows.at(1).rawName(), QStringLiteral("Участник"));
        QCOMPARE(rows.at(1).avatarKey(), QStringLiteral("avatar-neon-bird"));
        QCOMPARE(rows.at(1).total(), QStringLiteral("0"));
        QVERIFY(!rows.at(1).own && !rows.at(1).first());
        // first() goes by the place and not by the position in the list: this is the third row,
        // and its place is the string "1", which is read like a number.
        QVERIFY(rows.at(2).first());
        QCOMPARE(rows.at(2).tournamentsPlayed(), QStringLiteral("4"));

        // Without an account id in "me" no row is the player's own, even one without an account id.
        const QList<RankingRow> anonymous =
            rankingRowsOf(object(R"({"items":[{"place":3}],"me":{"place":3}})"), QStringLiteral("Игрок"));
        QVERIFY(!anonymous.at(0).own);
        // The second argument replaces "Участник" as the name for an item without displayName.
        QCOMPARE(anonymous.at(0).rawName(), QStringLiteral("Игрок"));
    }

    // The picture's name comes from a known badge key, else from the stable code, else it is
    // "first_flight". A suffix is then added: none once earned, "_secret" for a hidden award,
    // "_locked" for one still on the way.
    void awardPictures_data() {
        QTest::addColumn<QByteArray>("award");
        QTest::addColumn<QString>("asset");

        // earnedAt alone is enough for the complete picture; there is no progress in this award.
        QTest::newRow("known badge key, earned")
            << QByteArray(R"({"badge":{"key":"accuracy_80"},"earnedAt":"2026-01-01T00:00:00Z"})")
            << "accuracy_80";
        QTest::newRow("known badge key, on the way")
            << QByteArray(R"({"badge":{"key":"accuracy_80"},"progress":{"current":1,"target":5}})")
            << "accuracy_80_locked";
        // Here an older key is mapped to a current picture. "completed": true counts as earned
        // even without any numbers.
        QTest::newRow("older badge key")
            << QByteArray(R"({"badge":{"key":"badge-speed"},"progress":{"completed":true}})") << "streak_5";
        // "x" is not a known key, so the stable code decides. With 10 of 10 the target is reached,
        // and no suffix is added although earnedAt is absent.
        QTest::newRow("stable code when the key is unknown")
            << QByteArray(
                   R"({"badge":{"key":"x"},"stableCode":"wins_10","progress":{"current":10,"target":10}})")
            << "wins_10";
        QTest::newRow("the old first win code")
            << QByteArray(R"({"stableCode":"iphone_qa_first_win","progress":{"current":0,"target":1}})")
            << "first_victory_locked";
        QTest::newRow("nothing known")
            << QByteArray(R"({"stableCode":"mystery","progress":{"current":0,"target":2}})")
            << "first_flight_locked";
        // The title by itself marks the award as secret. The known key still picks the picture,
        // and "_secret" takes the place of the "_locked" that 0 of 1 would otherwise give.
        QTest::newRow("secret by title")
            << QByteArray(
                   R"({"title":"Секретное достижение","badge":{"key":"streak_10"},"progress":{"current":0,"target":1}})")
            << "streak_10_secret";
        QTest::newRow("secret by visibility")
            << QByteArray(R"({"visibility":"HIDDEN_UNTIL_EARNED","progress":{"current":0}})")
            << "first_flight_secret";
        QTest::newRow("no progress counts 0 of 1")
            << QByteArray(R"({"badge":{"key":"wins_50"}})") << "wins_50_locked";
    }
    void awardPictures() {
        QFETCH(QByteArray, award);
        QFETCH(QString, asset);
        QCOMPARE(arenaAwardAsset(QJsonDocument::fromJson(award).object()),
                 QStringLiteral("assets/production_visuals/achievements/v2/") + asset +
                     QStringLiteral(".png"));
    }

    // Earned but with progress short of its target: the complete picture, yet the card and the collection
    // go by the progress.
    void anEarnedAwardShortOfItsTargetReadsByItsProgress() {
        const AwardRow row = awardRowOf(object(
            R"({"title":"Серия","badge":{"key":"streak_5"},"earnedAt":"2026-02-01T10:00:00Z","progress":{"current":2,"target":5},"xpReward":50})"));
        QCOMPARE(row.asset, QStringLiteral("assets/production_visuals/achievements/v2/streak_5.png"));
        QVERIFY(!row.reached);
        QCOMPARE(row.caption, QStringLiteral("2 из 5"));
        QCOMPARE(row.sheetProgress, QStringLiteral("Прогресс: 2 / 5"));
        QCOMPARE(row.previewStatus, QStringLiteral("2 / 5"));
        // 2 / 5 = 0.4; the earned date does not push the bar to full.
        QCOMPARE(row.progress, 0.4);
        QCOMPARE(row.xp, QStringLiteral("Награда: 50 XP"));

        // 7.9 of 3 is past the target, so progress is capped at 1.0 and the texts say that the
        // award is open. The card and the sheet have different fallback titles, and an award
        // without xpReward has an empty XP line.
        const AwardRow untitled = awardRowOf(object(R"({"progress":{"current":7.9,"target":3}})"));
        QCOMPARE(untitled.title, QStringLiteral("Награда"));
        QCOMPARE(untitled.sheetTitle, QStringLiteral("Достижение"));
        QVERIFY(untitled.reached);
        QCOMPARE(untitled.progress, 1.0);
        QCOMPARE(untitled.caption, QStringLiteral("Награда открыта"));
        QCOMPARE(untitled.sheetProgress, QStringLiteral("Достижение открыто"));
        QCOMPARE(untitled.xp, QString());

        // A target of 0 cannot be divided by and -1 lies below the range; the result has to be a
        // plain 0.0.
        const AwardRow noTarget = awardRowOf(object(R"({"progress":{"current":-1,"target":0}})"));
        QCOMPARE(noTarget.progress, 0.0);
    }
};

QTEST_GUILESS_MAIN(TestRatingRows)
#include "test_rating_rows.moc"
