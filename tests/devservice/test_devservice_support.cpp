// Messages to support and requests to delete the account at the devservice: each kept once per
// idempotency key, with the message checked after trimming.
#include "dev_http.h"
#include "dev_service.h"
#include "dev_sign_in.h"
#include "support_routes.h"

#include <QJsonArray>
#include <QtTest>

using namespace devservice;

namespace {
const QString kFeedback = QStringLiteral("/v1/player/feedback");
const QString kDeletion = QStringLiteral("/v1/player/account-deletion-request");
} // namespace

// QtTest calls init() before each test function and each data row, so a test gets its own service
// and the list sizes compared below are exact counts, not differences from an earlier state.
class TestDevserviceSupport : public QObject {
    Q_OBJECT

    std::unique_ptr<DevService> m_service;
    // Declared after the service because members are destroyed in reverse order: the client goes
    // before the service it talks to.
    std::unique_ptr<DevHttp> m_http;
    QString m_token;

    // Reads back what the service kept for the demo player, without a token. A missing key gives
    // an empty array, so the key has to match the name used in the endpoint's answer.
    QJsonArray listed(const QString& path, const char* key) {
        return m_http->get(path + QStringLiteral("?email=") + QString::fromLatin1(demo::kPlayerEmail))
            .json.value(QLatin1String(key))
            .toArray();
    }

private Q_SLOTS:
    // The service listens before its base URL is handed to the client, and the token is fetched
    // last because that needs both. If a check fails here, QtTest does not run the test function.
    void init() {
        m_service = std::make_unique<DevService>();
        QVERIFY(m_service->listen() != 0);
        m_http = std::make_unique<DevHttp>(m_service->baseUrl());
        m_token = devAccessToken(*m_http);
        QVERIFY(!m_token.isEmpty());
    }

    // A repeated key is the same message: answered as the first, kept once; another key is another message.
    void feedbackIsKeptOncePerKey() {
        const QJsonObject body{{"category", "OTHER"},
                               {"message", "  Не приходит код на почту.  "},
                               {"idempotencyKey", "1734300000000001"}};
        const HttpAnswer first = m_http->post(kFeedback, body, m_token);
        QCOMPARE(first.status, 200);
        QJsonObject retry = body;
        // The text differs while the key stays, so an answer equal to the first shows that the key
        // alone decides what counts as a repeat.
        retry.insert("message", "Другой текст под тем же ключом");
        QCOMPARE(m_http->post(kFeedback, retry, m_token).json, first.json);
        QJsonArray kept = listed("/__dev/feedback", "feedback");
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.at(0).toObject().value("message").toString(),
                 QStringLiteral("Не приходит код на почту."));
        QCOMPARE(kept.at(0).toObject().value("category").toString(), QStringLiteral("OTHER"));

        // Only the key changes now; the text is still that of the retry, so the second entry is
        // due to the new key.
        retry.insert("idempotencyKey", "1734300000000002");
        QCOMPARE(m_http->post(kFeedback, retry, m_token).status, 200);
        QCOMPARE(listed("/__dev/feedback", "feedback").size(), 2);
    }

    void feedbackChecks_data() {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("one character") << QJsonObject{{"message", " ?"}} << 200 << "";
        // One such letter is a single QChar but two bytes in UTF-8, so 4000 of them travel as 8000
        // bytes and still pass: the limit is on characters, not bytes.
        QTest::newRow("4000 characters") << QJsonObject{{"message", QString(4000, u'ж')}} << 200 << "";
        QTest::newRow("4001 characters")
            << QJsonObject{{"message", QString(4001, u'ж')}} << 422 << "INVALID_FEEDBACK_MESSAGE";
        QTest::newRow("blank after trimming")
            << QJsonObject{{"message", " \n\t "}} << 422 << "INVALID_FEEDBACK_MESSAGE";
        // A message with unacceptable content gets 422, while a wrong category or key gets 400.
        QTest::newRow("unknown category") << QJsonObject{{"category", "SPAM"}} << 400 << "INVALID_REQUEST";
        QTest::newRow("empty key") << QJsonObject{{"idempotencyKey", ""}} << 400 << "INVALID_REQUEST";
        QTest::newRow("key as a number") << QJsonObject{{"idempotencyKey", 17}} << 400 << "INVALID_REQUEST";
    }
    void feedbackChecks() {
        QFETCH(QJsonObject, changes);
        QFETCH(int, status);
        QFETCH(QString, code);
        QJsonObject body{
            {"category", "OTHER"}, {"message", "Спасибо за турниры!"}, {"idempotencyKey", "k-1"}};
        // insert() replaces an existing field, so a row alters one field of an otherwise valid
        // body and its status can be put down to that field.
        for (auto it = changes.begin(); it != changes.end(); ++it)
            body.insert(it.key(), it.value());
        const HttpAnswer answer = m_http->post(kFeedback, body, m_token);
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.code(), code);
        QCOMPARE(listed("/__dev/feedback", "feedback").size(), status == 200 ? 1 : 0);
    }

    // A request to delete the account is recorded once per key and answered with its status.
    void deletionIsRecordedOncePerKey() {
        const HttpAnswer first = m_http->post(kDeletion, {{"idempotencyKey", "del-1"}}, m_token);
        QCOMPARE(first.status, 200);
        QCOMPARE(first.text("status"), QStringLiteral("PENDING"));
        QCOMPARE(m_http->post(kDeletion, {{"idempotencyKey", "del-1"}}, m_token).json, first.json);
        QJsonArray requests = listed("/__dev/account-deletion-requests", "requests");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).toObject().value("id"), first.json.value("id"));

        // The key is already known here, yet the extra field is refused: a repeat does not excuse
        // a malformed body, nor, below, a missing token.
        QCOMPARE(m_http->post(kDeletion, {{"idempotencyKey", "del-1"}, {"reason", "x"}}, m_token).status,
                 400);
        QCOMPARE(m_http->post(kDeletion, {{"idempotencyKey", "del-1"}}).status, 401);
        QCOMPARE(listed("/__dev/account-deletion-requests", "requests").size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDevserviceSupport)
#include "test_devservice_support.moc"
