// Where a tapped notification leads: the page opened for each category, type and identifier, the result
// looked up in the history, identifiers that are not UUIDs kept away from every request, and completion
// only once the opened page is closed.
#include "features/shell/notification_destination_router.h"
#include "navigation/navigator.h"
#include "network/api_failures.h"
#include "scripted_token_provider.h"
#include "stub_service.h"
#include "test_session.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include <optional>

using namespace velmarisa;

namespace {

// Hands notification records to a NotificationDestinationRouter and observes what comes out on
// three sides: the page requests of a real Navigator, the HTTP requests reaching a stub service,
// and the way the router's coroutine ends. Each test builds its own Fixture, so the counts of
// requests, pushes and token calls start at zero. A record that leads nowhere ends at once with
// the kNothing text, while one that opens a page keeps the coroutine waiting until that page is
// closed and then ends with an empty text. A failing history request ends it with an exception
// instead.
const QString kHistory = QStringLiteral("/v1/player/history");
const QString kNothing = QStringLiteral("Вся информация об этом событии — в уведомлении.");
// Contains hexadecimal letters, so that its upper-case form differs and can serve as a case of its
// own.
const QString kId = QStringLiteral("3f2b8c1e-9a4d-4e6f-8b1a-2c3d4e5f6a7b");
const QString kOtherId = QStringLiteral("00000000-0000-4000-8000-000000000001");

// The names double as the paths of the page URLs registered in Fixture, which is how pushedRoute()
// gets a name back from a URL.
const char* const kRoutes[] = {"tournamentDetail", "historyDetail", "seasonCatalog",
                               "ratingHub",        "awards",        "security"};

// Undefined leaves the key out of the record, whereas a default QJsonValue() is null and is
// written as a JSON null. The tests rely on both forms.
QJsonObject notification(const QString& category, const QJsonValue& type, const QJsonValue& id) {
    QJsonObject record{{"id", "n1"}, {"category", category}};
    if (!type.isUndefined())
        record.insert("destinationType", type);
    if (!id.isUndefined())
        record.insert("destinationId", id);
    return record;
}

// The router on a navigator that knows the destination routes, against a service that holds the history.
struct Fixture {
    StubService service;
    ScriptedTokenProvider tokens;
    // Initialised in declaration order: the session needs the port of the service and the token
    // provider above it, so these have to stay first.
    std::unique_ptr<SessionContext> session = testSession(service.port(), tokens);
    Navigator navigator;
    NotificationDestinationRouter router;
    // Connected to the navigator on construction, before any test can open a page, so no push is
    // missed.
    QSignalSpy pushes{&navigator, &Navigator::pushRequested};
    // What the router's open ended with. Shared with the coroutine that waits for it, which may go on after
    // the fixture: the page it opened settles when the navigator goes.
    struct Ending {
        // Empty while the router is still working. Once set, an empty text means that a page was
        // opened and closed, and any other text is what the player is to be told.
        std::optional<QString> outcome;
        std::exception_ptr failure;
    };
    std::shared_ptr<Ending> ending = std::make_shared<Ending>();
    // Short names for the fields of the shared Ending. They are bound to ending and must be
    // declared after it.
    std::optional<QString>& outcome = ending->outcome;
    std::exception_ptr& failure = ending->failure;

    // Without routes the navigator knows none of the destinations, which is how a page that cannot
    // be opened is staged.
    explicit Fixture(bool withRoutes = true) {
        if (withRoutes) {
            for (const char* route : kRoutes)
                navigator.addRoute(QLatin1String(route),
                                   QUrl(QStringLiteral("qrc:/") + QLatin1String(route)));
        }
        router.setSession(session.get());
        router.setNavigator(&navigator);
        // The default is an empty history; a test that needs another answer sets it for the same
        // path before opening.
        service.on(kHistory, StubService::Reply{200, "[]"});
    }

