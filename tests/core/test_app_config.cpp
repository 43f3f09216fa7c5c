/*
 * Checks which combinations of environment name, API address and socket address AppConfig accepts,
 * and which message it gives for the rest. Qt Test pairs validate_data with validate by the _data
 * suffix and runs validate once for each row, so a new case needs just a new row. A refused row
 * must match its message exactly, character for character. The two fromBuild tests go through the
 * build settings instead, where a refusal arrives as an exception rather than as a returned text.
 */
#include "config/app_config.h"

#include <QtTest>

using namespace velmarisa;

class TestAppConfig : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void validate_data() {
        QTest::addColumn<QString>("appEnv");
        QTest::addColumn<QString>("api");
        QTest::addColumn<QString>("socket");
        QTest::addColumn<QString>("error"); // empty: accepted

        const QString api = "https://api.example.org";
        const QString wss = "wss://api.example.org/v1/realtime";
        QTest::newRow("production ok") << "production" << api << wss << "";
        // The name is matched with its letter case, and the message repeats it as given. An empty
        // name therefore leaves a message that ends with the space after the colon.
        QTest::newRow("env letter case") << "Production" << api << wss << "Unsupported APP_ENV: Production";
        QTest::newRow("env empty") << "" << api << wss << "Unsupported APP_ENV: ";
        QTest::newRow("env unknown") << "qa" << api << wss << "Unsupported APP_ENV: qa";
        // HTTPS is demanded in production alone: this same http address is accepted here and
        // refused in the next row.
        QTest::newRow("http in staging") << "staging"
                                         << "http://api.example.org" << wss << "";
        QTest::newRow("http in production")
            << "production"
            << "http://api.example.org" << wss << "Production API_BASE_URL must use HTTPS";
        // The scheme is https so that the row gets past the HTTPS rule and reaches the host rule.
        // That rule must ignore both letter case and port.
        QTest::newRow("localhost in production")
            << "production"
            << "https://LocalHost:8443" << wss << "Production API_BASE_URL cannot be local";
        QTest::newRow("loopback ip in production")
            << "production"
            << "https://127.0.0.1" << wss << "Production API_BASE_URL cannot be local";
        // An IPv6 host stands in brackets within a URL, so the local check has to recognise ::1
        // despite the brackets and the port.
        QTest::newRow("ipv6 loopback in production")
            << "production"
            << "https://[::1]:9000" << wss << "Production API_BASE_URL cannot be local";
        QTest::newRow("any address in production")
            << "production"
            << "https://0.0.0.0" << wss << "Production API_BASE_URL cannot be local";
        QTest::newRow("localhost in development") << "development"
                                                  << "http://localhost:8780"
                                                  << "ws://localhost:8780/v1/realtime"
                                                  << "";
        // Without a scheme the whole text parses as a relative path, so there is no host. The next
        // row has a scheme but still no host.
        QTest::newRow("no scheme") << "development"
                                   << "api.example.org" << wss << "Invalid API_BASE_URL";
        QTest::newRow("no authority") << "development"
                                      << "mailto:x" << wss << "Invalid API_BASE_URL";
        QTest::newRow("empty api") << "test"
                                   << "" << wss << "Invalid API_BASE_URL";
        // Just one message comes back even when both addresses are wrong, and the API address is
        // reported first.
        QTest::newRow("both wrong") << "test"
                                    << "nonsense"
                                    << "also nonsense"
                                    << "Invalid API_BASE_URL";
        QTest::newRow("socket with web scheme in development")
            << "development" << api << "https://api.example.org/v1/realtime"
            << "Invalid WEBSOCKET_URL";
        // In production a scheme that is neither ws nor wss still gives the general message. The
        // WSS message is kept for an address that is a valid socket address but uses ws.
        QTest::newRow("socket with web scheme in production")
            << "production" << api << "https://api.example.org/v1/realtime"
            << "Invalid WEBSOCKET_URL";
        QTest::newRow("plain ws in staging") << "staging" << api << "ws://api.example.org/v1/realtime"
                                             << "";
        QTest::newRow("plain ws in production") << "production" << api << "ws://api.example.org/v1/realtime"
                                                << "Production WEBSOCKET_URL must use WSS";
        // With a single slash the text after the scheme is a path, so the address has a scheme but
        // no host.
        QTest::newRow("socket without authority") << "test" << api << "ws:/v1/realtime"
                                                  << "Invalid WEBSOCKET_URL";
        QTest::newRow("local socket in production is not checked for host")
            << "production" << api << "wss://localhost/v1/realtime"
            << "";
    }

    void validate() {
        QFETCH(QString, appEnv);
        QFETCH(QString, api);
        QFETCH(QString, socket);
        QFETCH(QString, error);

        const auto result = AppConfig::validate(appEnv, api, socket);
        if (error.isEmpty()) {
            // The conditional keeps std::get from throwing when the result holds a config. On
            // failure the macro returns from the test, so the std::get below is reached only with
            // an AppConfig inside.
            QVERIFY2(
                std::holds_alternative<AppConfig>(result),
                qPrintable(std::holds_alternative<QString>(result) ? std::get<QString>(result) : QString()));
            const auto& config = std::get<AppConfig>(result);
            // The environment must turn back into the very name it was read from, and both
            // addresses must come through unaltered.
            QCOMPARE(environmentName(config.environment()), appEnv);
            QCOMPARE(config.apiBaseUrl(), QUrl(api));
            QCOMPARE(config.webSocketUrl(), QUrl(socket));
        } else {
            QVERIFY(std::holds_alternative<QString>(result));
            QCOMPARE(std::get<QString>(result), error);
        }
    }

    // The settings compiled into the development build must themselves be valid.
    void fromBuildUsesTheCompiledSettings() {
        const AppConfig config = AppConfig::fromBuild(compiledBuildSettings());
        QCOMPARE(config.apiBaseUrl(), QUrl(compiledBuildSettings().apiBaseUrl));
        QCOMPARE(config.webSocketUrl(), QUrl(compiledBuildSettings().webSocketUrl));
    }

    void fromBuildRefusesAnInvalidBuild() {
        // Starting from the compiled settings and changing two fields gives the pair that the
        // table refuses with the HTTPS message. The socket address keeps its compiled value.
        BuildSettings settings = compiledBuildSettings();
        settings.appEnv = QStringLiteral("production");
        settings.apiBaseUrl = QStringLiteral("http://api.example.org");
        QVERIFY_THROWS_EXCEPTION(ConfigurationError, AppConfig::fromBuild(settings));
    }
};

QTEST_GUILESS_MAIN(TestAppConfig)
#include "test_app_config.moc"
