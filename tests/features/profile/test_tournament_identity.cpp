// The tournament identity screen: what each answer shows, what a decision sends and to which path, and
// which refusals keep the decision for a repeat without a new tick.
#include "features/profile/tournament_identity.h"
#include "gui_test_main.h"
#include "scripted_token_provider.h"
#include "stub_service.h"
#include "test_session.h"

#include <QtTest>

using namespace velmarisa;

namespace {

const QString kIdentity = QStringLiteral("/v1/player/legal-confirmations/tournament-identity");

QJsonObject object(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// This answer asks for a tick and the next one offers a withdrawal. They share the snapshot and
// digests, and the second has no parentRequired, which then counts as false.
const char* kUnconfirmed = R"({"enabled":true,"parentRequired":false,"confirmed":false,
    "snapshot":{"displayName":"Анна Петрова","city":"Казань","identityDigest":"id-1"},
    "text":"Имя и город увидят участники турниров.","policyDigest":"pol-1"})";
const char* kConfirmed = R"({"enabled":true,"confirmed":true,
    "snapshot":{"displayName":"Анна Петрова","city":"Казань","identityDigest":"id-1"},
    "text":"Имя и город увидят участники турниров.","policyDigest":"pol-1"})";

} // namespace

class TestTournamentIdentity : public QObject {
    Q_OBJECT

    std::unique_ptr<StubService> m_service;
    // The provider is declared before the session that is built with it, so it is also destroyed
    // after it.
    ScriptedTokenProvider m_tokens;
    std::unique_ptr<SessionContext> m_session;

    // The screen after its first load of `answer` on `path`; POSTs there are answered with
    // `status`/`refusal`.
    std::unique_ptr<TournamentIdentity> screen(const char* answer, const QString& childId = {},
                                               const QString& path = kIdentity) {
        // The answer has to be registered before load(), which sends its GET to this path. A
        // child's id changes that path, so the two arguments must be passed together.
        answer_(path, object(answer));
        auto model = std::make_unique<TournamentIdentity>();
        model->setSession(m_session.get());
        model->setChildId(childId);
        model->load();
        // On failure QTRY_COMPARE executes a bare return, which would not compile in a function
        // that returns a pointer. The void lambda gives it a place to return from.
        [&] { QTRY_COMPARE(model->state(), TournamentIdentity::State::Ready); }();
        return model;
    }

    void answer_(const QString& path, const QJsonObject& answer, int postStatus = 200,
                 const QJsonObject& refusal = {}) {
        // Tests call this again in mid-run to change what the next requests get. The GET answer is
        // given each time, because the screen loads again after some decisions.
        m_service->on(path, [=](const StubService::Request& request) {
            return request.method == "POST" ? StubService::Reply::json(postStatus, refusal)
                                            : StubService::Reply::json(200, answer);
        });
    }

    // Loads and decisions share one path, so the log is split by method. The order of arrival is
    // kept, which lets tests compare the first and second POST.
    [[nodiscard]] QList<StubService::Request> sent(const char* method,
                                                   const QString& path = kIdentity) const {
        QList<StubService::Request> matching;
        for (const StubService::Request& request : m_service->requests(path)) {
            if (request.method == method)
                matching << request;
        }
        return matching;
    }

private Q_SLOTS:
    void init() {
        m_service = std::make_unique<StubService>();
        m_session = testSession(m_service->port(), m_tokens);
    }
    void cleanup() {
        m_session.reset();
        m_service.reset();
    }

    void answerDecidesWhatShows_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("action");

