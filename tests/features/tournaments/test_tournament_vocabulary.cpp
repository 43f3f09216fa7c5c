// The tournament and league vocabulary: labels, messages and asset paths for every kind of input.
#include "features/ratings/league_vocabulary.h"
#include "features/tournaments/tournament_labels.h"
#include "features/tournaments/tournament_vocabulary.h"
#include "format/league_badges.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace velmarisa;

// addColumn and QFETCH in the badge test carry values through Qt's meta-type system, so the
// optional type is declared to it. The declaration specialises a Qt template, so it has to stay at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
// Turns a row's text into one JSON value. The text is wrapped in brackets because QJsonDocument
// takes only an array or an object at the top level: 5 becomes [5], and first() gives back the 5.
// Rows must hold valid JSON, because text that fails to parse comes back as Undefined and would
// quietly test the absent case.
QJsonValue jsonValue(const QByteArray& text) {
    // Empty bytes stand for a field that is absent. That is Undefined, which differs from the JSON
    // null produced by the text "null"; several tables have a row for both.
    if (text.isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    return QJsonDocument::fromJson("[" + text + "]").array().first();
}
} // namespace

// Most slots come in pairs: the one ending in _data fills a table, and QtTest runs its partner
// once per row, with QFETCH reading the columns by name. Those pairs check the free functions on
// JSON values or plain Qt types. The last slot has no table and checks the two vocabulary objects,
// which take QVariant values, for the same answers.
class TestTournamentVocabulary : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void status_data() {
        QTest::addColumn<QByteArray>("record");
        // QtTest stores a plain string literal in a row as a QString, which is why this column has
        // that type and the labels need no wrapping. Byte array cells must be wrapped explicitly,
        // since a row value has to match its column's type exactly.
        QTest::addColumn<QString>("label");
        QTest::newRow("running") << QByteArray(R"({"status":"RUNNING"})") << "СЕЙЧАС В ЭФИРЕ";
        QTest::newRow("running in lower case") << QByteArray(R"({"status":"running"})") << "СЕЙЧАС В ЭФИРЕ";
        QTest::newRow("in progress") << QByteArray(R"({"status":"IN_PROGRESS"})") << "СЕЙЧАС В ЭФИРЕ";
        QTest::newRow("live") << QByteArray(R"({"status":"Live"})") << "СЕЙЧАС В ЭФИРЕ";
        QTest::newRow("finished") << QByteArray(R"({"status":"FINISHED"})") << "ЗАВЕРШЁН";
        QTest::newRow("completed") << QByteArray(R"({"status":"completed"})") << "ЗАВЕРШЁН";
        QTest::newRow("lobby from state") << QByteArray(R"({"state":"LOBBY_OPEN"})") << "ЛОББИ ОТКРЫТО";
        // REGISTRATION_OPEN is answered although state says LIVE, so state counts only when status
        // gives nothing.
        QTest::newRow("status wins over state")
            << QByteArray(R"({"status":"REGISTRATION_OPEN","state":"LIVE"})") << "РЕГИСТРАЦИЯ";
        // A null status is treated like a missing one. If only the key's presence were tested,
        // this row would give "СКОРО" instead of the live label.
        QTest::newRow("null status reads state")
            << QByteArray(R"({"status":null,"state":"LIVE"})") << "СЕЙЧАС В ЭФИРЕ";
        // FINALIZING and CANCELLED have no label of their own and get the same "СКОРО" as a record
        // with neither field.
        QTest::newRow("finalizing") << QByteArray(R"({"status":"FINALIZING"})") << "СКОРО";
        QTest::newRow("cancelled") << QByteArray(R"({"status":"CANCELLED"})") << "СКОРО";
        QTest::newRow("neither") << QByteArray("{}") << "СКОРО";
        QTest::newRow("number") << QByteArray(R"({"status":3})") << "СКОРО";
    }
    void status() {
        QFETCH(QByteArray, record);
        QFETCH(QString, label);
        QCOMPARE(tournamentStatus(QJsonDocument::fromJson(record).object()), label);
    }

    void mode_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("label");
        QTest::newRow("individual") << QByteArray(R"("individual")") << "Личный зачёт";
        QTest::newRow("team in capitals") << QByteArray(R"("TEAM")") << "Командный";
        // Dash and underscore spellings name the same mode, and case is ignored, so
        // "erudit-marathon" and "Erudit_Marathon" must give one label.
        QTest::newRow("marathon with dash") << QByteArray(R"("erudit-marathon")") << "Эрудит-лото (марафон)";
        QTest::newRow("marathon with underscore")
            << QByteArray(R"("Erudit_Marathon")") << "Эрудит-лото (марафон)";
        QTest::newRow("quick choice with dash") << QByteArray(R"("quick-choice")") << "Быстрый выбор";
        QTest::newRow("quick choice with underscore") << QByteArray(R"("quick_choice")") << "Быстрый выбор";
        QTest::newRow("absent") << QByteArray() << "Эрудит";
        QTest::newRow("null") << QByteArray("null") << "Эрудит";
        // The cell holds two quote characters, so it is not empty bytes: it parses to an empty
        // JSON string. It gets the default label, as absent and null do.
        QTest::newRow("empty text") << QByteArray(R"("")") << "Эрудит";
        // A mode that is not recognised is shown as its own text in lower case rather than
        // replaced by the default, so "Blitz-DUEL" gives "blitz-duel".
        QTest::newRow("unknown shown lower-cased") << QByteArray(R"("Blitz-DUEL")") << "blitz-duel";
        // A finished label is not recognised as a mode. It goes down the same path as unknown text
        // and loses its capital.
        QTest::newRow("Russian label lower-cased") << QByteArray(R"("Командный")") << "командный";
        QTest::newRow("number as text") << QByteArray("5") << "5";
    }
    void mode() {
        QFETCH(QByteArray, value);
        QFETCH(QString, label);
        QCOMPARE(gameMode(jsonValue(value)), label);
    }

    void eligibilityMessage_data() {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("message");
        // Only one message is shown, so the codes have a rank: author, upgrade, profile, capacity,
        // age, with a closed registration also ahead of capacity. In the rows with several ranked
        // codes the winner is never listed first, so an implementation that took the first code
        // would fail.
        QTest::newRow("author first")
            << QStringList{"AGE_RESTRICTED", "AUTHOR_PARTICIPATION_FORBIDDEN", "UPGRADE_REQUIRED"}
            << "Вы автор этого турнира. Участие может разрешить администратор.";
        QTest::newRow("upgrade before profile") << QStringList{"PROFILE_INCOMPLETE", "UPGRADE_REQUIRED"}
                                                << "Для этого турнира обновите Велмарису до последней версии";
        QTest::newRow("profile before capacity")
            << QStringList{"CAPACITY_REACHED", "PROFILE_INCOMPLETE"}
            << "Для участия заполните в профиле имя, фамилию, город и дату рождения";
        QTest::newRow("closed before capacity")
            << QStringList{"CAPACITY_REACHED", "REGISTRATION_CLOSED"} << "Регистрация закрыта";
        QTest::newRow("capacity before age")
            << QStringList{"AGE_RESTRICTED", "CAPACITY_REACHED"} << "Все места заняты";
        QTest::newRow("age") << QStringList{"AGE_RESTRICTED"}
                             << "Турнир недоступен для вашей возрастной группы";
        // These codes have no message of their own, so the general one is used, just as for an
        // empty set.
        QTest::newRow("only codes that change the action")
            << QStringList{"SUBSCRIPTION_REQUIRED", "TOURNAMENT_IDENTITY_CONFIRMATION_REQUIRED"}
            << "Участие сейчас недоступно";
        QTest::newRow("empty") << QStringList{} << "Участие сейчас недоступно";
        // Codes are compared exactly, unlike statuses and modes, where case is ignored.
        QTest::newRow("case matters") << QStringList{"capacity_reached"} << "Участие сейчас недоступно";
    }
    void eligibilityMessage() {
        QFETCH(QStringList, codes);
        QFETCH(QString, message);
        // The list becomes a set here, which drops order and duplicates; the rank alone can decide
        // the message.
        QCOMPARE(eligibility(QSet<QString>(codes.begin(), codes.end())), message);
    }

    void leagueLabel_data() {
        QTest::addColumn<QByteArray>("codes");
        QTest::addColumn<QString>("label");
        // Absent, empty and non-array values all mean that no league restriction is shown. A bare
        // "school" is not taken as a list of one.
        QTest::newRow("absent") << QByteArray() << "Все лиги";
        QTest::newRow("empty") << QByteArray("[]") << "Все лиги";
        QTest::newRow("not an array") << QByteArray(R"("school")") << "Все лиги";
        QTest::newRow("one") << QByteArray(R"(["school"])") << "Школьная лига";
        QTest::newRow("two in given order")
            << QByteArray(R"(["youth","school"])") << "Юношеская лига · Школьная лига";
        QTest::newRow("repeats named once")
            << QByteArray(R"(["school","school2","school"])") << "Школьная лига · Школьная лига 2";
        // Duplicates are removed by name, not by code: "school" and "alias" differ but share a
        // name in the table below, so it appears once.
        QTest::newRow("same name twice") << QByteArray(R"(["school","alias"])") << "Школьная лига";
        // One code without a name replaces the whole label, although "school" could be named. A
        // partial list would hide that other leagues are allowed too.
        QTest::newRow("unknown code")
            << QByteArray(R"(["school","masters"])") << "Для участников выбранных лиг";
        // This name is two spaces, which counts as having no name.
        QTest::newRow("blank name") << QByteArray(R"(["blank"])") << "Для участников выбранных лиг";
        // The number 7 is looked up under the text key "7".
        QTest::newRow("number matched as text") << QByteArray("[7]") << "Седьмая";
    }
    void leagueLabel() {
        QFETCH(QByteArray, codes);
        QFETCH(QString, label);
        const QHash<QString, QString> names{{"school", "Школьная лига"},
                                            {"school2", "Школьная лига 2"},
                                            {"alias", "Школьная лига"},
                                            {"youth", "Юношеская лига"},
                                            {"blank", "  "},
                                            {"7", "Седьмая"}};
        QCOMPARE(tournamentLeagueLabel(jsonValue(codes), names), label);
        // With no names loaded even a known code falls back to the general wording. The check does
        // not depend on the row, so it simply repeats with each one.
        QCOMPARE(tournamentLeagueLabel(jsonValue(R"(["school"])"), {}), "Для участников выбранных лиг");
    }

    void trophy_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QString>("asset");
        const QString base = QStringLiteral("assets/production_visuals/v4/trophies/");
        QTest::newRow("first") << QByteArray(R"("trophy-01")") << base + "trophy-01.webp";
        QTest::newRow("tenth") << QByteArray(R"("trophy-10")") << base + "trophy-10.webp";
        // Keys trophy-01 and trophy-10 are kept, while 11 falls back to the first trophy. The rows
        // below show that the key must match exactly: two digits, lower case and text, so neither
        // "trophy-7" nor the number 7 selects the seventh.
        QTest::newRow("eleventh") << QByteArray(R"("trophy-11")") << base + "trophy-01.webp";
        QTest::newRow("no leading zero") << QByteArray(R"("trophy-7")") << base + "trophy-01.webp";
        QTest::newRow("capitals") << QByteArray(R"("TROPHY-07")") << base + "trophy-01.webp";
        QTest::newRow("number") << QByteArray("7") << base + "trophy-01.webp";
        QTest::newRow("absent") << QByteArray() << base + "trophy-01.webp";
    }
    void trophy() {
        QFETCH(QByteArray, key);
        QFETCH(QString, asset);
        QCOMPARE(tournamentTrophyAsset(jsonValue(key)), asset);
    }

    void badge_data() {
        QTest::addColumn<std::optional<QString>>("badgeKey");
        QTest::addColumn<std::optional<QString>>("leagueCode");
        QTest::addColumn<std::optional<QString>>("asset");
        // Returns an optional rather than a QString so that the cell has exactly the column's
        // type.
        const auto asset = [](const char* badge) {
            return std::optional<QString>(QStringLiteral("assets/league_badges/%1.png").arg(badge));
        };
        const std::optional<QString> none;
        QTest::newRow("badge key") << std::optional<QString>("gold") << none << asset("gold");
        // Spaces are trimmed and the "league-" prefix is dropped before the name is looked up: "
        // league-diamond " becomes "diamond".
        QTest::newRow("prefixed and padded key")
            << std::optional<QString>("  league-diamond ") << none << asset("diamond");
        // The code alone would give "legendary", as the masters row shows, so "bronze" proves that
        // a usable key is preferred.
        QTest::newRow("key wins over code") << std::optional<QString>("league-bronze")
                                            << std::optional<QString>("masters") << asset("bronze");
        // "ruby" is not a known badge, so the lookup moves on to the league code, and "elite" is
        // accepted as a badge name itself. Other codes, such as "premier_b", are translated by a
        // table.
        QTest::newRow("unknown key, code is a badge")
            << std::optional<QString>("league-ruby") << std::optional<QString>("elite") << asset("elite");
        QTest::newRow("code from the table") << none << std::optional<QString>("premier_b") << asset("elite");
        QTest::newRow("children") << none << std::optional<QString>("children") << asset("novice");
        QTest::newRow("masters") << std::optional<QString>("") << std::optional<QString>("masters")
                                 << asset("legendary");
        // Removing one prefix leaves "league-gold", which is not a badge name. Stripping
        // repeatedly would wrongly find "gold".
        QTest::newRow("only the first prefix removed")
            << std::optional<QString>("league-league-gold") << none << none;
        QTest::newRow("unknown code") << none << std::optional<QString>("legends") << none;
        QTest::newRow("nothing") << none << none << none;
        QTest::newRow("capitals are not names") << std::optional<QString>("GOLD") << none << none;
    }
    void badge() {
        QFETCH(std::optional<QString>, badgeKey);
        QFETCH(std::optional<QString>, leagueCode);
        QFETCH(std::optional<QString>, asset);
        QCOMPARE(leagueBadgeAsset(badgeKey, leagueCode), asset);
    }

    void publicNames_data() {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("children") << QByteArray(R"("children")") << "Детская лига";
        QTest::newRow("school") << QByteArray(R"("school")") << "Школьная лига";
        QTest::newRow("youth") << QByteArray(R"("youth")") << "Юношеская лига";
        QTest::newRow("student") << QByteArray(R"("student")") << "Студенческая лига";
        QTest::newRow("young adult") << QByteArray(R"("young_adult")") << "Молодёжная лига";
        QTest::newRow("higher") << QByteArray(R"("higher")") << "Высшая лига";
        QTest::newRow("premier b") << QByteArray(R"("premier_b")") << "Премьер-лига «Б»";
        QTest::newRow("premier a") << QByteArray(R"("premier_a")") << "Премьер-лига «А»";
        QTest::newRow("super") << QByteArray(R"("super")") << "Суперлига";
        QTest::newRow("masters") << QByteArray(R"("masters")") << "Лига мастеров";
        // League codes are matched exactly; anything else, including null and absent, gets the
        // bare word "Лига".
        QTest::newRow("capitals") << QByteArray(R"("MASTERS")") << "Лига";
        QTest::newRow("unknown") << QByteArray(R"("legends")") << "Лига";
        QTest::newRow("none") << QByteArray("null") << "Лига";
        QTest::newRow("absent") << QByteArray() << "Лига";
    }
    void publicNames() {
        QFETCH(QByteArray, code);
        QFETCH(QString, name);
        QCOMPARE(publicLeagueName(jsonValue(code)), name);
    }

    // The views hand over JS values: objects as maps, absent values as undefined or null.
    void viewsGetTheSameWords() {
        const TournamentVocabulary vocabulary;
        QCOMPARE(vocabulary.tournamentStatus(QVariantMap{{"state", "lobby_open"}}), "ЛОББИ ОТКРЫТО");
        QCOMPARE(vocabulary.tournamentStatus(QVariant()), "СКОРО");
        QCOMPARE(vocabulary.gameMode(QVariant()), "Эрудит");
        // A QVariant holding nullptr is how a JS null arrives, while the invalid QVariant above is
        // undefined. Both must give the default.
        QCOMPARE(vocabulary.gameMode(QVariant::fromValue(nullptr)), "Эрудит");
        // This call takes the whole tournament record and finds the codes under
        // eligibility.reasonCodes itself, unlike the free function, which is given a set. The
        // profile message wins although capacity is listed first.
        QCOMPARE(vocabulary.eligibility(QVariantMap{
                     {"eligibility",
                      QVariantMap{{"eligible", false},
                                  {"reasonCodes", QVariantList{"CAPACITY_REACHED", "PROFILE_INCOMPLETE"}}}}}),
                 "Для участия заполните в профиле имя, фамилию, город и дату рождения");
        QCOMPARE(vocabulary.tournamentLeagueLabel(QVariantList{"school", "youth"},
                                                  {{"school", "Школьная лига"}, {"youth", "Юношеская лига"}}),
                 "Школьная лига · Юношеская лига");
        QCOMPARE(vocabulary.tournamentTrophyAsset(QVariant()),
                 "assets/production_visuals/v4/trophies/trophy-01.webp");
        const LeagueVocabulary leagues;
        QCOMPARE(leagues.leagueBadgeAsset(QVariant(), "school"), "assets/league_badges/bronze.png");
        // No badge comes out as an empty QString here, where the free function returns an empty
        // optional.
        QCOMPARE(leagues.leagueBadgeAsset(QVariant::fromValue(nullptr), QVariant()), QString());
        QCOMPARE(leagues.publicLeagueName("super"), "Суперлига");
    }
};

// Creates only a QCoreApplication, so the test runs without a display. The .moc include after it
// is needed because a Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestTournamentVocabulary)
#include "test_tournament_vocabulary.moc"
