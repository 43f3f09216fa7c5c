// The profile section's decisions against a scripted service: what the card and the data rows read from
// the profile and the age leagues, when the section loads and reloads, and what its failures leave.
#include "features/account/k4_profile_state.h"
#include "gui_test_main.h"
#include "scripted_token_provider.h"
#include "stub_service.h"
#include "test_session.h"

#include <QAbstractItemModelTester>
#include <QCoro/QCoroTimer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace velmarisa;

namespace {

// The three paths are used both to script the stub's answers and to count the requests it got, so
// the two cannot drift apart.
const QString kProfile = QStringLiteral("/v1/player/profile");
const QString kAgeLeagues = QStringLiteral("/v1/player/age-leagues");
const QString kAwards = QStringLiteral("/v1/player/gamification");

// Text that does not parse gives an empty object without complaint, so a typing error in a row
// would look like a profile with nothing in it.
QJsonObject object(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// A token source that holds its next answer back until the gate fires.
class GatedTokens final : public AccessTokenProvider {
public:
    QTimer gate;
    // Holds back a single answer: the flag is cleared as it is read, so a call made while the
    // first one waits gets its token at once. This is what lets a newer load overtake an older
    // one.
    bool holdNext = false;

    // Single-shot, so one start of the gate gives one timeout.
    GatedTokens() { gate.setSingleShot(true); }

    QCoro::Task<QString> validAccessToken() override {
        if (std::exchange(holdNext, false))
            co_await gate; // as a timer: QCoro's signal awaiter would take QTimer::timeout's private argument
        co_return QStringLiteral("token-1");
    }
};

// The section's model on a scripted service, with a navigator whose placeholder routes record nothing
// but their depth.
template <typename Tokens = ScriptedTokenProvider> struct Fixture {
    // The order of the members matters. The session is built from the service's port and the
    // tokens, so both come before it; the section is last and so is destroyed before the navigator
    // and the session it was given pointers to.
    StubService service;
    Tokens tokens;
    std::unique_ptr<SessionContext> session = testSession(service.port(), tokens);
    Navigator navigator;
    K4ProfileState section;

    // Sets the stub's answers but sends nothing. A test can therefore replace an answer with
    // service.on() before start(), or later to change what the next load gets.
    explicit Fixture(
        const QJsonObject& profile = object(R"({"publicProfile":{"displayName":"Алина Соколова"}})"),
        const QJsonObject& ageLeagues = object(R"({"enabled":false})")) {
        service.on(kProfile, StubService::Reply::json(200, profile));
        service.on(kAgeLeagues, StubService::Reply::json(200, ageLeagues));
        // Two awards, the number startReady() waits for.
        service.on(kAwards,
                   StubService::Reply::json(
                       200, object(R"({"achievements":[{"title":"Первая победа"},{"title":"Серия"}]})")));
        // The section opens these two routes, so the navigator has to know them before a test
        // does.
        for (const char* route : {"profileEdit", "settings"})
            navigator.addRoute(QString::fromLatin1(route), QUrl(QStringLiteral("qrc:/Placeholder.qml")));
    }

    // The session and the navigator are handed over first, because start() begins loading and
    // needs the session for it.
    void start() {
        section.setSession(session.get());
        section.setNavigator(&navigator);
        section.start();
    }
    // The awards load apart from the profile, so a ready state does not mean they have arrived.
    // Waiting for both lets a test count later requests from a settled start.
    void startReady() {
        start();
        QTRY_COMPARE(section.state(), K4ProfileState::State::Ready);
        QTRY_COMPARE(section.awards()->rowCount(), 2);
    }
    // Counts by path without the query: the awards are requested with ?filter=ALL and still
    // counted under kAwards.
    [[nodiscard]] qsizetype requests(const QString& path) const { return service.requests(path).size(); }
};

} // namespace

// Each test builds its own Fixture, so stub answers, request counts and navigation depth do not
// carry over. The usual course is to script the answers, call start() or startReady(), act on the
// section, and then compare its texts, its state or the number of requests that reached the stub.
class TestProfileSection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cardReadsTheLeagueAndFallsBack_data() {
        QTest::addColumn<QJsonObject>("profile");
        QTest::addColumn<QJsonObject>("ageLeagues");
        QTest::addColumn<QStringList>("card"); // name, subtitle, rating, wins, tournaments, city

