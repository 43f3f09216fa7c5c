// The notification inbox of the devservice, driven over HTTP: paging newest first, marking one or all as
// read, the preferences with their mandatory switches, and the notifications the world sends: sign-ins,
// tournaments about to start, filed results with rating changes and awards, each held back when the
// player switched its category off in the app; and the demo inbox.
#include "dev_http.h"
#include "dev_service.h"
#include "dev_sign_in.h"
#include "notification_routes.h"

#include <QJsonArray>
#include <QUuid>
#include <QtTest>

using namespace devservice;

namespace {

const QString kInbox = QStringLiteral("/v1/player/notifications");
const QString kPreferences = QStringLiteral("/v1/player/notification-preferences");
// The account init() adds for each test. It is separate from the demo player, whose inbox is
// filled from the start and would upset the exact counts.
const QString kEmail = QStringLiteral("inbox@velmarisa.example");

// Serves the player's own path and the development path alike, as both put the notifications under
// "items". An answer without that key, such as a refusal, gives an empty array.
QJsonArray itemsOf(const HttpAnswer& answer) {
    return answer.json.value("items").toArray();
}

// Keeps order and length: a value that is missing, null or no string becomes an empty string and
// is not skipped, so positions still match those of the items.
QStringList valuesOf(const QJsonArray& items, const char* key) {
    QStringList values;
    for (const QJsonValue& item : items)
        values.append(item.toObject().value(QLatin1String(key)).toString());
    return values;
}

// The items of one category, newest first.
QJsonArray ofCategory(const QJsonArray& items, const QString& category) {
    // Items are appended in the order given, so at(0) of the result is the newest of its category
    // as long as the input was newest first.
    QJsonArray found;
    for (const QJsonValue& item : items) {
        if (item.toObject().value("category").toString() == category)
            found.append(item);
    }
    return found;
}

} // namespace

// Every test has a fresh service and a fresh account whose inbox holds one notification, the
// sign-in made by init(). The counts in the tests include it. Time passes when a test moves the
// service's clock, so no test has to wait for a game or a tournament.
class TestDevserviceNotifications : public QObject {
    Q_OBJECT

    std::unique_ptr<DevService> m_service;
    std::unique_ptr<DevHttp> m_http;
    QString m_token;
    // Needed to enrol the player, since tournaments list their players by account id and not by
    // email.
    QString m_accountId;

    // Sends through a development path that addresses the player by email and needs no token. The
    // answer's "published" flag tells whether the notification was sent.
    HttpAnswer publish(const QString& title, const QString& category = QStringLiteral("GAME")) {
        return m_http->post("/__dev/notifications/publish",
                            {{"email", kEmail}, {"category", category}, {"title", title}, {"body", "Текст"}});
    }
    // Reads as the player does, with the token. The query is appended as it stands, so callers
    // have to encode values that may hold special characters.
    HttpAnswer inbox(const QString& query = {}) { return m_http->get(kInbox + query, m_token); }
    // Everything in the player's inbox, newest first.
    QJsonArray everything() { return itemsOf(m_http->get("/__dev/notifications?email=" + kEmail)); }
    // The value is a QJsonValue and not a bool so that a test can also send one of the wrong type.
    HttpAnswer setPreference(const QString& category, const QString& channel, const QJsonValue& enabled) {
        return m_http->patch(kPreferences,
                             {{"category", category}, {"channel", channel}, {"enabled", enabled}}, m_token);
    }
    // Puts the player straight into playerIds, without going through registration. The shape
    // carries no id; callers take it from the tournament that add() returns. With the player
    // counted in, two bots make a field of three.
    Tournament& enrolledTournament(qint64 startsInSeconds, int bots) {
        Tournament shape;
        shape.title = QStringLiteral("Кубок уведомлений");
        shape.startAt = m_service->clock().now().addSecs(startsInSeconds);
        shape.registrationOpensAt = shape.startAt.addDays(-1);
        // Registration closes a minute before the start and opened a day before it, so for starts
        // within the next hours it is already open.
        shape.registrationClosesAt = shape.startAt.addSecs(-60);
        shape.questionCount = 2;
        // Short on purpose: two questions of ten seconds let a whole game pass in a few steps of
        // the clock.
        shape.answerSeconds = 10;
        shape.playerIds = {m_accountId};
        for (int i = 0; i < bots; ++i)
            shape.bots.append({QStringLiteral("Бот %1").arg(i + 1), {}});
        return m_service->tournaments().add(shape);
    }

private Q_SLOTS:
    // The account has to exist before the token is fetched, because that signs in with its email.
    // The sign-in also leaves the first notification in the inbox, so later tests count from one
    // and not from zero.
    void init() {
        m_service = std::make_unique<DevService>();
        QVERIFY(m_service->listen() != 0);
        m_http = std::make_unique<DevHttp>(m_service->baseUrl());
        m_accountId = m_service->accounts()
                          .add(kEmail, QString::fromLatin1(demo::kPassword), m_service->clock().now())
                          .id;
        m_token = devAccessToken(*m_http, qPrintable(kEmail));
        QVERIFY(!m_token.isEmpty());
    }

