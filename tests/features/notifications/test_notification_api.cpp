// NotificationApi's requests as they reach a scripted service, and how it reads the answers.
#include "await_task.h"
#include "features/notifications/notification_api.h"
#include "network/api_failures.h"
#include "network/unexpected_errors.h"
#include "stub_service.h"
#include "test_config.h"

#include <QtTest>

#include <functional>

using namespace velmarisa;
using testing::awaitTask;

using Call = std::function<QCoro::Task<>(NotificationApi&)>;
// Lets the test tables store a Call in a column and QFETCH take it out again. The macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Call)

namespace {

// Gives operations with different result types one common type, so they fit in a single column.
// The result is dropped, but an exception passes through `co_await` to the caller. The captured
// operation lives in the lambda and not in the coroutine's frame, so the Call must outlive the
// task it returns; the tests keep it in a local variable while they wait.
template <typename Operation> Call call(Operation operation) {
    return [operation](NotificationApi& api) -> QCoro::Task<> { co_await operation(api); };
}

// The header check below expects this value after "Bearer ", so the two must change together.
const QString kToken = QStringLiteral("tok-1");
const QString kInbox = QStringLiteral("/v1/player/notifications");
const QString kPreferences = QStringLiteral("/v1/player/notification-preferences");

} // namespace

