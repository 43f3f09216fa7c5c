/*
 * Checks how diagnostic events become single JSON lines and when those lines are written at all.
 * The encoding, error code and route tests call static functions and look only at the returned
 * value. The others set the environment through `configure`, let events flow and read them back
 * through a `DiagnosticsCapture`. The configuration is static and outlives a test, so a test that
 * expects output has to configure first, and `cleanup` puts the silent test environment back
 * afterwards.
 */
#include "diagnostics/qa_diagnostics.h"
#include "diagnostics/qa_navigation_observer.h"
#include "diagnostics_capture.h"

#include <QJsonArray>
#include <QtTest>

using namespace velmarisa;

namespace {
// The default addresses serve tests that care only about the environment; the origin test passes
// its own.
AppConfig configFor(AppEnvironment environment,
                    const QString& api = QStringLiteral("https://api.example.org"),
                    const QString& socket = QStringLiteral("wss://api.example.org/v1/realtime")) {
    return AppConfig(QUrl(api), QUrl(socket), environment);
}
} // namespace

class TestQaDiagnostics : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Keys are matched whatever their letter case and also when the sensitive word is only a part,
    // as in `refreshTokenHash` or `x-cookie`. The last four rows guard the other side: `code` and
    // `sessionId` stay readable although `authorizationCode` is masked, so widening a pattern to
    // plain "code" would break them.
    void redaction_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("masked");
        QTest::newRow("Password") << "Password" << true;
        QTest::newRow("refreshTokenHash") << "refreshTokenHash" << true;
        QTest::newRow("userEmail") << "userEmail" << true;
        QTest::newRow("emailVerified") << "emailVerified" << true;
        QTest::newRow("authorizationCode") << "authorizationCode" << true;
        QTest::newRow("AUTHORIZATION") << "AUTHORIZATION" << true;
        QTest::newRow("accessToken") << "accessToken" << true;
        QTest::newRow("x-cookie") << "x-cookie" << true;
        QTest::newRow("clientSecret") << "clientSecret" << true;
        QTest::newRow("phoneNumber") << "phoneNumber" << true;
        QTest::newRow("dateOfBirth") << "dateOfBirth" << true;
        QTest::newRow("paymentToken") << "paymentToken" << true;
        QTest::newRow("identityToken") << "identityToken" << true;
        // The row is labelled in lower case, but the key under test starts with a capital.
        QTest::newRow("nonce") << "Nonce" << true;
        QTest::newRow("sessionId") << "sessionId" << false;
        QTest::newRow("code") << "code" << false;
        QTest::newRow("route") << "route" << false;
        QTest::newRow("status") << "status" << false;
    }
    void redaction() {
        QFETCH(QString, key);
        QFETCH(bool, masked);
        // The line is parsed back, so the comparison sees the field's value alone and does not
        // depend on how the line is laid out.
        const QJsonObject event =
            QJsonDocument::fromJson(
                QaDiagnostics::encode("auth.test", {{key, QStringLiteral("value-42")}}).toUtf8())
                .object();
        QCOMPARE(event.value(key).toString(),
                 masked ? QStringLiteral("[REDACTED]") : QStringLiteral("value-42"));
    }

    void nestedMapsPassUnchanged() {
        const QJsonObject profile{{"email", "a@b.c"}, {"password", "x"}};
        const QString line =
            QaDiagnostics::encode("profile.test", {{"profile", profile}, {"list", QJsonArray{1, 2}}});
        const QJsonObject event = QJsonDocument::fromJson(line.toUtf8()).object();
        // Objects and arrays must stay JSON values inside the line. Had they been turned into
        // text, `toObject` and `toArray` would give empty results and the comparisons would fail.
        QCOMPARE(event.value("profile").toObject(), profile);
        QCOMPARE(event.value("list").toArray(), (QJsonArray{1, 2}));
    }

    void eventComesFirstAndFieldsKeepTheirOrder() {
        // The whole text is compared because a QJsonObject sorts its keys, so a parsed line could
        // not show the order. A null value is written as `null`, not left out.
        QCOMPARE(QaDiagnostics::encode("rest.response", {{"method", "GET"},
                                                         {"route", "/v1/x"},
                                                         {"status", 404},
                                                         {"errorCode", QJsonValue()},
                                                         {"durationMs", 12}}),
                 QStringLiteral(
                     "{\"event\":\"rest.response\",\"method\":\"GET\",\"route\":\"/v1/x\",\"status\":404,"
                     "\"errorCode\":null,\"durationMs\":12}"));
        // A field called `event` replaces the event's name but keeps the first place, and the line
        // still holds just one such key. Quotes inside a value are escaped.
        QCOMPARE(QaDiagnostics::encode("a.b", {{"z", 1}, {"event", "renamed"}, {"a", "\"quoted\""}}),
                 QStringLiteral("{\"event\":\"renamed\",\"z\":1,\"a\":\"\\\"quoted\\\"\"}"));
        QCOMPARE(QaDiagnostics::encode("a.b"), QStringLiteral("{\"event\":\"a.b\"}"));
    }

    // Only development and staging write; the test and production environments must stay silent.
    void environmentsDecideWhetherAnythingIsWritten_data() {
        QTest::addColumn<AppEnvironment>("environment");
        QTest::addColumn<bool>("writes");
        QTest::newRow("development") << AppEnvironment::development << true;
        QTest::newRow("staging") << AppEnvironment::staging << true;
        QTest::newRow("test") << AppEnvironment::test << false;
        QTest::newRow("production") << AppEnvironment::production << false;
    }
    void environmentsDecideWhetherAnythingIsWritten() {
        QFETCH(AppEnvironment, environment);
        QFETCH(bool, writes);
        // The capture has to exist before `configure`, which writes an event itself. That is why a
        // writing environment gives two lines for one logged event: `app.configure`, then
        // `auth.login_start`.
        DiagnosticsCapture capture;
        QaDiagnostics::configure(configFor(environment));
        QaDiagnostics::event("auth.login_start");
        QCOMPARE(capture.lines().size(), writes ? 2 : 0);
        if (writes) {
            QCOMPARE(capture.events("app.configure").size(), 1);
            QCOMPARE(capture.events("auth.login_start").size(), 1);
        }
    }

    void configureLogsTheOrigins_data() {
        QTest::addColumn<QString>("api");
        QTest::addColumn<QString>("socket");
        QTest::addColumn<QString>("apiOrigin");
        QTest::addColumn<QString>("socketOrigin");
        // An origin is scheme, host and port only. Port 443 is the default for https, so it goes
        // together with the path `/base` and the query.
        QTest::newRow("default ports dropped") << "https://api.example.org:443/base?x=1"
                                               << "wss://api.example.org/v1/realtime"
                                               << "https://api.example.org"
                                               << "wss://api.example.org";
        // Port 8780 is not the default for http or ws, so it has to stay.
        QTest::newRow("other ports kept") << "http://127.0.0.1:8780"
                                          << "ws://127.0.0.1:8780/v1/realtime"
                                          << "http://127.0.0.1:8780"
                                          << "ws://127.0.0.1:8780";
        // The brackets around an IPv6 address must survive; without them the port could not be
        // told from the address.
        QTest::newRow("ipv6 host") << "http://[::1]:9000"
                                   << "ws://[::1]:9000/v1/realtime"
                                   << "http://[::1]:9000"
                                   << "ws://[::1]:9000";
    }
    void configureLogsTheOrigins() {
        QFETCH(QString, api);
        QFETCH(QString, socket);
        QFETCH(QString, apiOrigin);
        QFETCH(QString, socketOrigin);
        DiagnosticsCapture capture;
        // Staging is used because it is an environment that writes; the event under test is the
        // one `configure` logs on its own.
        QaDiagnostics::configure(configFor(AppEnvironment::staging, api, socket));
        const auto events = capture.events("app.configure");
        QCOMPARE(events.size(), 1);
        QCOMPARE(events[0].value("environment").toString(), QStringLiteral("staging"));
        QCOMPARE(events[0].value("apiOrigin").toString(), apiOrigin);
        QCOMPARE(events[0].value("webSocketOrigin").toString(), socketOrigin);
    }

    void errorCode_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("code"); // empty: none
        QTest::newRow("text code") << QByteArray("{\"code\":\"INVALID_SESSION\"}") << "INVALID_SESSION";
        // A numeric code is not turned into text: 409 counts as no code.
        QTest::newRow("numeric code") << QByteArray("{\"code\":409}") << "";
        QTest::newRow("no code") << QByteArray("{\"message\":\"x\"}") << "";
        // The code is looked for in a top-level object only, so an object inside an array does not
        // count.
        QTest::newRow("array") << QByteArray("[{\"code\":\"X\"}]") << "";
        // A proxy or a failing server may answer with HTML, and such a body must give no code
        // instead of an error.
        QTest::newRow("not JSON") << QByteArray("<html>Internal Server Error</html>") << "";
        QTest::newRow("invalid UTF-8") << QByteArray("{\"code\":\"\xff\xfe\"") << "";
        QTest::newRow("empty") << QByteArray() << "";
    }
    void errorCode() {
        QFETCH(QByteArray, body);
        QFETCH(QString, code);
        // A missing code is folded into an empty string so that one text column can hold both
        // outcomes.
        QCOMPARE(QaDiagnostics::errorCode(body).value_or(QString()), code);
    }

    void routeIsThePathOnly() {
        // User info, host, port, query and fragment are all dropped. The path comes out decoded,
        // so `a%2Fb` reads `a/b`.
        QCOMPARE(
            QaDiagnostics::route(QUrl("https://u:p@api.example.org:8443/v1/player/tournaments/a%2Fb?x=1#f")),
            QStringLiteral("/v1/player/tournaments/a/b"));
        QCOMPARE(QaDiagnostics::route(QUrl("http://127.0.0.1:8780/compatibility?appVersion=1.1.7")),
                 QStringLiteral("/compatibility"));
    }

    void navigationUsesTheRouteNameOrTheTypeName() {
        DiagnosticsCapture capture;
        QaDiagnostics::configure(configFor(AppEnvironment::development));
        // `configure` has already written its own line here; without clearing it the exact list
        // below would have one entry too many.
        capture.clear();
        QaNavigationObserver observer;
        observer.didPush(QStringLiteral("tournament"), QStringLiteral("TournamentDetail"));
        // With an empty route name the observer falls back to the type name, for a push and a
        // replace alike.
        observer.didPush(QString(), QStringLiteral("LobbyPage"));
        observer.didReplace(QString(), QStringLiteral("GamePage"));
        QCOMPARE(capture.lines(), (QStringList{"{\"event\":\"navigation.push\",\"route\":\"tournament\"}",
                                               "{\"event\":\"navigation.push\",\"route\":\"LobbyPage\"}",
                                               "{\"event\":\"navigation.replace\",\"route\":\"GamePage\"}"}));
    }

    // Runs after every test and every data row. Without it the environment chosen by one test
    // would still be in force in the next.
    void cleanup() { QaDiagnostics::configure(configFor(AppEnvironment::test)); }
};

QTEST_GUILESS_MAIN(TestQaDiagnostics)
#include "test_qa_diagnostics.moc"
