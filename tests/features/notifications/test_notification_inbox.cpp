// The inbox against a scripted service: what it shows for each answer, opening a notification (marking it
// read, loading again, then its destination), marking everything read, one action at a time, the failure
// message, and the pages after the first.
#include "async/settlement.h"
#include "features/notifications/notification_inbox.h"
#include "scripted_token_provider.h"
#include "stub_service.h"
#include "test_session.h"

#include <QAbstractItemModelTester>
#include <QCoro/QCoroSignal>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include <stdexcept>

using namespace velmarisa;

namespace {

const QString kInbox = QStringLiteral("/v1/player/notifications");
const QString kReadAll = QStringLiteral("/v1/player/notifications/read-all");
const QString kActionFailed = QStringLiteral("Не удалось выполнить действие. Попробуйте ещё раз.");

// An unread notification has no `readAt` key at all. The title is built from the id, so lists of
// titles show which notifications are present and in what order.
QJsonObject notification(const QString& id, bool read, const QString& category = QStringLiteral("GAME")) {
    QJsonObject item{{"id", id}, {"title", "Заголовок " + id}, {"body", "Текст"}, {"category", category}};
    if (read)
        item.insert("readAt", "2025-03-01T10:00:00Z");
    return item;
}

QString readPath(const QString& id) {
    return kInbox + QLatin1Char('/') + id + QStringLiteral("/read");
}

// Where the inbox's notifications lead in these tests: it records each one, answers with `message`, fails
// when told, and holds the page "open" until released.
class RecordingDestinations final : public NotificationDestinations {
public:
    // Entries are added before a possible hold, so a test can see that the destination was asked
    // for while it is still open.
    QList<QJsonObject> opened;
    // How many requests the service had seen when the destination was asked for.
    QList<qsizetype> requestsSeen;
    // Left null, the count recorded for a call is 0.
    const StubService* service = nullptr;
    QString message;
    bool fails = false;
    bool held = false;
    // A test emits `settled` on this object to end the hold. The emission has to come after `open`
    // has begun to wait, because a signal sent earlier is not remembered.
    detail::Settlement released;

    // The notification is taken by value, so the coroutine has its own copy while it is suspended
    // and does not depend on the caller's object.
    QCoro::Task<QString> open(QJsonObject notification) override {
        opened.append(notification);
        requestsSeen.append(service ? service->requests().size() : 0);
        if (held)
            co_await qCoro(&released, &detail::Settlement::settled);
        // Checked after the hold, so a held destination can also fail once it is released.
        if (fails)
            throw std::runtime_error("the destination could not be found");
        co_return message;
    }
};

// The inbox with its session, its destinations and a service that keeps the notifications, marks them
// read, and serves them in pages of `pageSize` when it is set.
struct Fixture {
    // The session is built from the port of `service` and from `tokens`, so both are declared
    // above it. The inbox comes after the session and the destinations, whose addresses it is
    // given, and is therefore destroyed before them.
    StubService service;
    ScriptedTokenProvider tokens;
    std::unique_ptr<SessionContext> session = testSession(service.port(), tokens);
    RecordingDestinations destinations;
    NotificationInbox inbox;
    QList<QJsonObject> items;
    int pageSize = 0;

    // The handlers capture `this` and look at `items` when a request arrives, not when they are
    // registered. That is how a reload sees what an earlier read has changed. It also means that
    // the fixture has to stay at one address.
    Fixture() {
        destinations.service = &service;
        inbox.setNoticeMs(100);
        service.on(kInbox, [this](const StubService::Request& request) { return page(request); });
        service.on(kReadAll, [this](const StubService::Request&) {
            for (QJsonObject& item : items)
                item.insert("readAt", "2025-03-02T10:00:00Z");
            return StubService::Reply{200, {}};
        });
    }

    // Stores the list and scripts one read path per notification. The inbox path is left alone, so
    // a test that replaced its reply has to restore it separately. Failures of a read path must be
    // scripted after this call, or they would be replaced.
    void serve(const QList<QJsonObject>& notifications) {
        items = notifications;
        for (const QJsonObject& item : items) {
            const QString id = item.value("id").toString();
            // The id is captured by value because the loop's variable is gone by the time a
            // request arrives. The handler finds the item by id in the current list.
            service.on(readPath(id), [this, id](const StubService::Request&) {
                for (QJsonObject& stored : items) {
                    if (stored.value("id").toString() == id)
                        stored.insert("readAt", "2025-03-02T10:00:00Z");
                }
                return StubService::Reply{200, {}};
            });
        }
    }