    // Pages follow each other without gaps or repeats, newest first, and a notification that arrives
    // between two pages does not shift the next one.
    void inboxPagesNewestFirst() {
        // The sign-in is the oldest entry. Each event is prepended below, so the list ends up
        // newest first with the sign-in last, 25 titles in all.
        QStringList expected{QStringLiteral("Новый вход в аккаунт")};
        for (int i = 1; i <= 24; ++i) {
            // The clock stands a second further for each event, which gives them distinct times
            // and the order a clear meaning.
            m_service->clock().advance(1);
            QCOMPARE(publish(QStringLiteral("Событие %1").arg(i)).json.value("published").toBool(), true);
            expected.prepend(QStringLiteral("Событие %1").arg(i));
        }
        const HttpAnswer first = inbox("?limit=10");
        QCOMPARE(first.status, 200);
        // The count covers the whole inbox, 24 events and the sign-in, and not the ten items on
        // this page.
        QCOMPARE(first.json.value("unreadCount").toInt(), 25);
        QStringList titles = valuesOf(itemsOf(first), "title");
        QCOMPARE(titles.size(), 10);

        m_service->clock().advance(1);
        // Arrives after the first page was read and is left out of the expected list on purpose.
        // If pages were counted by offset, every item would move down by one and the next page
        // would repeat the tenth title.
        publish(QStringLiteral("Позднее событие"));
        QString cursor = first.json.value("nextCursor").toString();
        while (!cursor.isEmpty()) {
            // The cursor is opaque to the client, so it is encoded in case it holds characters
            // that have a meaning in a query.
            const HttpAnswer page =
                inbox("?limit=10&cursor=" + QString::fromLatin1(QUrl::toPercentEncoding(cursor)));
            QCOMPARE(page.status, 200);
            titles += valuesOf(itemsOf(page), "title");
            // A page that promises another has to be full. The 25 items come as 10, 10 and 5, and
            // the last page ends the loop with a null cursor, which reads as an empty string.
            QVERIFY(page.json.value("nextCursor").isNull() || itemsOf(page).size() == 10);
            cursor = page.json.value("nextCursor").toString();
        }
        QCOMPARE(titles, expected);

        const HttpAnswer byDefault = inbox();
        QCOMPARE(itemsOf(byDefault).size(), NotificationRoutes::kDefaultPageSize);
        QCOMPARE(itemsOf(byDefault).at(0).toObject().value("title").toString(),
                 QStringLiteral("Позднее событие"));
        // The inbox holds 26 items by now. A cursor here means that the default page does not take
        // them all, while the limit of 100 below does and so gives none.
        QVERIFY(byDefault.json.value("nextCursor").isString());
        QVERIFY(inbox("?limit=100").json.value("nextCursor").isNull());
    }

