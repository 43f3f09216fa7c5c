// ProductRepository's requests as they reach a scripted service, the failure codes it reads from refusals,
// and a round trip through the local service.
#include "await_task.h"
#include "dev_service.h"
#include "dev_sign_in.h"
#include "features/profile/product_repository.h"
#include "network/api_failures.h"
#include "network/unexpected_errors.h"
#include "stub_service.h"
#include "test_config.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

#include <functional>

using namespace velmarisa;
using testing::awaitTask;

using Call = std::function<QCoro::Task<>(ProductRepository&)>;
// Drives ProductRepository against a stub that records requests and plays back scripted answers,
// then once against the full local service. Tables pair each operation with the exact bytes
// expected on the wire, and each refusal body with the code that the write and upload rules read
// from it. Operations travel through the tables as Call values, which is why the type is
// registered with Qt's metatype system. Failures arrive as exceptions, and outcomeOf() turns them
// into strings that can be compared. The tests share no fields: those that send requests build
// their own service and repository.
Q_DECLARE_METATYPE(Call)

namespace {

// Drops the operation's result, so calls with different return types fit one column type. The
// lambda is a coroutine, and its captures live in the Call object, not in the running task; both
// the Call and the repository must therefore outlive the await.
template <typename Operation> Call call(Operation operation) {
    return [operation](ProductRepository& api) -> QCoro::Task<> { co_await operation(api); };
}

const QString kToken = QStringLiteral("tok-1");

// The code of the ProductFailure the call raises; "none" when it succeeds, the error's name otherwise.
QString outcomeOf(const std::function<void()>& run) {
    // C++ takes the first handler that matches, so the general std::exception stands last; placed
    // earlier it would catch any specific error derived from it. A call that unexpectedly succeeds
    // yields "none" and fails the comparison.
    try {
        run();
    } catch (const ProductFailure& failure) {
        return failure.code();
    } catch (const TypeError&) {
        return QStringLiteral("TypeError");
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return QStringLiteral("none");
}

// A real encoded image for the local service; the stub tests get by with the three bytes "png".
QByteArray png(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // Writing through the buffer fills the byte array directly, and it has to be open before the
    // image is saved.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestProductRepository : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void failureCodes_data() {
        QTest::addColumn<QByteArray>("body");
        // Both columns read the same body under different rules. Write codes allow digits but need
        // a leading letter and have a length limit; upload codes take capital letters and
        // underscores in any place, without digits.
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("upload");
        const QString failed = QStringLiteral("OPERATION_FAILED");
        QTest::newRow("a code") << QByteArray(R"({"code":"LEGAL_RATE_LIMITED"})") << "LEGAL_RATE_LIMITED"
                                << "LEGAL_RATE_LIMITED";
        QTest::newRow("lower-case letters") << QByteArray(R"({"code":"Legal_rate"})") << failed << failed;
        QTest::newRow("a space") << QByteArray(R"({"code":"LEGAL RATE"})") << failed << failed;
        // The message can stand in for a missing code, but it has to pass the same check, so
        // readable text ends as the general failure.
        QTest::newRow("free text message")
            << QByteArray(R"({"message":"Слишком часто"})") << failed << failed;
        QTest::newRow("message as the code")
            << QByteArray(R"({"code":null,"message":"LEGAL_RATE_LIMITED"})") << "LEGAL_RATE_LIMITED"
            << "LEGAL_RATE_LIMITED";
        QTest::newRow("one letter") << QByteArray(R"({"code":"X"})") << failed << "X";
        // The boundary of the write rule: "A" and 100 times "B" make 101 characters and pass, one
        // more "B" makes 102 and fails. Uploads accept both lengths.
        QTest::newRow("101 characters") << ("{\"code\":\"A" + QByteArray(100, 'B') + "\"}")
                                        << "A" + QString(100, 'B') << "A" + QString(100, 'B');
        QTest::newRow("102 characters")
            << ("{\"code\":\"A" + QByteArray(101, 'B') + "\"}") << failed << "A" + QString(101, 'B');
        QTest::newRow("a digit") << QByteArray(R"({"code":"PHOTO_2BIG"})") << "PHOTO_2BIG" << failed;
        QTest::newRow("leading underscore") << QByteArray(R"({"code":"_PHOTO"})") << failed << "_PHOTO";
        QTest::newRow("a number") << QByteArray(R"({"code":409})") << failed << failed;
        QTest::newRow("not JSON") << QByteArray("<html>") << failed << failed;
        // The array holds a well-formed code, yet it is refused, because the code is looked for in
        // an object's fields.
        QTest::newRow("an array") << QByteArray(R"(["LEGAL_RATE_LIMITED"])") << failed << failed;
    }
    void failureCodes() {
        QFETCH(QByteArray, body);
        QTEST(ProductRepository::writeFailureCode(body), "write");
        QTEST(ProductRepository::uploadFailureCode(body), "upload");
    }

    void requestsCarryTheirPathAndBody_data() {
        QTest::addColumn<Call>("operation");
        // The path is the decoded form by which the stub finds its answer, the target is the raw
        // request line. For the slug "a/b c" the path ends in "a/b c" and the target in
        // "a%2Fb%20c".
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");

        // A null has to reach the service as "city":null; leaving the key out would be a different
        // request.
        QTest::newRow("update the profile") << call([](ProductRepository& api) {
            return api.updateProfile(kToken, {{"city", QJsonValue::Null}});
        }) << "/v1/player/profile" << QByteArray("PATCH")
                                            << QByteArray("/v1/player/profile")
                                            << QByteArray(R"({"city":null})");
        QTest::newRow("settings") << call([](ProductRepository& api) {
            return api.settings(kToken, {{"highContrast", true}});
        }) << "/v1/player/settings"
                                  << QByteArray("PATCH") << QByteArray("/v1/player/settings")
                                  << QByteArray(R"({"highContrast":true})");
        // The limit is added by the repository and appears in the target, while the stub's route
        // is registered without the query.
        QTest::newRow("news") << call([](ProductRepository& api) { return api.news(kToken); })
                              << "/v1/player/news" << QByteArray("GET")
                              << QByteArray("/v1/player/news?limit=5") << QByteArray();
        // The slash is encoded as %2F, so it cannot split the slug into two path segments and
        // address another resource.
        QTest::newRow("news item, slug in one segment")
            << call([](ProductRepository& api) { return api.newsDetail(kToken, QStringLiteral("a/b c")); })
            << "/v1/player/news/a/b c" << QByteArray("GET") << QByteArray("/v1/player/news/a%2Fb%20c")
            << QByteArray();
        QTest::newRow("own tournament identity")
            << call([](ProductRepository& api) { return api.tournamentIdentity(kToken); })
            << "/v1/player/legal-confirmations/tournament-identity" << QByteArray("GET")
            << QByteArray("/v1/player/legal-confirmations/tournament-identity") << QByteArray();
        // The optional last argument selects the path: without it the own identity is addressed,
        // with it the id is added under "children" as a single encoded segment.
        QTest::newRow("a child's tournament identity") << call([](ProductRepository& api) {
            return api.decideTournamentIdentity(kToken, {{"accepted", true}}, QStringLiteral("ch/1 2"));
        }) << "/v1/player/legal-confirmations/tournament-identity/children/ch/1 2"
                                                       << QByteArray("POST")
                                                       << QByteArray(
                                                              "/v1/player/legal-confirmations/"
                                                              "tournament-identity/children/ch%2F1%202")
                                                       << QByteArray(R"({"accepted":true})");
        // The caller gives the text and the key; the category "OTHER" is filled in by the
        // repository. Bodies are compared byte by byte, so the order of the keys counts too.
        QTest::newRow("feedback with its key")
            << call([](ProductRepository& api) {
                   return api.feedback(kToken, QStringLiteral("Спасибо!"), QStringLiteral("k-1"));
               })
            << "/v1/player/feedback" << QByteArray("POST") << QByteArray("/v1/player/feedback")
            << QByteArray(R"({"category":"OTHER","message":"Спасибо!","idempotencyKey":"k-1"})");
        QTest::newRow("deletion request")
            << call([](ProductRepository& api) {
                   return api.requestAccountDeletion(kToken, QStringLiteral("d-1"));
               })
            << "/v1/player/account-deletion-request" << QByteArray("POST")
            << QByteArray("/v1/player/account-deletion-request") << QByteArray(R"({"idempotencyKey":"d-1"})");
    }
    void requestsCarryTheirPathAndBody() {
        QFETCH(Call, operation);
        QFETCH(QString, path);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        StubService service;
        // An empty object is enough of an answer for the operations in this table, whose results
        // are dropped anyway. A bare array would not do: news() raises a TypeError for it.
        service.on(path, StubService::Reply{200, "{}"});
        ProductRepository api(localConfig(service.port()), testHttp());
        awaitTask(operation(api));
        // Exactly one request, so neither a hidden retry nor an extra call goes unnoticed.
        QCOMPARE(service.requests().size(), 1);
        const StubService::Request& request = service.requests().constFirst();
        QCOMPARE(request.method, method);
        QCOMPARE(request.target, target);
        QCOMPARE(request.body, body);
        QCOMPARE(request.header("authorization"), QByteArray("Bearer tok-1"));
        // Both sides are booleans: requests with a body must declare JSON, and a GET must not.
        QCOMPARE(request.header("content-type").startsWith("application/json"), method != "GET");
    }

    void feedbackWithoutAKeyUsesTheTime() {
        StubService service;
        // 204 with an empty body counts as success, so the call must not insist on JSON in the
        // answer.
        service.on(QStringLiteral("/v1/player/feedback"), StubService::Reply{204, {}});
        ProductRepository api(localConfig(service.port()), testHttp());
        awaitTask(api.feedback(kToken, QStringLiteral("Текст")));
        const QString key = service.requests().constFirst().json().value("idempotencyKey").toString();
        // At least 16 digits and nothing else. A time in microseconds since 1970 has 16 digits;
        // one in milliseconds has 13 and would fail.
        QVERIFY(QRegularExpression(QStringLiteral("\\A[0-9]{16,}\\z")).match(key).hasMatch());
    }

    // One repository is used throughout and each step replaces the scripted answer for its path,
    // so the order of script and call matters within each pair.
    void refusalsAndAnswers() {
        StubService service;
        ProductRepository api(localConfig(service.port()), testHttp());
        // Reading the profile does not pass the service's code on: "PROFILE_GONE" is well formed,
        // yet the caller sees the general failure.
        service.on(QStringLiteral("/v1/player/profile"),
                   StubService::Reply{404, R"({"code":"PROFILE_GONE"})"});
        QCOMPARE(outcomeOf([&] { awaitTask(api.profile(kToken)); }), QStringLiteral("OPERATION_FAILED"));
        // Status 200 and valid JSON, but not an object, so the error is one of type and not a
        // ProductFailure.
        service.on(QStringLiteral("/v1/player/news"), StubService::Reply{200, "[]"});
        QCOMPARE(outcomeOf([&] { awaitTask(api.news(kToken)); }), QStringLiteral("TypeError"));
        service.on(QStringLiteral("/v1/player/legal-confirmations"),
                   StubService::Reply{429, R"({"code":"LEGAL_RATE_LIMITED"})"});
        QCOMPARE(outcomeOf([&] { awaitTask(api.confirmLegal(kToken, {})); }),
                 QStringLiteral("LEGAL_RATE_LIMITED"));

        const QString avatar = QStringLiteral("/v1/player/profile/avatar");
        service.on(avatar, StubService::Reply{409, R"({"code":"PHOTO_BIRTH_DATE_REQUIRED"})"});
        QCOMPARE(outcomeOf([&] { awaitTask(api.uploadAvatar(kToken, "png", QStringLiteral("r-1"))); }),
                 QStringLiteral("PHOTO_BIRTH_DATE_REQUIRED"));
        // A successful status alone does not make an upload succeed: this answer with
        // "avatar-neon-bird" is refused, while the one below with status 201 and an "upload:" key
        // is returned to the caller.
        service.on(avatar, StubService::Reply{200, R"({"avatarKey":"avatar-neon-bird"})"});
        QCOMPARE(outcomeOf([&] { awaitTask(api.uploadAvatar(kToken, "png", QStringLiteral("r-1"))); }),
                 QStringLiteral("OPERATION_FAILED"));
        service.on(avatar,
                   StubService::Reply{201, R"({"avatarKey":"upload:0f8b2c4e-1d2a-4b3c-9e8f-a1b2c3d4e5f6"})"});
        QCOMPARE(awaitTask(api.uploadAvatar(kToken, "png", QStringLiteral("r-1"))),
                 QStringLiteral("upload:0f8b2c4e-1d2a-4b3c-9e8f-a1b2c3d4e5f6"));
        // The retries kept the request id; the bytes travel as Base64.
        for (const auto& request : service.requests(avatar)) {
            QCOMPARE(request.json().value("requestId").toString(), QStringLiteral("r-1"));
            QCOMPARE(request.json().value("mimeType").toString(), QStringLiteral("image/png"));
            // "png" is three bytes, which Base64 turns into exactly four characters without
            // padding.
            QCOMPARE(request.json().value("base64").toString(), QStringLiteral("cG5n"));
        }
    }

    // Against the local service: a profile edit is kept, a photo becomes the avatar, news can be read.
    void roundTripThroughTheLocalService() {
        devservice::DevService service;
        // Port 0 lets the system pick a free port, so parallel runs do not collide; a result of 0
        // means that listening failed.
        QVERIFY(service.listen(0) != 0);
        DevHttp http(service.baseUrl());
        // The sign-in goes through a separate client, but to the same service, which has to know
        // the token used below.
        const QString token = devAccessToken(http);
        ProductRepository api(localConfig(service.port()), testHttp());

        awaitTask(api.updateProfile(token, {{"city", QStringLiteral("Самара")}}));
        // The edit is sent as a flat "city" field but read back from "privateAccount", in a second
        // request, so the value comes from the service and not from the sent object.
        QCOMPARE(awaitTask(api.profile(token)).value("privateAccount").toObject().value("city").toString(),
                 QStringLiteral("Самара"));
        // The account's date of birth can no longer be changed, and here the service's own code
        // does reach the caller because this is a write.
        QCOMPARE(outcomeOf([&] {
                     awaitTask(api.updateProfile(token, {{"dateOfBirth", "1990-01-01"}}));
                 }),
                 QStringLiteral("DATE_OF_BIRTH_LOCKED"));
        // No request id is passed, so this also covers the default of that argument.
        const QString key = awaitTask(api.uploadAvatar(token, png(256)));
        QVERIFY(key.startsWith(QStringLiteral("upload:")));
        QCOMPARE(
            awaitTask(api.profile(token)).value("publicProfile").toObject().value("avatarKey").toString(),
            key);
        const QJsonObject news = awaitTask(api.news(token));
        const QJsonArray items = news.value("items").toArray();
        QVERIFY(!items.isEmpty());
        // The slug comes from the list just read, so the test does not depend on particular news
        // items.
        const QString slug = items.at(0).toObject().value("slug").toString();
        QVERIFY(!awaitTask(api.newsDetail(token, slug)).value("body").toString().isEmpty());
    }
};

// A QCoreApplication is enough, since QImage encodes a PNG without a window system.
QTEST_GUILESS_MAIN(TestProductRepository)
#include "test_product_repository.moc"