    // The cursor is a position written as a number, and a missing one converts to 0, the first
    // page. With five items and a page size of 2, the first answer holds items 0 and 1 with cursor
    // "2", the next holds 2 and 3 with cursor "4", and the last holds item 4 with a null cursor
    // because 4 + 2 is not below 5.
    StubService::Reply page(const StubService::Request& request) {
        const int first = QUrlQuery(QUrl::fromEncoded(request.target)).queryItemValue("cursor").toInt();
        // A page size of 0 serves the whole list at once, which leaves no further cursor.
        const int count = pageSize > 0 ? pageSize : static_cast<int>(items.size());
        QJsonArray slice;
        for (int i = first; i < std::min<int>(first + count, items.size()); ++i)
            slice.append(items.at(i));
        QJsonObject answer{{"items", slice}};
        answer.insert("nextCursor", first + count < items.size() ? QJsonValue(QString::number(first + count))
                                                                 : QJsonValue());
        return StubService::Reply::json(200, answer);
    }

    // The session and the destinations are set before the inbox starts. The wait ends with any
    // state other than Loading, so tests of a failed first load can use it too.
    void start(bool withDestinations = true) {
        inbox.setSession(session.get());
        if (withDestinations)
            inbox.setDestinations(&destinations);
        inbox.start();
        QTRY_VERIFY(inbox.state() != NotificationInbox::State::Loading);
    }

    [[nodiscard]] QStringList titles() {
        QStringList shown;
        for (const NotificationRow& row : inbox.rows()->rows())
            shown.append(row.title());
        return shown;
    }

    // Lines are listed in order of arrival with the raw target, so one comparison covers the
    // methods, the paths, the cursors and the sequence.
    [[nodiscard]] QList<QByteArray> requestLine() const {
        QList<QByteArray> line;
        for (const StubService::Request& request : service.requests())
            line.append(request.method + ' ' + request.target);
        return line;
    }
};

} // namespace

