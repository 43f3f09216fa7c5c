// The preferences against a scripted service: the rows and their labels, mandatory ones, a saved change
// reloading the list, a refused one leaving it and setting the error line, and the labels of every
// category and channel.
#include "features/notifications/notification_labels.h"
#include "features/notifications/notification_preferences.h"
#include "scripted_token_provider.h"
#include "stub_service.h"
#include "test_session.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace velmarisa;

namespace {

// Drives NotificationPreferences against a stub HTTP service that holds its own list of
// preferences. A GET returns that list, and a change is written into it when the scripted status
// allows, so the next GET shows what was saved. The tests start the screen, call change() with a
// row number, then compare the switches, the busy flag, the error line and the requests the stub
// recorded. The label functions are checked separately from tables and need no service.
const QString kPreferences = QStringLiteral("/v1/player/notification-preferences");
const QString kNotSaved = QStringLiteral("Изменение не сохранено. Попробуйте ещё раз.");

// The screen with a service that keeps the preferences and applies the changes it accepts.
struct Fixture {
    // Declaration order matters here: the session is built from the service's port and the tokens,
    // so both must come first. Destruction runs the other way, so the preferences go before the
    // session they were given.
    StubService service;
    ScriptedTokenProvider tokens;
    std::unique_ptr<SessionContext> session = testSession(service.port(), tokens);
    NotificationPreferences preferences;
    // The three rows cover a mandatory preference, one that is switched off, and one with no
    // "mandatory" field at all, which the screen must read as not mandatory.
    QJsonArray stored = QJsonDocument::fromJson(R"([
        {"category":"SECURITY","channel":"EMAIL","enabled":true,"mandatory":true},
        {"category":"BILLING","channel":"EMAIL","enabled":false,"mandatory":false},
        {"category":"GAME","channel":"PUSH","enabled":true}])")
                            .array();
    // Read anew for each change request, so a test can turn refusals on and off between two
    // changes without installing another handler.
    int changeStatus = 200;

    Fixture() {
        // The handler captures this and works on the fixture's own list and status, so a fixture
        // must stay where it was constructed for as long as its service answers.
        service.on(kPreferences, [this](const StubService::Request& request) {
            if (request.method == "GET")
                return StubService::Reply{200, QJsonDocument(stored).toJson(QJsonDocument::Compact)};
            // A refused change, such as one answered with 409, leaves the stored list alone, so a
            // later GET would still return the old value.
            if (changeStatus < 400) {
                const QJsonObject change = request.json();
                // A preference is identified by category and channel together, as two rows here
                // share EMAIL. at(i).toObject() gives a copy, so the edited row must be put back
                // with replace() to have an effect.
                for (qsizetype i = 0; i < stored.size(); ++i) {
                    QJsonObject row = stored.at(i).toObject();
                    if (row.value("category") == change.value("category") &&
                        row.value("channel") == change.value("channel")) {
                        row.insert("enabled", change.value("enabled"));
                        stored.replace(i, row);
                    }
                }
            }
            // The answer carries no row, so the screen can learn the new value only by asking for
            // the list again.
            return StubService::Reply{changeStatus, "{}"};
        });
    }

    // Waits for loading to end in either Ready or Failed, so tests of bad answers can use it too.
    // QTRY_VERIFY returns from this helper alone when it fails; the calling test goes on, so
    // callers check the state they expect themselves.
    void start() {
        preferences.setSession(session.get());
        preferences.start();
        QTRY_VERIFY(preferences.state() != NotificationPreferences::State::Loading);
    }

    [[nodiscard]] QVariant cell(int row, int role) { return preferences.rows()->index(row).data(role); }
    [[nodiscard]] QList<bool> switches() {
        QList<bool> shown;
        for (const PreferenceRow& row : preferences.rows()->rows())
            shown.append(row.enabled);
        return shown;
    }
    // Counts the PATCH requests and leaves out the GETs made by the first load and by reloads.
    [[nodiscard]] int changesSent() const {
        int sent = 0;
        for (const StubService::Request& request : service.requests(kPreferences))
            sent += request.method == "PATCH" ? 1 : 0;
        return sent;
    }
};

} // namespace

class TestNotificationPreferences : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsEachPreferenceWithItsLabels() {
        Fixture f;
        // Attached before the first load, so the model's signals and indexes are checked while the
        // rows arrive and not just afterwards. Declared after the fixture, it is destroyed before
        // the model it watches.
        QAbstractItemModelTester tester(f.preferences.rows());
        f.start();