    void inboxQueryChecks_data() {
        // Every row expects 400, and the code tells which part of the query was wrong. The rows
        // for 0 and 101 lie just outside the accepted range; inboxPagesNewestFirst uses 100
        // itself.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("code");
        QTest::newRow("no items asked") << "?limit=0"
                                        << "INVALID_LIMIT";
        QTest::newRow("more than a page may hold") << "?limit=101"
                                                   << "INVALID_LIMIT";
        QTest::newRow("not a number") << "?limit=ten"
                                      << "INVALID_LIMIT";
        QTest::newRow("a cursor never given out") << "?cursor=bm90LWEtY3Vyc29y"
                                                  << "INVALID_CURSOR";
        // The percent signs are written as %25, so the query itself is well formed and it is the
        // decoded value that is refused.
        QTest::newRow("a cursor that is no base64") << "?cursor=%25%25"
                                                    << "INVALID_CURSOR";
        QTest::newRow("an unknown parameter") << "?page=2"
                                              << "UNKNOWN_QUERY_PARAMETER";
    }
    void inboxQueryChecks() {
        QFETCH(QString, query);
        QFETCH(QString, code);
        const HttpAnswer answer = inbox(query);
        QCOMPARE(answer.status, 400);
        QCOMPARE(answer.code(), code);
    }

    // Only the player's own notifications can be marked; any other id, however written, is not found.
    void readMarksOnlyOwnNotifications_data() {
        QTest::addColumn<QString>("id");
        // Swapped in the test for the id of one of the demo player's notifications, which is not
        // known until init() has started the service for the row.
        QTest::newRow("another player's") << "foreign";
        QTest::newRow("an unknown id") << QUuid::createUuid().toString(QUuid::WithoutBraces);
        QTest::newRow("a slash") << "own/../x";
        // The request goes to ".../read-all/read", where the command's name stands in the place of
        // an id and must be looked up as one.
        QTest::newRow("the name of another command") << "read-all";
    }
    void readMarksOnlyOwnNotifications() {
        QFETCH(QString, id);
        // The sign-in made by init() is the one item here, so marking it must bring the unread
        // count to zero.
        const QJsonObject own = itemsOf(inbox()).at(0).toObject();
        QVERIFY(own.value("readAt").isNull());
        // Sent with neither body nor content type, as readTakesNoBody shows that even an empty
        // JSON object is refused.
        QCOMPARE(m_http->postRaw(kInbox + "/" + own.value("id").toString() + "/read", {}, {}, m_token).status,
                 200);
        const QJsonObject read = itemsOf(inbox()).at(0).toObject();
        QVERIFY(read.value("readAt").isString());
        QCOMPARE(inbox().json.value("unreadCount").toInt(), 0);
        // Reading again keeps the first moment.
        m_service->clock().advance(60);
        QCOMPARE(m_http->postRaw(kInbox + "/" + own.value("id").toString() + "/read", {}, {}, m_token).status,
                 200);
        QCOMPARE(itemsOf(inbox()).at(0).toObject().value("readAt"), read.value("readAt"));

        const QString demoEmail = QString::fromLatin1(demo::kPlayerEmail);
        // Taken before the refused request and compared whole afterwards, "readAt" included, so a
        // mark on any of the demo player's notifications would show.
        const QJsonArray demoInbox = itemsOf(m_http->get("/__dev/notifications?email=" + demoEmail));
        if (id == "foreign")
            id = demoInbox.at(0).toObject().value("id").toString();
        // The id is encoded to stay one path segment, so "own/../x" arrives as an id containing
        // slashes and is not resolved as a path.
        const HttpAnswer refused = m_http->postRaw(
            kInbox + "/" + QString::fromLatin1(QUrl::toPercentEncoding(id)) + "/read", {}, {}, m_token);
        // Another player's notification gets the same answer as an id that does not exist, so the
        // caller cannot tell the two apart.
        QCOMPARE(refused.status, 404);
        QCOMPARE(refused.code(), QStringLiteral("NOTIFICATION_NOT_FOUND"));
        QCOMPARE(itemsOf(m_http->get("/__dev/notifications?email=" + demoEmail)), demoInbox);
    }

    void readTakesNoBody() {
        const QString id = itemsOf(inbox()).at(0).toObject().value("id").toString();
        QCOMPARE(m_http->postRaw(kInbox + "/" + id + "/read", "{}", "application/json", m_token).code(),
                 QStringLiteral("UNEXPECTED_BODY"));
        // The refusal comes before any change: the notification stays unread.
        QCOMPARE(inbox().json.value("unreadCount").toInt(), 1);
    }