class TestNotificationApi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // `path` is the decoded path under which the reply is scripted, and `target` is the raw text
    // expected on the request line. The two differ where something has to be encoded. `answer` is
    // what the service sends back, chosen so that the call can finish.
    void requestsCarryTheirPathQueryAndBody_data() {
        QTest::addColumn<Call>("operation");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("answer");

        // Without a cursor the target has no query at all, not an empty `cursor=`.
        QTest::newRow("inbox, the service's first page")
            << call([](NotificationApi& api) { return api.inbox(kToken); }) << kInbox << QByteArray("GET")
            << QByteArray("/v1/player/notifications") << QByteArray() << QByteArray("{}");
        // The equals sign, the ampersand and the space become %3D, %26 and %20. A bare ampersand
        // would end the cursor after "c=2" and start another parameter.
        QTest::newRow("inbox after a cursor, encoded as a query value")
            << call([](NotificationApi& api) { return api.inbox(kToken, QStringLiteral("c=2&x y")); })
            << kInbox << QByteArray("GET") << QByteArray("/v1/player/notifications?cursor=c%3D2%26x%20y")
            << QByteArray() << QByteArray("{}");
        QTest::newRow("read, a plain id")
            << call([](NotificationApi& api) { return api.read(kToken, QStringLiteral("n-1")); })
            << "/v1/player/notifications/n-1/read" << QByteArray("POST")
            << QByteArray("/v1/player/notifications/n-1/read") << QByteArray() << QByteArray();
        // Each slash in the id becomes %2F and the space %20. The percent sign itself becomes %25,
        // so the "%2F" already in the id is sent as %252F and decodes back to the same three
        // characters. The dots stay as they are, since with the slash encoded they are no segment
        // of their own.
        QTest::newRow("read, an id with a slash, dots, a space and a percent stays one segment")
            << call([](NotificationApi& api) { return api.read(kToken, QStringLiteral("../a/b %2F")); })
            << "/v1/player/notifications/../a/b %2F/read" << QByteArray("POST")
            << QByteArray("/v1/player/notifications/..%2Fa%2Fb%20%252F/read") << QByteArray() << QByteArray();
        // The answer is not JSON and the call must still succeed, so the body of an accepted
        // request is not parsed here.
        QTest::newRow("read all, no body") << call([](NotificationApi& api) { return api.readAll(kToken); })
                                           << "/v1/player/notifications/read-all" << QByteArray("POST")
                                           << QByteArray("/v1/player/notifications/read-all") << QByteArray()
                                           << QByteArray("ignored, not JSON");
        QTest::newRow("preferences") << call([](NotificationApi& api) { return api.preferences(kToken); })
                                     << kPreferences << QByteArray("GET")
                                     << QByteArray("/v1/player/notification-preferences") << QByteArray()
                                     << QByteArray("[]");
        QTest::newRow("set a preference")
            << call([](NotificationApi& api) {
                   return api.setPreference(kToken, QStringLiteral("BILLING"), QStringLiteral("EMAIL"),
                                            false);
               })
            << kPreferences << QByteArray("PATCH") << QByteArray("/v1/player/notification-preferences")
            << QByteArray(R"({"category":"BILLING","channel":"EMAIL","enabled":false})") << QByteArray("{}");
    }
    void requestsCarryTheirPathQueryAndBody() {
        QFETCH(Call, operation);
        QFETCH(QString, path);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, answer);

        StubService service;
        service.on(path, StubService::Reply{200, answer});
        NotificationApi api(localConfig(service.port()), testHttp());
        // An exception from the operation would end the test here, so reaching the checks means
        // that the answer was accepted.
        awaitTask(operation(api));

        // Exactly one request: nothing is sent beforehand and nothing is repeated.
        QCOMPARE(service.requests().size(), 1);
        const StubService::Request& request = service.requests().constFirst();
        QCOMPARE(request.method, method);
        QCOMPARE(request.target, target);
        QCOMPARE(request.header("authorization"), QByteArray("Bearer tok-1"));
        QCOMPARE(request.body, body);
        // Both sides are booleans, so this checks two things: the PATCH row declares JSON, and the
        // GET and POST rows, which have no body, do not.
        QCOMPARE(request.header("content-type").startsWith("application/json"), method == "PATCH");
    }

    void answersAndRefusals_data() {
        QTest::addColumn<Call>("operation");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        // The name of the exception expected from the call, or "ok" when it returns normally.
        QTest::addColumn<QString>("outcome");

        const auto inbox = call([](NotificationApi& api) { return api.inbox(kToken); });
        const auto preferences = call([](NotificationApi& api) { return api.preferences(kToken); });
        const auto readAll = call([](NotificationApi& api) { return api.readAll(kToken); });
        const auto setPreference = call([](NotificationApi& api) {
            return api.setPreference(kToken, QStringLiteral("GAME"), QStringLiteral("PUSH"), true);
        });
        QTest::newRow("inbox object") << inbox << kInbox << 200 << QByteArray(R"({"items":[]})") << "ok";
        // The text is valid JSON but has the wrong outer type, which is told apart from text that
        // cannot be parsed at all in the next row.
        QTest::newRow("inbox array") << inbox << kInbox << 200 << QByteArray("[]") << "TypeError";
        QTest::newRow("inbox not JSON") << inbox << kInbox << 200 << QByteArray("<html>") << "FormatError";
        // The body would be a valid inbox, so the failure shows that the status is judged before
        // the content.
        QTest::newRow("inbox refused")
            << inbox << kInbox << 401 << QByteArray(R"({"items":[]})") << "NotificationFailure";
        // The reverse of the inbox: preferences are expected as a list, and an object is the wrong
        // type.
        QTest::newRow("preferences object")
            << preferences << kPreferences << 200 << QByteArray("{}") << "TypeError";
        QTest::newRow("preferences refused")
            << preferences << kPreferences << 500 << QByteArray("[]") << "NotificationFailure";
        QTest::newRow("read all refused")
            << readAll << "/v1/player/notifications/read-all" << 400 << QByteArray() << "NotificationFailure";
        QTest::newRow("a change refused")
            << setPreference << kPreferences << 409 << QByteArray("{}") << "NotificationFailure";
    }
    void answersAndRefusals() {
        QFETCH(Call, operation);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, outcome);

        StubService service;
        service.on(path, StubService::Reply{status, answer});
        NotificationApi api(localConfig(service.port()), testHttp());
        // Stays "ok" when nothing is thrown, so an exception that fails to come shows up as a
        // mismatch.
        QString seen = QStringLiteral("ok");
        try {
            awaitTask(operation(api));
        } catch (const NotificationFailure&) {
            seen = QStringLiteral("NotificationFailure");
        } catch (const TypeError&) {
            seen = QStringLiteral("TypeError");
        } catch (const FormatError&) {
            seen = QStringLiteral("FormatError");
        } catch (const std::exception& error) {
            // The specific handlers must stand before this general one, since the first matching
            // handler is taken. Another exception leaves its message in `seen`, and the failed
            // comparison then prints it.
            seen = QString::fromUtf8(error.what());
        }
        QCOMPARE(seen, outcome);
    }
};

QTEST_GUILESS_MAIN(TestNotificationApi)
#include "test_notification_api.moc"