class TestNotificationInbox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsTheAnswer_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<NotificationInbox::State>("state");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("accessibleNames");

        using State = NotificationInbox::State;
        // The first has no `readAt` and the third has a null one, so two of the three count as
        // unread.
        QTest::newRow("unread and read, a null readAt counts as unread")
            << 200 << QByteArray(R"({"items":[{"id":"1","title":"Турнир скоро"},
                                      {"id":"2","title":"Итоги","readAt":"2025-03-01T10:00:00Z"},
                                      {"id":"3","title":"Новый сезон","readAt":null}]})")
            << State::Ready << "Непрочитанных: 2"
            << QStringList{"Непрочитанное уведомление. Турнир скоро", "Прочитанное уведомление. Итоги",
                           "Непрочитанное уведомление. Новый сезон"};
        // "x" is no date, yet the notification counts as read: a value being there is enough.
        QTest::newRow("all read") << 200
                                  << QByteArray(R"({"items":[{"id":"1","title":"Итоги","readAt":"x"}]})")
                                  << State::Ready << "Вы в курсе всех событий"
                                  << QStringList{"Прочитанное уведомление. Итоги"};
        // Three of the four elements are skipped and do not count towards the heading. The one
        // left has no title, so its accessible name ends after the status, without a full stop and
        // a space.
        QTest::newRow("elements that are not objects are skipped")
            << 200 << QByteArray(R"({"items":[7,"x",null,{"id":"1"}]})") << State::Ready << "Непрочитанных: 1"
            << QStringList{"Непрочитанное уведомление"};
        QTest::newRow("no items") << 200 << QByteArray(R"({"items":[]})") << State::Empty
                                  << "Вы в курсе всех событий" << QStringList();
        // A missing list, like one of the wrong type in the next row, means an empty inbox and not
        // a failure. An answer that is no object at all does fail, as the rows further down show.
        QTest::newRow("items absent")
            << 200 << QByteArray("{}") << State::Empty << "Вы в курсе всех событий" << QStringList();
        QTest::newRow("items not a list") << 200 << QByteArray(R"({"items":{"id":"1"}})") << State::Empty
                                          << "Вы в курсе всех событий" << QStringList();
        // The heading depends on the number of unread rows, which is zero here, so it reads the
        // same in Failed as in Empty.
        QTest::newRow("refused") << 503 << QByteArray("{}") << State::Failed << "Вы в курсе всех событий"
                                 << QStringList();
        QTest::newRow("an array instead of an object")
            << 200 << QByteArray(R"([{"id":"1"}])") << State::Failed << "Вы в курсе всех событий"
            << QStringList();
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << State::Failed << "Вы в курсе всех событий"
                                  << QStringList();
    }
    void showsTheAnswer() {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(NotificationInbox::State, state);
        QFETCH(QString, heading);
        QFETCH(QStringList, accessibleNames);

        Fixture f;
        // Replaces the paging handler of the fixture, so the body reaches the inbox exactly as
        // written in the row.
        f.service.on(kInbox, StubService::Reply{status, answer});
        QAbstractItemModelTester tester(f.inbox.rows());
        f.start();

        QCOMPARE(f.inbox.state(), state);
        QCOMPARE(f.inbox.heading(), heading);
        QStringList names;
        for (int i = 0; i < f.inbox.rows()->rowCount(); ++i)
            names.append(f.inbox.rows()->index(i).data(NotificationRow::AccessibleNameRole).toString());
        QCOMPARE(names, accessibleNames);
        // None of the answers carries a `nextCursor`, so no further page may be offered.
        QVERIFY(!f.inbox.hasMore());
    }

    void retryAfterAFailureShowsTheLoadingPanelThenTheList() {
        Fixture f;
        f.service.on(kInbox, StubService::Reply{500, "{}"});
        f.start();
        QCOMPARE(f.inbox.state(), NotificationInbox::State::Failed);

        f.serve({notification("a", false)});
        // `serve` scripts the read paths alone, so the paging handler has to be put back in place
        // of the 500 reply.
        f.service.on(kInbox, [&f](const StubService::Request& request) { return f.page(request); });
        f.inbox.load();
        // Compared without waiting: the failure must give way to Loading before `load()` returns.
        QCOMPARE(f.inbox.state(), NotificationInbox::State::Loading);
        QTRY_COMPARE(f.inbox.state(), NotificationInbox::State::Ready);
        QCOMPARE(f.titles(), QStringList{"Заголовок a"});
    }

    void openingAnUnreadOneMarksItReadReloadsThenOpensItsDestination() {
        Fixture f;
        f.serve({notification("a", false), notification("b", false), notification("c", true)});
        QAbstractItemModelTester tester(f.inbox.rows());
        f.start();
        QCOMPARE(f.inbox.heading(), "Непрочитанных: 2");
        // Holding the destination keeps the action unfinished, so the reload can be observed while
        // the inbox is still busy.
        f.destinations.held = true;

        f.inbox.open(1);
        QVERIFY(f.inbox.busy());
        QTRY_COMPARE(f.destinations.opened.size(), 1);
        QCOMPARE(f.destinations.opened.first().value("id").toString(), "b");
        // The read was answered before the destination was asked for; the reload follows it.
        QVERIFY(f.destinations.requestsSeen.first() >= 2);
        // The new count shows up while the destination is still held, so the reload does not wait
        // for the page to close.
        QTRY_COMPARE(f.inbox.heading(), "Непрочитанных: 1");
        QCOMPARE(f.requestLine(),
                 (QList<QByteArray>{"GET /v1/player/notifications", "POST /v1/player/notifications/b/read",
                                    "GET /v1/player/notifications"}));
        QVERIFY(f.inbox.busy());
        QCOMPARE(f.titles(), (QStringList{"Заголовок a", "Заголовок b", "Заголовок c"}));

        // `opened` is filled just before the destination starts to wait, with no pause in between,
        // so by now it is listening for this signal.
        Q_EMIT f.destinations.released.settled();
        QTRY_VERIFY(!f.inbox.busy());
        QVERIFY(f.inbox.notice().isEmpty());
        // Still three: the end of the destination brings no further load.
        QCOMPARE(f.service.requests().size(), 3);
    }

    void openingAReadOneGoesStraightToItsDestination() {
        Fixture f;
        f.serve({notification("a", true, "TOURNAMENT")});
        f.start();

        f.inbox.open(0);
        QTRY_VERIFY(!f.inbox.busy());
        QCOMPARE(f.destinations.opened.size(), 1);
        // The destination is handed the whole record as the service sent it, not just its id or
        // category.
        QCOMPARE(f.destinations.opened.first(), f.items.first());
        // The one request is the first load: a notification already read is neither marked again
        // nor followed by a reload.
        QCOMPARE(f.service.requests().size(), 1);
    }

    void theDestinationsMessageShowsForItsTime() {
        Fixture f;
        f.serve({notification("a", true)});
        f.destinations.message = QStringLiteral("Вся информация об этом событии — в уведомлении.");
        f.start();

        f.inbox.open(0);
        QTRY_COMPARE(f.inbox.notice(), f.destinations.message);
        // The action is over as soon as its message can be seen; the time the notice stays up does
        // not keep the inbox busy.
        QVERIFY(!f.inbox.busy());
        QTRY_VERIFY(f.inbox.notice().isEmpty());
    }

    void oneActionAtATime() {
        Fixture f;
        f.serve({notification("a", true), notification("b", false)});
        f.start();
        f.destinations.held = true;

        // This notification is already read, so no request is sent and the held destination is all
        // that keeps the inbox busy.
        f.inbox.open(0);
        QTRY_COMPARE(f.destinations.opened.size(), 1);
        f.inbox.open(1);
        f.inbox.readAll();
        f.inbox.open(0);
        // Gives a wrongly started action time to reach the service or the destination before the
        // counts are compared.
        QTest::qWait(50);
        QCOMPARE(f.destinations.opened.size(), 1);
        QCOMPARE(f.service.requests().size(), 1);
        QVERIFY(f.inbox.busy());

        Q_EMIT f.destinations.released.settled();
        QTRY_VERIFY(!f.inbox.busy());
        f.destinations.held = false;
        // The calls made while busy were dropped and not queued, so "b" has to be opened again and
        // makes the second entry.
        f.inbox.open(1);
        QTRY_COMPARE(f.destinations.opened.size(), 2);
    }

    void openingARowThatIsNotThereDoesNothing() {
        Fixture f;
        f.serve({notification("a", false)});
        f.start();
        // With a single row, 1 is just past the end and -1 just before the start. Both must return
        // without becoming busy.
        f.inbox.open(1);
        f.inbox.open(-1);
        QVERIFY(!f.inbox.busy());
        QTest::qWait(20);
        QCOMPARE(f.service.requests().size(), 1);
        QVERIFY(f.destinations.opened.isEmpty());
    }

    void failedActionsShowTheMessageAndEndBusy_data() {
        // This text selects which part is broken below. The number of destinations asked tells
        // whether the failure came before that step or in it.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("readAll");
        QTest::addColumn<int>("destinationsAsked");

        QTest::newRow("read refused: no destination") << "read" << false << 0;
        QTest::newRow("no token: no destination") << "token" << false << 0;
        QTest::newRow("the destination fails") << "destination" << false << 1;
        QTest::newRow("no destinations given") << "no destinations" << false << 0;
        QTest::newRow("read all refused") << "read all" << true << 0;
        QTest::newRow("read all without a token") << "token" << true << 0;
    }
    void failedActionsShowTheMessageAndEndBusy() {
        QFETCH(QString, failure);
        QFETCH(bool, readAll);
        QFETCH(int, destinationsAsked);

        Fixture f;
        f.serve({notification("a", false)});
        f.start(failure != "no destinations");
        // Scripted after `start()`, as the other refusals and the token failure are, so the first
        // load succeeds and the action is what fails.
        if (failure == "read")
            f.service.on(readPath("a"), StubService::Reply{500, {}});
        if (failure == "read all")
            f.service.on(kReadAll, StubService::Reply{403, {}});
        if (failure == "token")
            f.tokens.failure = std::make_exception_ptr(std::runtime_error("signed out"));
        f.destinations.fails = failure == "destination";
        QSignalSpy busy(&f.inbox, &NotificationInbox::busyChanged);

        if (readAll)
            f.inbox.readAll();
        else
            f.inbox.open(0);
        QTRY_COMPARE(f.inbox.notice(), kActionFailed);
        QVERIFY(!f.inbox.busy());
        // One change to busy and one back. A failure must not leave the inbox locked, nor switch
        // the flag more often than that.
        QCOMPARE(busy.size(), 2);
        QCOMPARE(f.destinations.opened.size(), destinationsAsked);
        // A failed action leaves the loaded list in place; Failed is kept for a load that gave
        // nothing to show.
        QCOMPARE(f.inbox.state(), NotificationInbox::State::Ready);
        QTRY_VERIFY(f.inbox.notice().isEmpty());
    }

    void readAllMarksEverythingThenLoadsAgain() {
        Fixture f;
        f.serve({notification("a", false), notification("b", false)});
        f.start();
        QCOMPARE(f.inbox.heading(), "Непрочитанных: 2");

        f.inbox.readAll();
        // The heading changes through the reload: the handler marks the stored items, and the
        // second GET brings them back as read.
        QTRY_COMPARE(f.inbox.heading(), "Вы в курсе всех событий");
        QTRY_VERIFY(!f.inbox.busy());
        QCOMPARE(f.requestLine(),
                 (QList<QByteArray>{"GET /v1/player/notifications", "POST /v1/player/notifications/read-all",
                                    "GET /v1/player/notifications"}));
        QVERIFY(f.inbox.notice().isEmpty());
    }

    void morePagesAreAppendedAndReloadedTogether() {
        Fixture f;
        // Five items in pages of two make pages of 2, 2 and 1.
        f.pageSize = 2;
        f.serve({notification("a", true), notification("b", true), notification("c", false),
                 notification("d", true), notification("e", true)});
        QAbstractItemModelTester tester(f.inbox.rows());
        f.start();
        QCOMPARE(f.titles(), (QStringList{"Заголовок a", "Заголовок b"}));
        QVERIFY(f.inbox.hasMore());

        f.inbox.loadMore();
        QTRY_COMPARE(f.inbox.rows()->rowCount(), 4);
        QVERIFY(!f.inbox.busy());
        QCOMPARE(f.service.requests().last().target, QByteArray("/v1/player/notifications?cursor=2"));
        // The unread "c" is on the second page, so the count covers all the rows loaded so far.
        QCOMPARE(f.inbox.heading(), "Непрочитанных: 1");
        QVERIFY(f.inbox.hasMore());

        // Opening the unread one of the second page reloads both pages shown, not just the first.
        f.inbox.open(2);
        QTRY_VERIFY(!f.inbox.busy());
        // Waited for separately from the end of busy, so the test does not depend on whether the
        // action or the reload finishes first.
        QTRY_COMPARE(f.inbox.heading(), "Вы в курсе всех событий");
        QCOMPARE(f.inbox.rows()->rowCount(), 4);
        const QList<QByteArray> line = f.requestLine();
        // The reload follows the cursors from the start, one request per page shown. The first
        // page alone would have cut the list back to two rows.
        QCOMPARE(line.mid(line.size() - 3),
                 (QList<QByteArray>{"POST /v1/player/notifications/c/read", "GET /v1/player/notifications",
                                    "GET /v1/player/notifications?cursor=2"}));

        f.inbox.loadMore();
        QTRY_COMPARE(f.inbox.rows()->rowCount(), 5);
        QVERIFY(!f.inbox.hasMore());
        // The last page came with a null cursor, so another `loadMore()` has nothing to ask for
        // and must send no request.
        const qsizetype sent = f.service.requests().size();
        f.inbox.loadMore();
        QTest::qWait(20);
        QCOMPARE(f.service.requests().size(), sent);
    }

    void aFailedNextPageKeepsTheRowsAndSaysSo() {
        Fixture f;
        f.pageSize = 1;
        f.serve({notification("a", true), notification("b", true)});
        f.start();
        // Replaced after the first page has loaded, so the refusal meets just the request for the
        // second.
        f.service.on(kInbox, StubService::Reply{500, "{}"});

        f.inbox.loadMore();
        QTRY_COMPARE(f.inbox.notice(), kActionFailed);
        QVERIFY(!f.inbox.busy());
        QCOMPARE(f.titles(), QStringList{"Заголовок a"});
        // The cursor outlives the failure, so the same page can be asked for again.
        QVERIFY(f.inbox.hasMore());
        QCOMPARE(f.inbox.state(), NotificationInbox::State::Ready);
    }
};

QTEST_GUILESS_MAIN(TestNotificationInbox)
#include "test_notification_inbox.moc"