    void readAllMarksEveryOwnNotification() {
        publish(QStringLiteral("Первое"));
        publish(QStringLiteral("Второе"));
        const QString demoEmail = QString::fromLatin1(demo::kPlayerEmail);
        const QJsonArray demoBefore = itemsOf(m_http->get("/__dev/notifications?email=" + demoEmail));
        const HttpAnswer answer = m_http->postRaw(kInbox + "/read-all", {}, {}, m_token);
        QCOMPARE(answer.status, 200);
        // The two published here and the sign-in from init().
        QCOMPARE(answer.json.value("marked").toInt(), 3);
        const HttpAnswer after = inbox();
        QCOMPARE(after.json.value("unreadCount").toInt(), 0);
        for (const QJsonValue& item : itemsOf(after))
            QVERIFY(item.toObject().value("readAt").isString());
        QCOMPARE(itemsOf(m_http->get("/__dev/notifications?email=" + demoEmail)), demoBefore);
    }

    void preferencesListEveryCategoryOnEveryChannel() {
        const HttpAnswer answer = m_http->get(kPreferences, m_token);
        QCOMPARE(answer.status, 200);
        // The answer is an array at the top level, so it is parsed from the raw body and not taken
        // from answer.json, which the tests use as an object.
        const QJsonArray list = QJsonDocument::fromJson(answer.body).array();
        // Six categories on three channels. The set of pairs below must reach 18 as well, which
        // rules out a pair listed twice in place of a missing one.
        QCOMPARE(list.size(), 18);
        QStringList mandatory;
        QSet<QString> pairs;
        for (const QJsonValue& value : list) {
            const QJsonObject preference = value.toObject();
            const QString pair =
                preference.value("category").toString() + u'/' + preference.value("channel").toString();
            pairs.insert(pair);
            if (preference.value("mandatory").toBool()) {
                mandatory.append(pair);
                QCOMPARE(preference.value("enabled").toBool(), true);
            }
        }
        QCOMPARE(pairs.size(), 18);
        for (const char* category : {"TOURNAMENT", "GAME", "RATING", "ACHIEVEMENT", "BILLING", "SECURITY"}) {
            for (const char* channel : {"PUSH", "IN_APP", "EMAIL"})
                QVERIFY(pairs.contains(QLatin1String(category) + u'/' + QLatin1String(channel)));
        }
        // Push is not among the mandatory channels even for security, so the player may switch
        // that one off.
        QCOMPARE(mandatory, QStringList({"SECURITY/IN_APP", "SECURITY/EMAIL"}));
    }