    // Static, with the record and the shared pointer taken by value: a coroutine keeps copies of
    // its parameters in its own frame, so nothing here reaches back into the Fixture through this.
    static QCoro::Task<> drive(NotificationDestinationRouter* router, std::shared_ptr<Ending> ending,
                               QJsonObject record) {
        try {
            ending->outcome = co_await router->open(std::move(record));
        } catch (...) {
            // Nobody awaits this task, so an exception leaving it would go unseen. It is kept for
            // the test to look at.
            ending->failure = std::current_exception();
        }
    }
    // A QCoro task starts running when called and goes on after its Task object is dropped, so the
    // result may be discarded here. On return the router has run up to its first suspension, and
    // the tests poll done() for the rest.
    void open(const QJsonObject& record) { drive(&router, ending, record); }
    [[nodiscard]] bool done() const { return outcome.has_value() || failure; }

    // Each recorded push holds the page URL and then its arguments. For "qrc:/ratingHub" the path
    // is "/ratingHub", and mid(1) drops the slash. Before the first push the result is empty, so
    // the call can be polled.
    [[nodiscard]] QString pushedRoute() const {
        return pushes.isEmpty() ? QString() : pushes.first().at(0).toUrl().path().mid(1);
    }
    [[nodiscard]] QVariantMap pushedArguments() const {
        return pushes.isEmpty() ? QVariantMap() : pushes.first().at(1).toMap();
    }
};

} // namespace

