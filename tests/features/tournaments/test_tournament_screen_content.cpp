// What the detail, rules and lobby screens make of a record: facts, rule steps, the countdown and the
// active-game test.
#include "features/gameplay/active_game.h"
#include "features/tournaments/lobby_countdown.h"
#include "features/tournaments/lobby_participant_count.h"
#include "features/tournaments/tournament_detail_content.h"
#include "features/tournaments/tournament_hero.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <QtTest>

using namespace velmarisa;

namespace {
// Text that is not valid JSON, or is not an object, gives an empty object without any error. A
// typing slip in a row's JSON therefore behaves like "{}" and can look like a row about absent
// fields.
QJsonObject parse(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// Returns a marker that no fact would show, so a caption that has disappeared is told apart from a
// fact whose value is empty or a dash.
QString factValue(const QJsonObject& record, const QString& caption) {
    for (const TournamentFact& fact : tournamentFacts(record)) {
        if (fact.caption == caption)
            return fact.value;
    }
    return QStringLiteral("<missing>");
}
} // namespace

// Each check calls a plain function on a hand-written record, with no service or event loop
// involved. A slot ending in _data fills the table for the slot of the same name, which runs once
// per row; column names and types must match the QFETCH lines exactly.
class TestTournamentScreenContent : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void facts_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("value");
        QTest::newRow("organiser absent") << QByteArray("{}") << "Организатор"
                                          << "Велмариса";
        QTest::newRow("organiser") << QByteArray(R"({"organizer":"Клуб знатоков"})") << "Организатор"
                                   << "Клуб знатоков";
        // The two halves have different defaults: no registered count reads as 0, while no
        // capacity reads as a dash, since the limit is not known.
        QTest::newRow("seats absent") << QByteArray("{}") << "Участники"
                                      << "0/—";
        QTest::newRow("seats") << QByteArray(R"({"registeredCount":12,"capacity":40})") << "Участники"
                               << "12/40";
        QTest::newRow("questions absent") << QByteArray("{}") << "Вопросы"
                                          << "—";
        QTest::newRow("duration") << QByteArray(R"({"expectedDurationMinutes":25})") << "Длительность"
                                  << "25 мин";
        // An explicit null must read the same as a missing field, not as zero minutes.
        QTest::newRow("duration absent")
            << QByteArray(R"({"expectedDurationMinutes":null})") << "Длительность"
            << "—";
        // A start that cannot be parsed gives a phrase for the player instead of the raw text or
        // an empty date.
        QTest::newRow("start unknown") << QByteArray(R"({"startAt":"soon"})") << "Начало игры"
                                       << "Дата уточняется";
    }
    void facts() {
        QFETCH(QByteArray, record);
        QFETCH(QString, caption);
        QFETCH(QString, value);
        QCOMPARE(factValue(parse(record), caption), value);
    }

    // Uses an empty record, so it also shows that all eight facts are present when the service
    // sends nothing.
    void factsKeepTheirOrderAndDivider() {
        QStringList captions;
        QStringList belowDivider;
        for (const TournamentFact& fact : tournamentFacts({})) {
            captions.append(fact.caption);
            if (fact.afterDivider)
                belowDivider.append(fact.caption);
        }
        // The inner parentheses are needed: without them the preprocessor would split the list at
        // its commas into extra macro arguments.
        QCOMPARE(captions, (QStringList{"Открытие регистрации", "Закрытие регистрации", "Начало игры",
                                        "Вопросы", "Участники", "Организатор", "Длительность", "Формат"}));
        // The flag marks the one fact that the divider comes before, not everything below it:
        // "Формат" follows "Длительность" but does not carry it.
        QCOMPARE(belowDivider, QStringList{"Длительность"});
    }

    void ruleSteps_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // With no timing at all the answer time falls back to 20 seconds, and an unknown question
        // count shows as a dash.
        QTest::newRow("no timing") << QByteArray("{}") << "— вопросов"
                                   << "На ответ — 20 секунд";
        // When both times are given, answerSeconds wins: 12 is shown and the 30 of
        // questionDurationSeconds is ignored.
        QTest::newRow("answer seconds first")
            << QByteArray(R"({"questionCount":15,"answerSeconds":12,"questionDurationSeconds":30})")
            << "15 вопросов"
            << "На ответ — 12 секунд";
        QTest::newRow("question duration") << QByteArray(R"({"questionDurationSeconds":30})") << "— вопросов"
                                           << "На ответ — 30 секунд";
    }
    void ruleSteps() {
        QFETCH(QByteArray, record);
        QFETCH(QString, first);
        QFETCH(QString, second);
        const QList<TournamentRuleStep> steps = tournamentRuleSteps(parse(record));
        // Checked before indexing, because a failed comparison ends the test here and the reads up
        // to steps[3] stay in range.
        QCOMPARE(steps.size(), 4);
        QCOMPARE(steps[0].headline, first);
        QCOMPARE(steps[1].headline, second);
        QCOMPARE(steps[3].headline, QStringLiteral("Ответ нельзя изменить"));
    }

    void rulesBody_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("body");
        QTest::newRow("no materials") << QByteArray("{}") << false << QString();
        QTest::newRow("other kinds only")
            << QByteArray(R"({"materials":[{"kind":"FAQ","body":"x"}]})") << false << QString();
        // The number 7 is not an object and must be stepped over, as must the FAQ entry. Of the
        // two RULES entries the first in the array wins, so "Вторые" is not returned. The two raw
        // strings join into one JSON text.
        QTest::newRow("first rules material")
            << QByteArray(R"({"materials":[7,{"kind":"FAQ","body":"x"},{"kind":"RULES","body":"Первые"},)"
                          R"({"kind":"RULES","body":"Вторые"}]})")
            << true << "Первые";
        // Rules that exist without a body give a present but empty text, which differs from having
        // no rules at all.
        QTest::newRow("rules without body")
            << QByteArray(R"({"materials":[{"kind":"RULES"}]})") << true << QString();
    }
    void rulesBody() {
        QFETCH(QByteArray, record);
        QFETCH(bool, present);
        QFETCH(QString, body);
        const std::optional<QString> found = tournamentRulesBody(parse(record));
        // Presence is compared on its own, because value_or turns both "no rules" and "empty
        // rules" into the same empty string.
        QCOMPARE(found.has_value(), present);
        QCOMPARE(found.value_or(QString()), body);
    }

    // Every row is measured from the fixed moment in countdown(), 12:00:00 UTC on 5 March 2025.
    void countdown_data() {
        QTest::addColumn<QJsonValue>("start");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        // The start lies an hour before that moment; the countdown stops at zero and does not go
        // negative. An absent or unreadable start gives the same zeros.
        QTest::newRow("past") << QJsonValue("2025-03-05T11:00:00Z") << "00:00:00"
                              << "До начала 00 часов 00 минут 00 секунд";
        QTest::newRow("absent") << QJsonValue() << "00:00:00"
                                << "До начала 00 часов 00 минут 00 секунд";
        QTest::newRow("unreadable") << QJsonValue("завтра") << "00:00:00"
                                    << "До начала 00 часов 00 минут 00 секунд";
        QTest::newRow("minutes and seconds") << QJsonValue("2025-03-05T12:04:09Z") << "00:04:09"
                                             << "До начала 00 часов 04 минут 09 секунд";
        // From 12:00:00 on the 5th to 18:00:01 on the 6th is 24 + 6 hours and one second. Hours
        // run on past 24 and no day part appears.
        QTest::newRow("30 hours, not wrapped") << QJsonValue("2025-03-06T18:00:01Z") << "30:00:01"
                                               << "До начала 30 часов 00 минут 01 секунд";
        // Four and a half days make 108 hours, so the hour field must be able to grow beyond two
        // digits.
        QTest::newRow("over 99 hours") << QJsonValue("2025-03-10T00:00:00Z") << "108:00:00"
                                       << "До начала 108 часов 00 минут 00 секунд";
        // The offset has to be applied: 15:30 at +03:00 is 12:30 UTC, half an hour away. Reading
        // it as 15:30 UTC would give 03:30:00.
        QTest::newRow("offset zone") << QJsonValue("2025-03-05T15:30:00+03:00") << "00:30:00"
                                     << "До начала 00 часов 30 минут 00 секунд";
    }
    void countdown() {
        QFETCH(QJsonValue, start);
        QFETCH(QString, text);
        QFETCH(QString, label);
        // A fixed clock is passed in, so the result does not depend on when or in which time zone
        // the test runs.
        const QDateTime now(QDate(2025, 3, 5), QTime(12, 0), QTimeZone::utc());
        const LobbyCountdown countdown = lobbyCountdown(start, now);
        QCOMPARE(countdown.text(), text);
        QCOMPARE(countdown.accessibleLabel(), label);
    }

    void lobbyParticipants_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<int>("count");
        QTest::newRow("neither") << QByteArray(R"({"participants":[]})") << 0;
        // participantCount is preferred when both are present, so 5 is returned and not 9.
        QTest::newRow("participant count first")
            << QByteArray(R"({"participantCount":5,"registeredCount":9})") << 5;
        // A fractional count is cut and not rounded: 9.8 gives 9, not 10.
        QTest::newRow("registered count") << QByteArray(R"({"registeredCount":9.8})") << 9;
        // A null participantCount counts as absent and falls through to registeredCount; it must
        // not be read as 0.
        QTest::newRow("null participant count")
            << QByteArray(R"({"participantCount":null,"registeredCount":4})") << 4;
        // A count sent as text is still read as a number.
        QTest::newRow("text") << QByteArray(R"({"participantCount":"7"})") << 7;
    }
    void lobbyParticipants() {
        QFETCH(QByteArray, record);
        QFETCH(int, count);
        QCOMPARE(lobbyParticipantCount(parse(record)), count);
    }

    void activeGameForTournament_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("matches");
        // The one row that matches: active is true, the tournament is the asked one, and there is
        // a session to open. Each row below breaks a single one of these conditions.
        QTest::newRow("this game") << QByteArray(R"({"active":true,"tournamentId":"t1","sessionId":"s"})")
                                   << true;
        QTest::newRow("empty session")
            << QByteArray(R"({"active":true,"tournamentId":"t1","sessionId":""})") << false;
        QTest::newRow("no session") << QByteArray(R"({"active":true,"tournamentId":"t1"})") << false;
        QTest::newRow("other tournament")
            << QByteArray(R"({"active":true,"tournamentId":"t2","sessionId":"s"})") << false;
        QTest::newRow("not active") << QByteArray(R"({"active":false,"tournamentId":"t1","sessionId":"s"})")
                                    << false;
        // Unlike the participant count, this flag is not converted: the text "true" does not make
        // a game active.
        QTest::newRow("active as text")
            << QByteArray(R"({"active":"true","tournamentId":"t1","sessionId":"s"})") << false;
    }
    void activeGameForTournament() {
        QFETCH(QByteArray, record);
        QFETCH(bool, matches);
        QCOMPARE(isActiveGameForTournament(parse(record), QStringLiteral("t1")), matches);
    }

    void heroCard_data() {
        QTest::addColumn<QByteArray>("record"); // empty: no tournament
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("startPattern");
        QTest::addColumn<QString>("trophy");
        QTest::addColumn<QString>("action");
        // Digits are left open because the shown day and hour may depend on the local time zone.
        // The year can be fixed, since 20 December 15:00 UTC falls in 2026 in every zone.
        const QString dateTime = QStringLiteral(R"(\d\d\.\d\d\.2026 · \d\d:\d\d)");
        QTest::newRow("none") << QByteArray() << "НОВЫЕ ИГРЫ СКОРО"
                              << "Выбери свой\nследующий вызов"
                              << "^Здесь появятся ближайшие турниры\\.$"
                              << "assets/production_visuals/v4/trophies/trophy-01.webp"
                              << "Найти турнир";
        QTest::newRow("registered with questions")
            << QByteArray(
                   R"({"title":"Кубок","registrationStatus":"REGISTERED","startAt":"2026-12-20T15:00:00Z",
                              "questionCount":12,"trophyKey":"trophy-07"})")
            << "ВАШ ТУРНИР"
            << "Кубок"
            << "^" + dateTime + " · 12 вопросов$"
            << "assets/production_visuals/v4/trophies/trophy-07.webp"
            << "Открыть турнир";
        // The registration status is compared with its case, so "registered" does not make this
        // the player's own tournament. A missing title, question count and trophy key each have
        // their own fallback: a general title, no suffix and trophy-01.
        QTest::newRow("not registered, no count, untitled")
            << QByteArray(R"({"registrationStatus":"registered","startAt":"2026-12-20T15:00:00Z"})")
            << "БЛИЖАЙШИЙ ТУРНИР"
            << "Турнир"
            << "^" + dateTime + "$"
            << "assets/production_visuals/v4/trophies/trophy-01.webp"
            << "Открыть турнир";
        // The text for an unreadable date is left open; the pattern only demands that no "·"
        // appears, so a null question count adds no suffix.
        QTest::newRow("unreadable start")
            << QByteArray(R"({"title":"Кубок","startAt":"скоро","questionCount":null})") << "БЛИЖАЙШИЙ ТУРНИР"
            << "Кубок"
            << "^[^·]*$"
            << "assets/production_visuals/v4/trophies/trophy-01.webp"
            << "Открыть турнир";
    }
    void heroCard() {
        QFETCH(QByteArray, record);
        QFETCH(QString, caption);
        QFETCH(QString, title);
        QFETCH(QString, startPattern);
        QFETCH(QString, trophy);
        QFETCH(QString, action);
        // Empty bytes stand for no tournament at all and become an empty optional. An object
        // without fields would be a different case: a tournament where everything is absent.
        const TournamentHeroContent hero = tournamentHeroContent(
            record.isEmpty() ? std::nullopt : std::optional<QJsonObject>(parse(record.constData())));
        QCOMPARE(hero.caption, caption);
        // Only the card without a tournament expects a second title line, so the two are joined
        // just when that line is filled; otherwise a stray line break would fail the other rows.
        QCOMPARE(hero.secondTitleLine.isEmpty() ? hero.title : hero.title + "\n" + hero.secondTitleLine,
                 title);
        QVERIFY2(QRegularExpression(startPattern).match(hero.startLine).hasMatch(),
                 qPrintable(hero.startLine));
        QCOMPARE(hero.trophyAsset, trophy);
        QCOMPARE(hero.actionLabel, action);
    }
};

QTEST_GUILESS_MAIN(TestTournamentScreenContent)
#include "test_tournament_screen_content.moc"