    void preferenceChanges_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QJsonValue>("enabled");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        // The state expected after the request, whether it succeeded or not. For an unknown
        // category or channel there is no entry to compare, and the value is not used.
        QTest::addColumn<bool>("enabledAfter");
        QTest::newRow("switch a category off") << "RATING"
                                               << "IN_APP" << QJsonValue(false) << 200 << "" << false;
        QTest::newRow("switch mail on") << "GAME"
                                        << "EMAIL" << QJsonValue(true) << 200 << "" << true;
        QTest::newRow("mandatory off")
            << "SECURITY"
            << "EMAIL" << QJsonValue(false) << 409 << "PREFERENCE_MANDATORY" << true;
        // A mandatory switch refuses to be turned off, not to be addressed: setting it to the
        // value it already has succeeds.
        QTest::newRow("mandatory on again") << "SECURITY"
                                            << "IN_APP" << QJsonValue(true) << 200 << "" << true;
        QTest::newRow("unknown category")
            << "NEWS"
            << "IN_APP" << QJsonValue(false) << 400 << "UNKNOWN_PREFERENCE" << false;
        QTest::newRow("unknown channel")
            << "RATING"
            << "SMS" << QJsonValue(false) << 400 << "UNKNOWN_PREFERENCE" << false;
        QTest::newRow("enabled as text") << "RATING"
                                         << "PUSH" << QJsonValue("no") << 400 << "INVALID_REQUEST" << true;
    }
    void preferenceChanges() {
        QFETCH(QString, category);
        QFETCH(QString, channel);
        QFETCH(QJsonValue, enabled);
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(bool, enabledAfter);
        const HttpAnswer answer = setPreference(category, channel, enabled);
        QCOMPARE(answer.status, status);
        // On success the expected code is empty, so this line also checks that an accepted change
        // carries no error code.
        QCOMPARE(answer.code(), code);
        const QJsonArray list = QJsonDocument::fromJson(m_http->get(kPreferences, m_token).body).array();
        bool found = false;
        for (const QJsonValue& value : list) {
            const QJsonObject preference = value.toObject();
            if (preference.value("category").toString() == category &&
                preference.value("channel").toString() == channel) {
                found = true;
                QCOMPARE(preference.value("enabled").toBool(), enabledAfter);
            }
        }
        // An unknown pair must not be added by the attempt. NEWS/IN_APP ends with
        // UNKNOWN_PREFERENCE and has to be missing, while RATING/PUSH with a text value ends with
        // INVALID_REQUEST and has to be listed still.
        QCOMPARE(found, status != 400 || code == "INVALID_REQUEST");
    }

    // An enrolled player is reminded once of a tournament about to start, unless tournaments are switched
    // off in the app; a tournament starting later gives no reminder yet.
    void startingTournamentIsRemindedOnce_data() {
        QTest::addColumn<bool>("switchedOff");
        QTest::newRow("tournaments on") << false;
        QTest::newRow("tournaments off in the app") << true;
    }
    void startingTournamentIsRemindedOnce() {
        QFETCH(bool, switchedOff);
        if (switchedOff)
            QCOMPARE(setPreference("TOURNAMENT", "IN_APP", false).status, 200);
        // The preference is set before this point, as the reminder could otherwise be sent before
        // the category is off. Of the two tournaments, the one in 300 seconds is due for a
        // reminder and the one in 7200 seconds is not.
        const QString soon = enrolledTournament(5 * 60, 1).id;
        enrolledTournament(2 * 60 * 60, 1);
        // This first read is dropped on purpose. If reading the inbox sent a reminder each time,
        // the second read would show two.
        inbox();
        const QJsonArray reminders = ofCategory(itemsOf(inbox()), "TOURNAMENT");
        QCOMPARE(reminders.size(), switchedOff ? 0 : 1);
        if (!switchedOff) {
            const QJsonObject reminder = reminders.at(0).toObject();
            QCOMPARE(reminder.value("destinationType").toString(), QStringLiteral("TOURNAMENT"));
            QCOMPARE(reminder.value("destinationId").toString(), soon);
            QVERIFY(reminder.value("body").toString().contains(QStringLiteral("«Кубок уведомлений»")));
        }
    }

    // A finished game tells the player the result, pointing at the filed result, the rating change and the
    // first award; a category switched off in the app is held back while the others still come.
    void finishedGameNotifies_data() {
        QTest::addColumn<bool>("ratingOff");
        QTest::newRow("everything on") << false;
        QTest::newRow("rating off in the app") << true;
    }
    void finishedGameNotifies() {
        QFETCH(bool, ratingOff);
        if (ratingOff)
            QCOMPARE(setPreference("RATING", "IN_APP", false).status, 200);
        const QString id = enrolledTournament(10 * 60, 2).id;
        QVERIFY(m_service->openTournamentGame(id));
        // Each step moves the clock by the ten seconds a question lasts and then lets the games
        // catch up through tick(). The bound of 30 steps keeps a game that does not end from
        // hanging the test; the check after the loop fails instead.
        for (int step = 0; step < 30 && !m_service->games().finished(id); ++step) {
            m_service->clock().advance(10);
            m_service->games().tick();
        }
        QVERIFY(m_service->games().finished(id));

        const QJsonObject filed =
            QJsonDocument::fromJson(m_http->get("/v1/player/history", m_token).body).array().at(0).toObject();
        QCOMPARE(filed.value("tournamentId").toString(), id);
        const QJsonArray items = everything();
        const QJsonArray results = ofCategory(items, "GAME");
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.at(0).toObject().value("destinationType").toString(),
                 QStringLiteral("TOURNAMENT_RESULT"));
        // The notification points at the filed revision of the result, not at the tournament, so
        // the id is compared with the history entry.
        QCOMPARE(results.at(0).toObject().value("destinationId"), filed.value("resultRevisionId"));
        // Three places: the player and the two bots.
        QVERIFY(results.at(0).toObject().value("body").toString().contains(QStringLiteral("место из 3")));
        QCOMPARE(ofCategory(items, "RATING").size(), ratingOff ? 0 : 1);
        const QJsonArray awards = ofCategory(items, "ACHIEVEMENT");
        // One game can bring several awards, so all their texts are joined and searched, without
        // relying on the order or number of awards.
        QVERIFY(valuesOf(awards, "body").join(u'\n').contains(QStringLiteral("«Первый полёт»")));
        for (const QJsonValue& award : awards)
            QCOMPARE(award.toObject().value("destinationType").toString(), QStringLiteral("NONE"));
    }

    // Each sign-in is a security notification naming the device, never the address.
    void newSignInNotifies() {
        QCOMPARE(ofCategory(everything(), "SECURITY").size(), 1);
        // A complete login and not devAccessToken(), because the test has to choose the platform
        // that the notification is to name.
        const HttpAnswer login = m_http->post(QStringLiteral("/v1/auth/login"),
                                              {{"operation", "login"},
                                               {"identifier", kEmail},
                                               {"password", QString::fromLatin1(demo::kPassword)},
                                               {"audience", "player"},
                                               {"device", QJsonObject{{"installId", QString(48, u'e')},
                                                                      {"platform", "android"},
                                                                      {"appVersion", "1.1.7"}}}});
        QCOMPARE(login.status, 200);
        const QJsonArray security = ofCategory(everything(), "SECURITY");
        // The one from init() and this one. The newest comes first, so at(0) below is the login
        // just made.
        QCOMPARE(security.size(), 2);
        const QJsonObject newest = security.at(0).toObject();
        QCOMPARE(newest.value("title").toString(), QStringLiteral("Новый вход в аккаунт"));
        QCOMPARE(newest.value("destinationType").toString(), QStringLiteral("SECURITY_SETTINGS"));
        // The device is sent as "android" and shown to the player as "Android" in quotation marks.
        QVERIFY(newest.value("body").toString().contains(QStringLiteral("«Android»")));
        QVERIFY(!newest.value("body").toString().contains(kEmail));
        QVERIFY(newest.value("readAt").isNull());
    }

    // The demo player starts with read and unread notifications of every kind; the result one points at one
    // of her filed results.
    void demoInboxIsSeeded() {
        // m_token belongs to the test's own account, so the demo player needs a token of her own
        // here.
        const QString token = devAccessToken(*m_http);
        const QJsonArray items = itemsOf(m_http->get(kInbox + "?limit=100", token));
        QSet<QString> categories;
        int unread = 0;
        for (const QJsonValue& item : items) {
            categories.insert(item.toObject().value("category").toString());
            if (item.toObject().value("readAt").isNull())
                ++unread;
        }
        // The comparison is exact: BILLING is a category in the preferences, but the demo inbox
        // has no notification of it, and adding one means changing this set.
        QCOMPARE(categories, QSet<QString>({"SECURITY", "GAME", "RATING", "ACHIEVEMENT", "TOURNAMENT"}));
        // The client opens only destinations named by a UUID.
        for (const QJsonValue& item : items) {
            const QJsonObject notification = item.toObject();
            // The prefix covers both TOURNAMENT and TOURNAMENT_RESULT. Other destination types are
            // not checked for an id.
            if (notification.value("destinationType").toString().startsWith(QLatin1String("TOURNAMENT")))
                QVERIFY2(!QUuid::fromString(notification.value("destinationId").toString()).isNull(),
                         qPrintable(notification.value("destinationId").toString()));
        }
        QVERIFY(unread > 0 && unread < items.size());
        const QJsonArray history =
            QJsonDocument::fromJson(m_http->get("/v1/player/history", token).body).array();
        const QStringList revisions = valuesOf(history, "resultRevisionId");
        const QJsonArray results = ofCategory(items, "GAME");
        // Without this check an inbox with no results would pass, since the loop below would have
        // nothing to test.
        QVERIFY(!results.isEmpty());
        for (const QJsonValue& result : results)
            QVERIFY(revisions.contains(result.toObject().value("destinationId").toString()));
    }
};

QTEST_GUILESS_MAIN(TestDevserviceNotifications)
#include "test_devservice_notifications.moc"