        QCOMPARE(f.preferences.state(), NotificationPreferences::State::Ready);
        QCOMPARE(f.preferences.rows()->rowCount(), 3);
        QCOMPARE(f.cell(0, PreferenceRow::TitleRole).toString(), "Безопасность");
        // The subtitle is the channel's label, with the mandatory mark added after a dot; row 1
        // has the same channel without the mark.
        QCOMPARE(f.cell(0, PreferenceRow::SubtitleRole).toString(), "Электронная почта · обязательно");
        QCOMPARE(f.cell(0, PreferenceRow::MandatoryRole).toBool(), true);
        QCOMPARE(f.cell(1, PreferenceRow::TitleRole).toString(), "Абонемент");
        QCOMPARE(f.cell(1, PreferenceRow::SubtitleRole).toString(), "Электронная почта");
        QCOMPARE(f.cell(1, PreferenceRow::IconRole).toString(), "workspace_premium");
        QCOMPARE(f.cell(2, PreferenceRow::MandatoryRole).toBool(), false);
        QCOMPARE(f.switches(), (QList<bool>{true, false, true}));
        QVERIFY(f.preferences.errorLine().isEmpty());
    }

    // A rows value of -1 means the load must end in Failed; zero or more means Ready with that
    // many rows.
    void badAnswersFailAndRetryLoadsAgain_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("rows");

        // The body is a valid empty list, so the status alone has to make this load fail.
        QTest::newRow("refused") << 500 << QByteArray("[]") << -1;
        QTest::newRow("an object instead of a list") << 200 << QByteArray(R"({"items":[]})") << -1;
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << -1;
        // The number and the string are dropped, which leaves one row out of three elements. Its
        // "enabled" is the text "yes" and not the boolean true, so the switch must be off.
        QTest::newRow("elements that are not objects are skipped")
            << 200 << QByteArray(R"([1,"x",{"category":"RATING","channel":"IN_APP","enabled":"yes"}])") << 1;
    }
    void badAnswersFailAndRetryLoadsAgain() {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(int, rows);

        Fixture f;
        // Takes the place of the handler the fixture installed for this path, so the stored list
        // plays no part in this test.
        f.service.on(kPreferences, StubService::Reply{status, answer});
        f.start();
        if (rows >= 0) {
            QCOMPARE(f.preferences.state(), NotificationPreferences::State::Ready);
            QCOMPARE(f.preferences.rows()->rowCount(), rows);
            // Only a true "enabled" switches on.
            QCOMPARE(f.switches(), QList<bool>{false});
            return;
        }
        QCOMPARE(f.preferences.state(), NotificationPreferences::State::Failed);
        f.service.on(kPreferences, StubService::Reply{200, "[]"});
        // load() must go back to Loading before it returns; otherwise the old failure would still
        // be on show during the retry. The empty list then counts as a success, not as a failure.
        f.preferences.load();
        QCOMPARE(f.preferences.state(), NotificationPreferences::State::Loading);
        QTRY_COMPARE(f.preferences.state(), NotificationPreferences::State::Ready);
    }

    void aSavedChangeShowsOnceTheListIsReloaded() {
        Fixture f;
        f.start();

        f.preferences.change(1, true);
        QVERIFY(f.preferences.busy());
        // The switch keeps the loaded value until the service's list says otherwise.
        QCOMPARE(f.switches(), (QList<bool>{true, false, true}));
        // The new value appears only after two round trips, the PATCH and the GET that follows it.
        // The busy flag is awaited separately, so the test does not depend on which of the two
        // changes first.
        QTRY_COMPARE(f.switches(), (QList<bool>{true, true, true}));
        QTRY_VERIFY(!f.preferences.busy());
        const QList<StubService::Request> sent = f.service.requests(kPreferences);
        // The first load, the change and the reload, in that order.
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent.at(1).method, QByteArray("PATCH"));
        // QJsonObject writes its keys in alphabetical order, which makes an exact comparison of
        // bytes possible. The row's mandatory flag is not sent.
        QCOMPARE(sent.at(1).body, QByteArray(R"({"category":"BILLING","channel":"EMAIL","enabled":true})"));
        QCOMPARE(sent.at(2).method, QByteArray("GET"));
    }

    void aRefusedChangeSnapsBackAndTheNextChangeClearsTheLine() {
        Fixture f;
        f.start();
        f.changeStatus = 409;

        f.preferences.change(2, false);
        QTRY_COMPARE(f.preferences.errorLine(), kNotSaved);
        // Checked without waiting: by the time the error line is set, the screen must already
        // accept another change.
        QVERIFY(!f.preferences.busy());
        QCOMPARE(f.switches(), (QList<bool>{true, false, true}));
        // One load and one PATCH: a refusal does not trigger a reload, and the switches still show
        // the values loaded before.
        QCOMPARE(f.service.requests(kPreferences).size(), 2);

        f.changeStatus = 200;
        f.preferences.change(2, false);
        // The line must be cleared as the new change starts, before the service has answered it.
        QVERIFY(f.preferences.errorLine().isEmpty());
        QTRY_COMPARE(f.switches(), (QList<bool>{true, false, false}));
        QTRY_VERIFY(!f.preferences.busy());
        QVERIFY(f.preferences.errorLine().isEmpty());
    }

    void mandatoryRowsAndBusyScreensSendNothing() {
        Fixture f;
        f.start();
        // Row 0 is mandatory and row 7 is past the end of the three rows. Both calls must return
        // without becoming busy or sending anything.
        f.preferences.change(0, false);
        f.preferences.change(7, false);
        QVERIFY(!f.preferences.busy());
        QCOMPARE(f.changesSent(), 0);

        // The delay keeps the first change unanswered while the second is made. The second is
        // dropped and not queued: the count is still 1 after the screen stops being busy.
        f.service.delay(kPreferences, 100);
        f.preferences.change(1, true);
        f.preferences.change(2, false);
        QTRY_VERIFY(!f.preferences.busy());
        QCOMPARE(f.changesSent(), 1);
    }

    // The preferences and the inbox recognise different sets of names, so each row gives both
    // icons. A name one side does not know gets that side's fallback: notifications_none with the
    // label "Системные" in the preferences, notifications in the inbox.
    void labelsOfEveryCategoryAndChannel_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("preferenceIcon");
        QTest::addColumn<QString>("inboxIcon");

        QTest::newRow("tournament") << "TOURNAMENT"
                                    << "Турниры"
                                    << "emoji_events"
                                    << "emoji_events";
        QTest::newRow("tournaments only in the inbox") << "TOURNAMENTS"
                                                       << "Системные"
                                                       << "notifications_none"
                                                       << "emoji_events";
        // The reverse of the plural names: the preferences know GAME, while the inbox shows its
        // fallback icon for it.
        QTest::newRow("game") << "GAME"
                              << "Игра"
                              << "sports_esports"
                              << "notifications";
        QTest::newRow("rating") << "RATING"
                                << "Рейтинг"
                                << "leaderboard"
                                << "leaderboard";
        QTest::newRow("achievement") << "ACHIEVEMENT"
                                     << "Достижения"
                                     << "military_tech"
                                     << "military_tech";
        QTest::newRow("achievements only in the inbox") << "ACHIEVEMENTS"
                                                        << "Системные"
                                                        << "notifications_none"
                                                        << "military_tech";
        QTest::newRow("billing") << "BILLING"
                                 << "Абонемент"
                                 << "workspace_premium"
                                 << "receipt";
        QTest::newRow("subscription only in the inbox") << "SUBSCRIPTION"
                                                        << "Системные"
                                                        << "notifications_none"
                                                        << "receipt";
        QTest::newRow("security") << "SECURITY"
                                  << "Безопасность"
                                  << "security"
                                  << "shield";
        // Matching is case-sensitive, so "rating" gets both fallbacks although "RATING" is known.
        QTest::newRow("lower case is another category") << "rating"
                                                        << "Системные"
                                                        << "notifications_none"
                                                        << "notifications";
        QTest::newRow("none") << ""
                              << "Системные"
                              << "notifications_none"
                              << "notifications";
    }
    void labelsOfEveryCategoryAndChannel() {
        QFETCH(QString, category);
        QFETCH(QString, label);
        QFETCH(QString, preferenceIcon);
        QFETCH(QString, inboxIcon);

        QCOMPARE(preferenceCategoryLabel(category), label);
        QCOMPARE(preferenceCategoryIcon(category), preferenceIcon);
        QCOMPARE(inboxCategoryIcon(category), inboxIcon);
    }

    void channelLabels_data() {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("label");
        QTest::newRow("push") << "PUSH"
                              << "На устройство";
        QTest::newRow("in the app") << "IN_APP"
                                    << "В приложении";
        QTest::newRow("e-mail") << "EMAIL"
                                << "Электронная почта";
        // A channel the client does not know still gets a readable label instead of its raw name.
        QTest::newRow("another") << "SMS"
                                 << "Основной канал";
        QTest::newRow("none") << ""
                              << "Основной канал";
    }
    void channelLabels() {
        QFETCH(QString, channel);
        QFETCH(QString, label);
        QCOMPARE(channelLabel(channel), label);
    }
};

QTEST_GUILESS_MAIN(TestNotificationPreferences)
#include "test_notification_preferences.moc"