class TestNotificationRouting : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An empty route means that nothing opens and the kNothing text comes back. An empty argument
    // means that the page is not checked for one.
    void opensThePageItLeadsTo_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QJsonValue>("type");
        QTest::addColumn<QJsonValue>("id");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("value");

        const QJsonValue none(QStringLiteral("NONE"));
        const QJsonValue absent(QJsonValue::Undefined);
        // The category SECURITY wins although type and id would make a complete tournament
        // destination.
        QTest::newRow("security, whatever the type")
            << "SECURITY" << QJsonValue("TOURNAMENT") << QJsonValue(kId) << "security"
            << ""
            << "";
        QTest::newRow("security without a type") << "SECURITY" << absent << absent << "security"
                                                 << ""
                                                 << "";
        QTest::newRow("settings by type") << "GAME" << QJsonValue("SECURITY_SETTINGS") << absent << "security"
                                          << ""
                                          << "";
        QTest::newRow("tournament") << "TOURNAMENT" << QJsonValue("TOURNAMENT") << QJsonValue(kId)
                                    << "tournamentDetail"
                                    << "tournamentId" << kId;
        // The id is accepted in either case and handed to the page as it came, without being
        // lowered.
        QTest::newRow("tournament, upper-case UUID")
            << "GAME" << QJsonValue("TOURNAMENT") << QJsonValue(kId.toUpper()) << "tournamentDetail"
            << "tournamentId" << kId.toUpper();
        // Unlike a season, a tournament has no page to fall back on when its id is unusable, so
        // nothing opens.
        QTest::newRow("tournament without a UUID")
            << "TOURNAMENT" << QJsonValue("TOURNAMENT") << QJsonValue("t-1") << ""
            << ""
            << "";
        QTest::newRow("season focused")
            << "GAME" << QJsonValue("SEASON") << QJsonValue(kId) << "seasonCatalog"
            << "destinationSeasonId" << kId;
        // The catalogue still opens, only without a season to point at. A missing argument and an
        // empty one both read as an empty text here.
        QTest::newRow("season without a UUID, unfocused")
            << "GAME" << QJsonValue("SEASON") << QJsonValue("spring") << "seasonCatalog"
            << "destinationSeasonId"
            << "";
        QTest::newRow("rating by type") << "GAME" << QJsonValue("RATING") << absent << "ratingHub"
                                        << ""
                                        << "";
        QTest::newRow("rating by category") << "RATING" << none << absent << "ratingHub"
                                            << ""
                                            << "";
        QTest::newRow("awards by type") << "GAME" << QJsonValue("ACHIEVEMENT") << absent << "awards"
                                        << ""
                                        << "";
        QTest::newRow("awards by category") << "ACHIEVEMENT" << none << absent << "awards"
                                            << ""
                                            << "";
        QTest::newRow("awards by the plural category") << "ACHIEVEMENTS" << none << absent << "awards"
                                                       << ""
                                                       << "";
        // With the category deciding first, this row would end at ratingHub.
        QTest::newRow("a category decides only for NONE")
            << "RATING" << QJsonValue("TOURNAMENT") << QJsonValue(kId) << "tournamentDetail"
            << "tournamentId" << kId;
        QTest::newRow("billing") << "BILLING" << none << absent << ""
                                 << ""
                                 << "";
        QTest::newRow("subscription") << "SUBSCRIPTION" << none << absent << ""
                                      << ""
                                      << "";
        QTest::newRow("subscription by type") << "GAME" << QJsonValue("SUBSCRIPTION") << absent << ""
                                              << ""
                                              << "";
        QTest::newRow("game, nothing") << "GAME" << none << absent << ""
                                       << ""
                                       << "";
        // The id is a valid one, so it is the type alone that keeps a page from opening. The same
        // holds for the two rows after this.
        QTest::newRow("unknown type") << "TOURNAMENT" << QJsonValue("PROMO") << QJsonValue(kId) << ""
                                      << ""
                                      << "";
        QTest::newRow("no type") << "TOURNAMENT" << absent << QJsonValue(kId) << ""
                                 << ""
                                 << "";
        QTest::newRow("a type that is not text") << "TOURNAMENT" << QJsonValue(7) << QJsonValue(kId) << ""
                                                 << ""
                                                 << "";
        QTest::newRow("a result without a UUID")
            << "TOURNAMENT" << QJsonValue("TOURNAMENT_RESULT") << QJsonValue("r-1") << ""
            << ""
            << "";
    }
    void opensThePageItLeadsTo() {
        QFETCH(QString, category);
        QFETCH(QJsonValue, type);
        QFETCH(QJsonValue, id);
        QFETCH(QString, route);
        QFETCH(QString, argument);
        QFETCH(QString, value);

        Fixture f;
        f.open(notification(category, type, id));
        if (route.isEmpty()) {
            QTRY_VERIFY(f.done());
            // A failure leaves outcome unset and would compare as an empty text, so this also
            // shows that no exception was thrown.
            QCOMPARE(f.outcome.value_or(QString()), kNothing);
            QCOMPARE(f.pushes.size(), 0);
            // Depth 1 is the navigator's first page by itself.
            QCOMPARE(f.navigator.depth(), 1);
        } else {
            QTRY_COMPARE(f.pushes.size(), 1);
            QCOMPARE(f.pushedRoute(), route);
            const QVariantMap arguments = f.pushedArguments();
            // Pages get the session as an argument, and it has to be the very object given to the
            // router.
            QCOMPARE(arguments.value("session").value<QObject*>(), f.session.get());
            if (!argument.isEmpty())
                QCOMPARE(arguments.value(argument).toString(), value);
            // Waits while the page is shown, and completes once it is closed.
            QTest::qWait(20);
            QVERIFY(!f.done());
            f.navigator.back();
            QTRY_VERIFY(f.done());
            QCOMPARE(f.outcome.value_or(QStringLiteral("failed")), QString());
        }
        // No row here needs the history: the one result row has an id that is refused before any
        // lookup.
        QVERIFY(f.service.requests().isEmpty());
    }

    void onlyUuidsAreIdentifiers_data() {
        QTest::addColumn<QJsonValue>("id");
        QTest::addColumn<bool>("valid");
        QTest::newRow("lower case") << QJsonValue(kId) << true;
        QTest::newRow("mixed case") << QJsonValue("3F2B8C1E-9a4d-4E6F-8b1a-2C3D4E5F6A7B") << true;
        QTest::newRow("slash") << QJsonValue("/") << false;
        QTest::newRow("dots") << QJsonValue("..") << false;
        QTest::newRow("percent") << QJsonValue("%") << false;
        QTest::newRow("space") << QJsonValue(" ") << false;
        QTest::newRow("empty") << QJsonValue("") << false;
        QTest::newRow("a path around a UUID") << QJsonValue("../" + kId) << false;
        // A regular expression ending in $ would let this through, because $ also matches before a
        // final line break. The whole text has to match.
        QTest::newRow("a UUID with a trailing line break") << QJsonValue(kId + "\n") << false;
        QTest::newRow("a UUID with a space") << QJsonValue(" " + kId) << false;
        // QUuid's own parser accepts braces, so merely being readable as a QUuid is not enough.
        QTest::newRow("a UUID in braces") << QJsonValue("{" + kId + "}") << false;
        // Nine digits and the three characters of %2F fill the last group of twelve, so length and
        // dashes are both right and only the check of each character refuses it.
        QTest::newRow("an encoded slash in place of a digit")
            << QJsonValue("3f2b8c1e-9a4d-4e6f-8b1a-2c3d4e5f6%2F") << false;
        QTest::newRow("no dashes") << QJsonValue("3f2b8c1e9a4d4e6f8b1a2c3d4e5f6a7b") << false;
        QTest::newRow("a letter beyond f") << QJsonValue("3f2b8c1e-9a4d-4e6f-8b1a-2c3d4e5f6a7g") << false;
        QTest::newRow("a number") << QJsonValue(12345678) << false;
        // Null and absent are different inputs: the first is a key holding null, the second no key
        // at all.
        QTest::newRow("null") << QJsonValue() << false;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false;
    }
    void onlyUuidsAreIdentifiers() {
        QFETCH(QJsonValue, id);
        QFETCH(bool, valid);
        QCOMPARE(isDestinationId(id), valid);

        // A result behind anything else than a UUID is never looked up.
        Fixture f;
        // The same id goes through the router, to show that the router applies the check and not
        // just the free function.
        f.open(notification("TOURNAMENT", QJsonValue("TOURNAMENT_RESULT"), id));
        if (valid) {
            QTRY_COMPARE(f.service.requests().size(), 1);
            // The Fixture's history is empty, so a valid id is looked up, not found, and ends at
            // the rating hub.
            QTRY_COMPARE(f.pushedRoute(), QStringLiteral("ratingHub"));
        } else {
            QTRY_VERIFY(f.done());
            QCOMPARE(f.outcome.value_or(QString()), kNothing);
            QVERIFY(f.service.requests().isEmpty());
            // The refusal comes so early that not even an access token is asked for.
            QCOMPARE(f.tokens.calls, 0);
        }
    }

    void aResultOpensItsHistoryEntry_data() {
        QTest::addColumn<QByteArray>("history");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("revision");

        // The first entry matches in neither field, so the search has to go past it to the second,
        // whose revision is the wanted id.
        const QByteArray byRevision = "[{\"resultRevisionId\":\"r-9\",\"tournamentId\":\"t-9\"},"
                                      "{\"resultRevisionId\":\"" +
                                      kId.toUtf8() + "\",\"tournamentId\":\"t-1\"}]";
        // The number 7 is not an entry and is skipped. Two entries then share the tournament, and
        // the first of them gives the revision r-2.
        const QByteArray byTournament =
            "[7,{\"resultRevisionId\":\"r-2\",\"tournamentId\":\"" + kId.toUtf8() +
            "\"},{\"resultRevisionId\":\"r-3\",\"tournamentId\":\"" + kId.toUtf8() + "\"}]";
        QTest::newRow("by its revision") << byRevision << "historyDetail" << kId;
        QTest::newRow("by its tournament, the first entry") << byTournament << "historyDetail"
                                                            << "r-2";
        QTest::newRow("not in the history")
            << QByteArray(R"([{"resultRevisionId":"r-1","tournamentId":"t-1"}])") << "ratingHub"
            << "";
        QTest::newRow("empty history") << QByteArray("[]") << "ratingHub"
                                       << "";
        // The tournament matches, but historyDetail needs a revision to show, so the entry is of
        // no use and the rating hub opens instead.
        QTest::newRow("an entry without its revision has no detail")
            << QByteArray("[{\"tournamentId\":\"" + kId.toUtf8() + "\"}]") << "ratingHub"
            << "";
    }
    void aResultOpensItsHistoryEntry() {
        QFETCH(QByteArray, history);
        QFETCH(QString, route);
        QFETCH(QString, revision);

        Fixture f;
        f.service.on(kHistory, StubService::Reply{200, history});
        f.open(notification("TOURNAMENT", QJsonValue("TOURNAMENT_RESULT"), QJsonValue(kId)));
        QTRY_COMPARE(f.pushes.size(), 1);
        QCOMPARE(f.pushedRoute(), route);
        // On the way to the rating hub the argument is missing, which reads as the empty text
        // these rows expect.
        QCOMPARE(f.pushedArguments().value("resultRevisionId").toString(), revision);

        QCOMPARE(f.service.requests().size(), 1);
        const StubService::Request& request = f.service.requests().constFirst();
        QCOMPARE(request.target, QByteArray("/v1/player/history"));
        // The text token-1 comes from the scripted provider; together with the single call below
        // it shows that one token was fetched and sent.
        QCOMPARE(request.header("authorization"), QByteArray("Bearer token-1"));
        QCOMPARE(f.tokens.calls, 1);

        f.navigator.back();
        QTRY_VERIFY(f.done());
        QCOMPARE(f.outcome.value_or(QStringLiteral("failed")), QString());
    }

    void aFailedHistoryPropagatesAndOpensNothing_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        // The body is a valid empty history, so the status alone must make this fail. The next row
        // is the reverse: a good status with an object where a list is due.
        QTest::newRow("refused") << 500 << QByteArray("[]");
        QTest::newRow("not a list") << 200 << QByteArray(R"({"items":[]})");
    }
    void aFailedHistoryPropagatesAndOpensNothing() {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        Fixture f;
        f.service.on(kHistory, StubService::Reply{status, answer});
        f.open(notification("GAME", QJsonValue("TOURNAMENT_RESULT"), QJsonValue(kOtherId)));
        QTRY_VERIFY(f.done());
        // The exception has to reach whoever awaits open(); falling back to the rating hub or the
        // kNothing text would hide that the history could not be read.
        QVERIFY(f.failure);
        QVERIFY(!f.outcome);
        QCOMPARE(f.pushes.size(), 0);
        QCOMPARE(f.navigator.depth(), 1);
    }

    void aPageThatCannotOpenSaysTheNotificationHoldsEverything() {
        Fixture f(false);
        // With routes this record would open ratingHub, as the table above shows, so the missing
        // route is the only reason for the kNothing text.
        f.open(notification("RATING", QJsonValue("NONE"), QJsonValue()));
        QTRY_VERIFY(f.done());
        QCOMPARE(f.outcome.value_or(QString()), kNothing);
        QCOMPARE(f.navigator.depth(), 1);
    }

    void aDeeperPageClosingDoesNotEndTheWait() {
        Fixture f;
        f.open(notification("RATING", QJsonValue("NONE"), QJsonValue()));
        QTRY_COMPARE(f.navigator.depth(), 2);
        // The rating hub opens a page of its own, which closes first.
        QVERIFY(f.navigator.open(QStringLiteral("historyDetail")));
        // The depth goes from 2 to 3 with the history page and back to 2 here. The hub is still
        // open, so a router that took any closing for its own would end too early.
        f.navigator.back();
        QTest::qWait(20);
        QVERIFY(!f.done());
        // Closes the hub itself and returns to depth 1, which is the closing the router waits for.
        f.navigator.backToFirst();
        QTRY_VERIFY(f.done());
    }
};

QTEST_GUILESS_MAIN(TestNotificationRouting)
#include "test_notification_routing.moc"