        // Only the JSON value true enables the screen, so the string "true" gives the unavailable
        // notice, even though the answer is marked confirmed.
        QTest::newRow("not enabled") << QByteArray(R"({"enabled":"true","confirmed":true})")
                                     << "Подтверждение пока недоступно."
                                     << "";
        // A confirmation already given is reported before the parent's part is considered. The
        // next row differs in the confirmed flag and then sends the child to the parent, even with
        // a snapshot present.
        QTest::newRow("the parent confirmed")
            << QByteArray(R"({"enabled":true,"parentRequired":true,"confirmed":true})")
            << "Показ данных уже подтверждён."
            << "";
        QTest::newRow("the parent has to confirm")
            << QByteArray(R"({"enabled":true,"parentRequired":true,"confirmed":false,
                              "snapshot":{"displayName":"Миша","city":"Омск"}})")
            << "За ребёнка подтверждение даёт родитель в разделе «Семья»."
            << "";
        QTest::newRow("no snapshot") << QByteArray(R"({"enabled":true,"snapshot":null})")
                                     << "Сначала заполните имя, фамилию и город в профиле."
                                     << "";
        QTest::newRow("a snapshot that is not an object")
            << QByteArray(R"({"enabled":true,"snapshot":"Анна"})")
            << "Сначала заполните имя, фамилию и город в профиле."
            << "";
        QTest::newRow("unconfirmed") << QByteArray(kUnconfirmed) << ""
                                     << "Подтвердить";
        QTest::newRow("confirmed") << QByteArray(kConfirmed) << ""
                                   << "Отозвать подтверждение";
    }
    void answerDecidesWhatShows() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, notice);
        QFETCH(QString, action);
        auto model = screen(answer.constData());
        QCOMPARE(model->notice(), notice);
        // An empty notice means that the form itself is shown, so its texts are checked. With a
        // notice there is nothing to decide, and neither a tick nor a direct send() may produce a
        // POST.
        if (notice.isEmpty()) {
            QCOMPARE(model->heading(), QStringLiteral("Анна Петрова · Казань"));
            QCOMPARE(model->policyText(), QStringLiteral("Имя и город увидят участники турниров."));
            QCOMPARE(model->actionText(), action);
        } else {
            QVERIFY(!model->canSend());
            model->setTicked(true);
            model->send();
            QTest::qWait(50);
            QVERIFY(sent("POST").isEmpty());
        }
    }

    void confirmingNeedsTheTickAndSendsTheLoadedDigests() {
        auto model = screen(kUnconfirmed);
        QCOMPARE(model->checkboxText(), QStringLiteral("Подтверждаю показ моих данных"));
        QVERIFY(!model->canSend());
        // This send without a tick must be ignored. The single POST counted at the end proves it,
        // since a second one would show up there.
        model->send();
        model->setTicked(true);
        QVERIFY(model->canSend());
        model->send();
        QVERIFY(model->busy());
        QVERIFY(!model->canSend());
        QVERIFY(!model->canTick());
        // An accepted decision is followed by a second load. Its request is awaited before the
        // state, which was Ready before the send and could otherwise satisfy the next check too
        // early.
        QTRY_COMPARE(sent("GET").size(), 2);
        QTRY_COMPARE(model->state(), TournamentIdentity::State::Ready);
        QVERIFY(!model->busy());
        QVERIFY(!model->ticked());
        QVERIFY(!model->pendingDecision());
        QCOMPARE(model->message(), QString());

        QCOMPARE(sent("POST").size(), 1);
        QJsonObject body = sent("POST").first().json();
        // take() removes the random id after checking that it is a version 4 UUID. The rest of the
        // body can then be compared as a whole with fixed values.
        QCOMPARE(QUuid::fromString(body.take("requestId").toString()).version(), QUuid::Random);
        QCOMPARE(body, object(R"({"identityDigest":"id-1","policyDigest":"pol-1","accepted":true})"));
    }

    void withdrawingNeedsNoTick() {
        auto model = screen(kConfirmed);
        QVERIFY(model->confirmed());
        QVERIFY(model->canSend());
        model->send();
        QTRY_COMPARE(sent("POST").size(), 1);
        // Comparing with an explicit false also rejects a body without the key, because a missing
        // value is undefined, not false.
        QCOMPARE(sent("POST").first().json().value("accepted"), QJsonValue(false));
    }

    void aChildsDataGoesToTheChildsPath() {
        // The id holds a slash and a space on purpose. The stub matches the decoded path, while
        // the raw target below must show %2F and %20, or the id would split into two path
        // segments.
        const QString childPath = kIdentity + QStringLiteral("/children/kid/7 b");
        auto model = screen(kUnconfirmed, QStringLiteral("kid/7 b"), childPath);
        QCOMPARE(model->checkboxText(), QStringLiteral("Подтверждаю показ данных ребёнка"));
        model->setTicked(true);
        model->send();
        QTRY_COMPARE(sent("POST", childPath).size(), 1);
        for (const StubService::Request& request : m_service->requests())
            QCOMPARE(request.target,
                     QByteArray("/v1/player/legal-confirmations/tournament-identity/children/kid%2F7%20b"));
        // The default path here is the player's own, so this shows that the child's screen never
        // loaded the player's data.
        QVERIFY(sent("GET").isEmpty());
    }

    void changedDataNeedsANewTick() {
        auto model = screen(kUnconfirmed);
        // The refusal is registered only after the first load. GET still returns the same data, so
        // the new tick is required by the refusal code and not by a visible difference.
        answer_(kIdentity, object(kUnconfirmed), 409, QJsonObject{{"code", "TOURNAMENT_IDENTITY_CHANGED"}});
        model->setTicked(true);
        model->send();
        QTRY_COMPARE(sent("GET").size(), 2);
        QTRY_COMPARE(model->state(), TournamentIdentity::State::Ready);
        QCOMPARE(model->message(), QStringLiteral("Данные изменились. Проверьте их и подтвердите заново."));
        QVERIFY(!model->pendingDecision());
        QVERIFY(!model->ticked());
        QVERIFY(!model->canSend());
        model->setTicked(true);
        model->send();
        QTRY_COMPARE(sent("POST").size(), 2);
        // A decision made after the change is a new one and gets its own id, unlike a repeat of a
        // kept decision.
        QVERIFY(sent("POST")[1].json().value("requestId") != sent("POST")[0].json().value("requestId"));
    }

    void otherRefusalsKeepTheDecision_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << 409 << "Не удалось сохранить. Повторите попытку.";
        QTest::newRow("refused without a code") << 500 << "Не удалось сохранить. Повторите попытку.";
        QTest::newRow("no connection") << 0 << "Нет ответа сервера. Повторите попытку.";
    }
    void otherRefusalsKeepTheDecision() {
        QFETCH(int, status);
        auto model = screen(kUnconfirmed);
        // The port is noted while the service still exists, because the lost-connection row moves
        // the pointer away and later needs the same port again.
        const quint16 port = m_service->port();
        std::unique_ptr<StubService> lost;
        // Status 0 stands for no answer at all: the stub is stopped after the load, so the POST
        // finds nobody listening. m_service is then null until a new stub is made below.
        if (status == 0) {
            m_service->stop();
            lost = std::move(m_service);
        } else {
            answer_(kIdentity, object(kUnconfirmed), status,
                    QJsonObject{{"code", "IDENTITY_POLICY_MISMATCH"}});
        }
        model->setTicked(true);
        model->send();
        QTRY_VERIFY(!model->busy());
        QTEST(model->message(), "message");
        QVERIFY(model->pendingDecision());
        QCOMPARE(model->state(), TournamentIdentity::State::Ready);
        // The box stays as it was and cannot change while the decision waits; the button repeats it.
        QVERIFY(!model->canTick());
        model->setTicked(false);
        QVERIFY(model->ticked());
        QVERIFY(model->canSend());

        // The decision is copied before the repeat, because a successful one clears it from the
        // model.
        const QJsonObject kept = *model->pendingDecision();
        if (status == 0) {
            // The session keeps using the port it was built with, so the new stub has to listen
            // there. Its log starts empty and holds only what follows.
            m_service = std::make_unique<StubService>(port);
            answer_(kIdentity, object(kUnconfirmed));
        }
        model->send();
        QTRY_VERIFY(!model->busy());
        // The whole body is compared, so the repeat carries the same request id, digests and
        // choice as the first attempt.
        QCOMPARE(sent("POST").last().json(), kept);
    }

    void aFailedLoadOffersToLoadAgain() {
        m_service->on(kIdentity, StubService::Reply::json(404, {}));
        // The screen is built by hand because screen() waits for Ready, which this first load must
        // not reach.
        TournamentIdentity model;
        model.setSession(m_session.get());
        model.load();
        QTRY_COMPARE(model.state(), TournamentIdentity::State::Failed);
        answer_(kIdentity, object(kConfirmed));
        model.load();
        // The state leaves Failed as soon as load() is called, so the earlier failure is no longer
        // shown while the answer is awaited.
        QCOMPARE(model.state(), TournamentIdentity::State::Loading);
        QTRY_COMPARE(model.state(), TournamentIdentity::State::Ready);
        QVERIFY(model.confirmed());
    }
};

VELMARISA_GUI_TEST_MAIN(TestTournamentIdentity)
#include "test_tournament_identity.moc"