        const QJsonObject full = object(R"({"publicProfile":{"displayName":"Алина Соколова"},
            "privateAccount":{"city":"Казань"},"stats":{"rating":900,"wins":3,"tournamentsPlayed":7}})");
        // The league's name is found by its code, and the first of two entries with the same code
        // wins. The age league's rating of 1450 goes before the 900 in the stats.
        QTest::newRow("age league named")
            << full
            << object(
                   R"({"enabled":true,"leagues":[{"code":"kids","name":"Дети"},{"code":"young_adult","name":"Молодёжь"},
                          {"code":"young_adult","name":"Второе имя"}],
                          "current":{"leagueCode":"young_adult","ratingTotal":1450}})")
            << QStringList{"Алина Соколова", "Молодёжь", "1450", "3", "7", "Казань"};
        QTest::newRow("age leagues off")
            << full << object(R"({"enabled":false})")
            << QStringList{"Алина Соколова", "Ваш игровой профиль", "900", "3", "7", "Казань"};
        // Name and rating fall back separately: an unlisted code gives the general subtitle, and a
        // null total gives the 900 from the stats.
        QTest::newRow("current league not listed, no age rating")
            << full << object(R"({"enabled":true,"leagues":[{"code":"kids","name":"Дети"}],
                          "current":{"leagueCode":"higher","ratingTotal":null}})")
            << QStringList{"Алина Соколова", "Ваш игровой профиль", "900", "3", "7", "Казань"};
        QTest::newRow("nothing known") << QJsonObject() << object(R"({"enabled":false})")
                                       << QStringList{"Игрок", "Ваш игровой профиль", "—", "0", "0", ""};
        // A part of the wrong JSON type is read as if it were missing, so the card equals that of
        // an empty profile.
        QTest::newRow("parts of the wrong kind")
            << object(R"({"publicProfile":"Алина","privateAccount":[1],"stats":{"rating":null}})")
            << object(R"({"enabled":true,"leagues":"kids","current":"kids"})")
            << QStringList{"Игрок", "Ваш игровой профиль", "—", "0", "0", ""};
        // A name made of spaces counts as no name, while a number given as text, "12", is still
        // shown.
        QTest::newRow("blank name and city")
            << object(
                   R"({"publicProfile":{"displayName":"  "},"privateAccount":{"city":""},"stats":{"wins":"12"}})")
            << object(R"({"enabled":false})")
            << QStringList{"Игрок", "Ваш игровой профиль", "—", "12", "0", ""};
    }
    void cardReadsTheLeagueAndFallsBack() {
        QFETCH(QJsonObject, profile);
        QFETCH(QJsonObject, ageLeagues);
        QFETCH(QStringList, card);
        Fixture<> f(profile, ageLeagues);
        f.start();
        QTRY_COMPARE(f.section.state(), K4ProfileState::State::Ready);
        // The order has to match the card column: name, subtitle, rating, wins, tournaments, city.
        const QStringList shown{f.section.headerName(), f.section.subtitle(),        f.section.ratingText(),
                                f.section.winsText(),   f.section.tournamentsText(), f.section.city()};
        QCOMPARE(shown, card);
        // The record keeps the age-league answer, as the readiness card and the editing screen get it.
        QCOMPARE(QJsonObject::fromVariantMap(f.section.profile()).value("ageLeague").toObject(), ageLeagues);
    }

    void dataRowsReadTheProfile_data() {
        QTest::addColumn<QJsonObject>("profile");
        QTest::addColumn<QStringList>("rows"); // name, city, birth date

        QTest::newRow("all given") << object(R"({"publicProfile":{"displayName":"Алина Соколова"},
                          "privateAccount":{"city":"Казань","dateOfBirth":"2012-03-05"}})")
                                   << QStringList{"Алина Соколова", "Казань", "05.03.2012"};
        // Missing values turn into prompts here, unlike on the card, where a missing city stays
        // empty.
        QTest::newRow("none given") << QJsonObject()
                                    << QStringList{"Укажите имя", "Укажите город", "Укажите дату рождения"};
        // A number is read as its text: the basic form of the date.
        QTest::newRow("date as a number") << object(R"({"privateAccount":{"dateOfBirth":20120305}})")
                                          << QStringList{"Укажите имя", "Укажите город", "05.03.2012"};
        QTest::newRow("date with a time")
            << object(R"({"privateAccount":{"dateOfBirth":"2001-12-31T00:00:00"}})")
            << QStringList{"Укажите имя", "Укажите город", "31.12.2001"};
        // Not in ISO order, a day that does not exist, empty, and four kinds that hold no date:
        // each must lead to the prompt and not to a wrong date.
        for (const char* date : {"\"05.03.2012\"", "\"2012-02-30\"", "\"\"", "true", "null", "{}"}) {
            // The value is spliced in as raw JSON, so the texts bring their own quotes while true,
            // null and {} stay what they are.
            QTest::addRow("birth date %s", date)
                << object(QByteArray(R"({"privateAccount":{"dateOfBirth":)") + date + "}}")
                << QStringList{"Укажите имя", "Укажите город", "Укажите дату рождения"};
        }
    }
    void dataRowsReadTheProfile() {
        QFETCH(QJsonObject, profile);
        QFETCH(QStringList, rows);
        Fixture<> f(profile);
        f.start();
        QTRY_COMPARE(f.section.state(), K4ProfileState::State::Ready);
        QCOMPARE((QStringList{f.section.nameRowText(), f.section.cityRowText(), f.section.birthDateText()}),
                 rows);
    }

    // The lock comes from the age leagues alone and goes with the profile to the editing screen.
    void editingGetsTheProfileAndTheLock_data() {
        QTest::addColumn<QJsonObject>("ageLeagues");
        QTest::addColumn<bool>("locked");
        QTest::newRow("age leagues off") << object(R"({"enabled":false})") << false;
        QTest::newRow("locked by an administrator")
            << object(R"({"enabled":true,"current":{"leagueCode":"kids","adminLocked":true}})") << true;
        QTest::newRow("not locked")
            << object(R"({"enabled":true,"current":{"leagueCode":"kids","adminLocked":false}})") << false;
        // Only a real boolean locks: the text "true" is not converted.
        QTest::newRow("a text for the flag")
            << object(R"({"enabled":true,"current":{"adminLocked":"true"}})") << false;
    }
    void editingGetsTheProfileAndTheLock() {
        QFETCH(QJsonObject, ageLeagues);
        QFETCH(bool, locked);
        const QJsonObject profile =
            object(R"({"publicProfile":{"displayName":"Алина Соколова","avatarKey":"avatar-1"},
            "privateAccount":{"city":"Казань"},"settings":{"highContrast":true}})");
        Fixture<> f(profile, ageLeagues);
        f.startReady();
        QCOMPARE(f.section.ageLeagueLocked(), locked);

        QSignalSpy pushes(&f.navigator, &Navigator::pushRequested);
        // Both values are tried, so an argument that is fixed or left out would be noticed.
        for (const bool choosePhoto : {true, false}) {
            f.section.openEditing(choosePhoto);
            QCOMPARE(pushes.size(), 1);
            // Taking the entry out empties the spy, so the next round can again expect exactly one
            // push. The second signal argument is the map handed to the screen.
            const QVariantMap arguments = pushes.takeFirst().at(1).toMap();
            QCOMPARE(arguments.value("session").value<SessionContext*>(), f.session.get());
            QCOMPARE(arguments.value("publicProfile").toMap(),
                     profile.value("publicProfile").toObject().toVariantMap());
            QCOMPARE(arguments.value("privateAccount").toMap(),
                     profile.value("privateAccount").toObject().toVariantMap());
            QCOMPARE(arguments.value("choosePhoto").toBool(), choosePhoto);
            QCOMPARE(arguments.value("ageLeagueLocked").toBool(), locked);
            // Closes the editing screen again, so the next opening starts from the section itself.
            f.navigator.back();
        }
        // The settings screen gets the application's preferences, which follow what it saves.
        ArenaPreferences preferences;
        f.section.setPreferences(&preferences);
        f.section.openSettings();
        QCOMPARE(pushes.size(), 1);
        QCOMPARE(pushes.constFirst().at(1).toMap().value("settings").toMap(),
                 (QVariantMap{{"highContrast", true}}));
        // Compared by address: the settings screen must work on the same object, since a copy
        // would not follow later changes.
        QCOMPARE(pushes.constFirst().at(1).toMap().value("preferences").value<ArenaPreferences*>(),
                 &preferences);
    }

    void settingsOfAProfileWithoutThemAreEmpty() {
        Fixture<> f;
        f.startReady();
        QSignalSpy pushes(&f.navigator, &Navigator::pushRequested);
        f.section.openSettings();
        QCOMPARE(pushes.size(), 1);
        const QVariantMap arguments = pushes.constFirst().at(1).toMap();
        // Checked apart from being empty, because value() on a missing key gives an empty map as
        // well.
        QVERIFY(arguments.contains("settings"));
        QVERIFY(arguments.value("settings").toMap().isEmpty());
    }

    // Either request failing fails the load; "Повторить" loads again. Age leagues answered 404 are off, not
    // a failure.
    void eitherFailureFailsTheLoad_data() {
        QTest::addColumn<int>("profileStatus");
        QTest::addColumn<int>("ageLeaguesStatus");
        QTest::addColumn<bool>("tokenFails");
        QTest::addColumn<bool>("failed");
        // The columns are the profile's status, the age leagues' status, whether the token fails,
        // and whether the load must fail.
        QTest::newRow("profile refused") << 500 << 200 << false << true;
        QTest::newRow("age leagues refused") << 200 << 503 << false << true;
        QTest::newRow("no token") << 200 << 200 << true << true;
        // The 404 still has a body saying "enabled": true, so this row also shows that the status
        // decides and not the body.
        QTest::newRow("age leagues absent") << 200 << 404 << false << false;
    }
    void eitherFailureFailsTheLoad() {
        QFETCH(int, profileStatus);
        QFETCH(int, ageLeaguesStatus);
        QFETCH(bool, tokenFails);
        QFETCH(bool, failed);
        Fixture<> f;
        // Replaces the fixture's answers before start(), so the very first load meets them.
        f.service.on(kProfile, StubService::Reply::json(profileStatus, object(R"({"publicProfile":{}})")));
        f.service.on(kAgeLeagues, StubService::Reply::json(ageLeaguesStatus, object(R"({"enabled":true})")));
        if (tokenFails)
            f.tokens.failure = std::make_exception_ptr(std::runtime_error("signed out"));
        f.start();
        // Waits for the end of loading whichever way it goes, so a wrong outcome fails at the next
        // comparison and not by running out of time.
        QTRY_VERIFY(f.section.state() != K4ProfileState::State::Loading);
        QCOMPARE(f.section.state() == K4ProfileState::State::Failed, failed);
        if (!failed) {
            QCOMPARE(f.section.subtitle(), QStringLiteral("Ваш игровой профиль"));
            QVERIFY(!f.section.ageLeagueLocked());
            return;
        }
        // Both requests went out together, unless there was no token to send.
        QCOMPARE(f.requests(kProfile), tokenFails ? 0 : 1);
        QCOMPARE(f.requests(kAgeLeagues), tokenFails ? 0 : 1);

        // The causes are removed first and loadProfile() is called afterwards, which is the way
        // from the failed state back to ready.
        f.tokens.failure = nullptr;
        f.service.on(kProfile,
                     StubService::Reply::json(200, object(R"({"publicProfile":{"displayName":"Лев"}})")));
        f.service.on(kAgeLeagues, StubService::Reply::json(200, object(R"({"enabled":false})")));
        f.section.loadProfile();
        QTRY_COMPARE(f.section.state(), K4ProfileState::State::Ready);
        QCOMPARE(f.section.headerName(), QStringLiteral("Лев"));
    }

    // The content stays while a reload runs; a failed reload replaces it by the error.
    void aFailedReloadReplacesTheContent() {
        Fixture<> f;
        f.startReady();
        f.service.on(kAgeLeagues, StubService::Reply::json(500, {}));
        // Made after the fixture is ready, so it counts the signals of the reload alone.
        QSignalSpy changes(&f.section, &K4ProfileState::changed);
        f.section.loadProfile();
        // Read straight after the call, before the event loop can run: starting a reload must not
        // put the section back to loading.
        QCOMPARE(f.section.state(), K4ProfileState::State::Ready);
        QTRY_COMPARE(f.section.state(), K4ProfileState::State::Failed);
        // One signal for the whole reload: its start changes nothing on screen, so only the
        // failure is announced.
        QCOMPARE(changes.size(), 1);
    }

    void awardsLoadAllAndVanishWhenTheyFail() {
        Fixture<> f;
        // Attached before the first load, so the model's signals are checked both when the rows
        // are filled in and when they are cleared later.
        QAbstractItemModelTester tester(f.section.awards());
        f.startReady();
        QCOMPARE(f.section.awards()->rows().at(0).title, QStringLiteral("Первая победа"));
        QCOMPARE(f.service.requests(kAwards).constFirst().target,
                 QByteArray("/v1/player/gamification?filter=ALL"));

        f.service.on(kAwards, StubService::Reply::json(500, {}));
        f.section.setShown(true);
        // The second request is awaited before the rows, so that an empty list is the result of
        // the failed reload.
        QTRY_COMPARE(f.requests(kAwards), 2);
        QTRY_COMPARE(f.section.awards()->rowCount(), 0);
        // The profile is not the awards' concern.
        QCOMPARE(f.section.state(), K4ProfileState::State::Ready);
    }

    void comingBackToTheSectionReloadsBoth() {
        Fixture<> f;
        f.startReady();
        QCOMPARE(f.requests(kProfile), 1);
        QCOMPARE(f.requests(kAwards), 1);

        f.section.setShown(true);
        QTRY_COMPARE(f.requests(kAwards), 2);
        QTRY_COMPARE(f.requests(kProfile), 2);
        QCOMPARE(f.requests(kAgeLeagues), 2);
        // Hiding loads nothing by itself; showing again does, so the counts go from 2 to 3 and not
        // to 4.
        f.section.setShown(false);
        f.section.setShown(true);
        QTRY_COMPARE(f.requests(kAwards), 3);
        QTRY_COMPARE(f.requests(kProfile), 3);
    }

    // Closing the editing or settings screen reloads the profile, not the awards; only while the section is
    // shown, and only once the screen it opened is closed.
    void closingTheEditingOrSettingsScreenReloadsTheProfile_data() {
        QTest::addColumn<bool>("settings");
        QTest::newRow("editing") << false;
        QTest::newRow("settings") << true;
    }
    void closingTheEditingOrSettingsScreenReloadsTheProfile() {
        QFETCH(bool, settings);
        Fixture<> f;
        // Stands for a screen that the section does not open itself.
        f.navigator.addRoute(QStringLiteral("security"), QUrl(QStringLiteral("qrc:/Placeholder.qml")));
        f.startReady();
        f.section.setShown(true);
        // One load came from startReady() and one from showing the section, so the counts below
        // start from 2.
        QTRY_COMPARE(f.requests(kAwards), 2);
        QTRY_COMPARE(f.section.state(), K4ProfileState::State::Ready);
        const auto open = [&] { settings ? f.section.openSettings() : f.section.openEditing(false); };

        open();
        // A second screen is put on top of the one the section opened. Closing it leaves that one
        // open, so the profile must not be loaded yet.
        f.navigator.open(QStringLiteral("security"));
        f.navigator.back();
        // An unwanted request needs time to reach the stub; comparing at once would pass without
        // proving anything.
        QTest::qWait(50);
        QCOMPARE(f.requests(kProfile), 2);
        // Now the section's own screen closes, and this return brings the third load.
        f.navigator.back();
        QTRY_COMPARE(f.requests(kProfile), 3);
        // The age leagues go out with the profile; either may reach the service first.
        QTRY_COMPARE(f.requests(kAgeLeagues), 3);
        QTest::qWait(50);
        QCOMPARE(f.requests(kAwards), 2);

        // A screen the section did not open is not its concern; nor is a return while it is hidden.
        f.navigator.open(QStringLiteral("security"));
        f.navigator.back();
        open();
        // Hidden before the return, so closing the screen it opened must not load anything and the
        // count stays at 3.
        f.section.setShown(false);
        f.navigator.back();
        QTest::qWait(50);
        QCOMPARE(f.requests(kProfile), 3);
    }

    // A load that started first but answers last is dropped: the screen shows the latest.
    void aLateAnswerOfAnOlderLoadIsDropped() {
        Fixture<GatedTokens> f;
        f.startReady();
        f.tokens.holdNext = true;
        f.section.loadProfile(); // waits for its token
        f.service.on(kProfile, StubService::Reply::json(
                                   200, object(R"({"publicProfile":{"displayName":"Новое имя"}})")));
        f.section.loadProfile();
        // The newer load has finished and its name is on screen before the older one is let go.
        QTRY_COMPARE(f.section.headerName(), QStringLiteral("Новое имя"));

        // From here on the stub answers with the old name, so the held load would bring it to the
        // screen if its answer were accepted.
        f.service.on(kProfile, StubService::Reply::json(
                                   200, object(R"({"publicProfile":{"displayName":"Старое имя"}})")));
        f.tokens.gate.start(0);
        // The three requests are the first load, the newer one and the held one. Reaching three
        // proves that the late answer was really asked for, and the pause after it gives the
        // answer time to do harm before the name is compared.
        QTRY_COMPARE(f.requests(kProfile), 3);
        QTRY_COMPARE(f.requests(kAgeLeagues), 3);
        QTest::qWait(100);
        QCOMPARE(f.section.headerName(), QStringLiteral("Новое имя"));
    }
};

VELMARISA_GUI_TEST_MAIN(TestProfileSection)
#include "test_profile_section.moc"
