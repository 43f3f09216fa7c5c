// The legal screen: which controls each document card offers, the way from reading a document to its
// confirmation, what a decision sends, and how refusals and lost answers keep or drop the decision.
#include "features/profile/legal_confirmations.h"
#include "gui_test_main.h"
#include "navigation/navigator.h"
#include "scripted_token_provider.h"
#include "stub_service.h"
#include "test_session.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QtTest>

using namespace velmarisa;

namespace {

// Runs the LegalConfirmations model against a stub service on a local port and reads its rows back
// as short strings. Before each test init() builds a fresh service, session and navigator;
// screen() scripts the answer first and then loads, so most tests begin with a model in the Ready
// state. Actions on the model end in recorded requests, which decisions() and loads() split by
// method, while controls() shows what the card offers afterwards. Answers arrive through the event
// loop, so checks made right after a call see the busy state and later ones wait with QTRY macros.
// The table of card states calls legalDocumentRow() directly and sends nothing.
const QString kLegal = QStringLiteral("/v1/player/legal-confirmations");

// Text that does not parse, or whose root is not an object, gives an empty object here, so a typo
// in a test's JSON shows up as missing fields and not as a parse error.
QJsonObject object(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// An accepted document, an unaccepted one confirmed in an earlier revision, and one not published yet.
const char* kDocuments = R"({"enabled":true,"documents":[
    {"code":"PRIVACY","title":"Политика конфиденциальности","version":"3","revisionId":"rev-p3",
     "digest":"dig-p3","published":true,"accepted":true,"content":"Мы бережём данные."},
    {"code":"TERMS","version":2,"revisionId":"rev-t2","digest":"dig-t2","published":true,"accepted":false,
     "previousGrant":{"revisionId":"rev-t1","digest":"dig-t1"},"content":"Условия."},
    {"code":"RULES","version":"1","revisionId":"rev-r1","digest":"dig-r1","published":false,"accepted":false}
]})";

// The card's controls in a few words: each shown control, "-off" when it cannot be used.
QString controls(const LegalDocumentRow& row) {
    // Words are added in a fixed order: read, box, hint, ticked, save or retry, withdraw. Expected
    // strings are compared whole, so they must keep this order: an unread, unaccepted document
    // gives "read box-off hint save-off".
    QStringList words;
    words << (row.canRead ? "read" : "read-off");
    // The hint and the tick are reported inside this branch, so a row that hides its box yields
    // neither word, whatever its other fields hold.
    if (row.showsCheckbox) {
        words << (row.canTick ? "box" : "box-off");
        if (!row.checkboxHint.isEmpty())
            words << "hint";
        if (row.ticked)
            words << "ticked";
    }
    if (row.showsSave) {
        // The two captions share one button, and the exact text decides the word. Any caption
        // other than this one reads as "save", so a reworded retry caption would fail the rows
        // that expect "retry".
        const QString save = row.saveText == QStringLiteral("Повторить сохранение") ? "retry" : "save";
        words << (row.canSave ? save : save + "-off");
    }
    if (row.showsWithdraw)
        words << (row.canWithdraw ? "withdraw" : "withdraw-off");
    return words.join(' ');
}

} // namespace

class TestLegalConfirmations : public QObject {
    Q_OBJECT

    std::unique_ptr<StubService> m_service;
    // One provider serves all the tests and is not rebuilt by init(). It is declared before the
    // session that is created with it, so it is destroyed after it.
    ScriptedTokenProvider m_tokens;
    std::unique_ptr<SessionContext> m_session;
    std::unique_ptr<Navigator> m_navigator;
    // The arguments of every page pushed in the current test, in order of opening; closing a page
    // does not remove its entry.
    QList<QVariantMap> m_openedPages;

    // The screen's model after its first load of `answer`.
    std::unique_ptr<LegalConfirmations> screen(const char* answer = kDocuments) {
        // The answer has to be scripted before load(), since the request goes out to whatever
        // handler the service then has.
        answerDocuments(object(answer));
        auto model = std::make_unique<LegalConfirmations>();
        model->setSession(m_session.get());
        model->setNavigator(m_navigator.get());
        model->load();
        // QTRY_COMPARE leaves its function with a plain return on failure, which would not compile
        // in a function that returns a pointer. The lambda gives it a void function to leave;
        // after a timeout the model is still returned and the failure is already recorded.
        [&] { QTRY_COMPARE(model->state(), LegalConfirmations::State::Ready); }();
        return model;
    }

    // Replaces the handler for the legal path, so a test can call it again midway to change the
    // service's behaviour. POST gets the given status and refusal, any other method the documents
    // with 200. The lambda captures by value because it runs long after this call has returned.
    void answerDocuments(const QJsonObject& answer, int postStatus = 200, const QJsonObject& refusal = {}) {
        m_service->on(kLegal, [=](const StubService::Request& request) {
            return request.method == "POST" ? StubService::Reply::json(postStatus, refusal)
                                            : StubService::Reply::json(200, answer);
        });
    }

    // Returns a copy of the row as it is now, so tests fetch the card again after each action. An
    // unknown code aborts the whole run through qFatal, which does not return; that is why nothing
    // follows the loop with a value.
    static LegalDocumentRow card(LegalConfirmations& model, const QString& code) {
        for (const LegalDocumentRow& row : model.documents()->rows()) {
            if (row.code == code)
                return row;
        }
        qFatal("no card for %s", qPrintable(code));
    }

    // Opens the document's page and closes it, as the player does before confirming.
    void read(LegalConfirmations& model, const QString& code) {
        model.openDocument(code);
        // Depth 2 is the document page above the starting one. If nothing was pushed, the macro
        // returns here and back() is not called.
        QCOMPARE(m_navigator->depth(), 2);
        m_navigator->back();
    }

    // Bodies of the POST requests in the order they reached the current service. A test that swaps
    // the service starts again from an empty list.
    [[nodiscard]] QList<QJsonObject> decisions() const {
        QList<QJsonObject> bodies;
        for (const StubService::Request& request : m_service->requests(kLegal)) {
            if (request.method == "POST")
                bodies << request.json();
        }
        return bodies;
    }
    // Counts what is left after the POSTs, that is the GETs: 1 after screen(), 2 once the model
    // has reloaded.
    [[nodiscard]] qsizetype loads() const { return m_service->requests(kLegal).size() - decisions().size(); }

private Q_SLOTS:
    void init() {
        // The service comes first because the session needs its port.
        m_service = std::make_unique<StubService>();
        m_session = testSession(m_service->port(), m_tokens);
        m_navigator = std::make_unique<Navigator>();
        m_navigator->addRoute(QStringLiteral("legalDocument"),
                              QUrl(QStringLiteral("qrc:/LegalDocument.qml")));
        m_openedPages.clear();
        // Recording the signal lets the tests check a page's arguments without rendering it. The
        // connection goes away with the navigator in cleanup(), so the next test does not record
        // its pushes twice.
        connect(m_navigator.get(), &Navigator::pushRequested, this,
                [this](const QUrl&, const QVariantMap& arguments) { m_openedPages << arguments; });
    }
    void cleanup() {
        // Torn down in reverse order of creation. The models are locals of the tests and are gone
        // by now, so none is left holding the raw session and navigator pointers.
        m_navigator.reset();
        m_session.reset();
        m_service.reset();
    }

    void cardOffersTheControlsOfItsState_data() {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QStringList>("marks"); // "opened", "ticked", "pending"
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("controls");

        // Without a previousGrant there is nothing to withdraw, so rows using this record show no
        // "withdraw". It also has no title, so the expected title comes from the code.
        const QByteArray unaccepted =
            R"({"code":"PROCESSING","version":"2","revisionId":"r2","published":true,"accepted":false})";
        const QByteArray accepted =
            R"({"code":"PRIVACY","version":"3","revisionId":"r3","published":true,"accepted":true})";
        const QString waiting = "Редакция 2 • не подтверждено";
        const QString processing = "Даю согласие на обработку персональных данных";
        const QString privacy = "Ознакомлен с политикой конфиденциальности";

        QTest::newRow("not opened: the box cannot be ticked, nothing to save")
            << unaccepted << true << false << QStringList{} << processing << waiting
            << "read box-off hint save-off";
        QTest::newRow("opened: the box can be ticked") << unaccepted << true << false << QStringList{"opened"}
                                                       << processing << waiting << "read box save-off";
        QTest::newRow("opened and ticked: save")
            << unaccepted << true << false << QStringList{"opened", "ticked"} << processing << waiting
            << "read box ticked save";
        // Busy disables the controls but does not hide them: the tick stays visible, yet reading,
        // ticking and saving are all off.
        QTest::newRow("busy: nothing works") << unaccepted << true << true << QStringList{"opened", "ticked"}
                                             << processing << waiting << "read-off box-off ticked save-off";
        // An unanswered decision takes the box away, so it can be repeated but not changed, and
        // the save button turns into a retry that needs neither reading nor ticking.
        QTest::newRow("a decision without answer: retry, no box")
            << unaccepted << true << false << QStringList{"pending"} << processing << waiting << "read retry";
        QTest::newRow("a withdrawal without answer: retry, no withdrawal")
            << accepted << true << false << QStringList{"pending"} << privacy << "Подтверждено • редакция 3"
            << "read retry";
        QTest::newRow("accepted: withdraw")
            << accepted << true << false << QStringList{} << privacy << "Подтверждено • редакция 3"
            << "read withdraw";
        // The previousGrant alone is enough to offer withdrawal: "accepted" is false here, yet the
        // row ends in "withdraw" next to the unread box.
        QTest::newRow("an earlier grant can be withdrawn")
            << QByteArray(
                   R"({"code":"TERMS","version":"2","revisionId":"r2","published":true,"accepted":false,
                              "previousGrant":{"revisionId":"r1","digest":"d1"}})")
            << true << false << QStringList{} << "Принимаю пользовательское соглашение" << waiting
            << "read box-off hint save-off withdraw";
        QTest::newRow("unpublished: nothing to read or confirm")
            << QByteArray(R"({"code":"RULES","version":"1","published":false,"accepted":false})") << true
            << false << QStringList{} << "Ознакомлен с правилами игр и обязуюсь их соблюдать"
            << "Ещё не опубликован"
            << "read-off";
        // The string "true" is not the boolean true, so the document counts as unpublished and its
        // status says so despite "accepted". Withdrawal stays possible all the same, and a code
        // without a known title falls back to a general word.
        QTest::newRow("only a true published counts; an unknown code")
            << QByteArray(R"({"code":"ADS","version":"1","published":"true","accepted":true})") << true
            << false << QStringList{} << "Документ"
            << "Ещё не опубликован"
            << "read-off withdraw";
        // Every mark is set and both grants exist, yet enabled being false outweighs them all,
        // even the pending retry and the withdrawal.
        QTest::newRow("decisions off: reading only")
            << QByteArray(R"({"code":"TERMS","version":"2","revisionId":"r2","published":true,"accepted":true,
                              "previousGrant":{"revisionId":"r1","digest":"d1"}})")
            << false << false << QStringList{"opened", "ticked", "pending"}
            << "Принимаю пользовательское соглашение"
            << "Подтверждено • редакция 2"
            << "read";
        QTest::newRow("decisions off, unaccepted")
            << unaccepted << false << false << QStringList{"opened"} << processing << waiting << "read";
    }
    void cardOffersTheControlsOfItsState() {
        QFETCH(QByteArray, document);
        QFETCH(bool, enabled);
        QFETCH(bool, busy);
        QFETCH(QStringList, marks);
        const QJsonObject record = QJsonDocument::fromJson(document).object();
        const QString code = record.value("code").toString();
        LegalMarks state{enabled, busy, {}, {}, {}};
        // Opened marks are kept by revision id, while ticks and pending decisions are kept by
        // document code. Having read "r2" therefore says nothing about a later revision of the
        // same document.
        if (marks.contains("opened"))
            state.opened.insert(record.value("revisionId").toString());
        if (marks.contains("ticked"))
            state.ticked.insert(code);
        if (marks.contains("pending"))
            state.pending.insert(code);

        // The row is computed from the record and the marks alone, so the table needs no model,
        // session or service.
        const LegalDocumentRow row = legalDocumentRow(record, state);
        QTEST(row.title, "title");
        QTEST(row.statusText, "status");
        QTEST(controls(row), "controls");
    }

    // Follows TERMS through one model and compares the controls after each step, so an action that
    // works too early is caught at the step where it happens.
    void readingThenTickingConfirmsTheDocument() {
        auto model = screen();
        // Checks the list model's signals and indexes on every change for the rest of the test,
        // including the reload after saving.
        QAbstractItemModelTester tester(model->documents());
        QCOMPARE(model->documents()->rowCount(), 3);
        QCOMPARE(controls(card(*model, "TERMS")), "read box-off hint save-off withdraw");

        // Before reading, a tick is ignored and save() has nothing to send. The count of exactly
        // one decision further down also proves that this save() sent no request.
        model->setTicked("TERMS", true);
        model->save("TERMS");
        QCOMPARE(controls(card(*model, "TERMS")), "read box-off hint save-off withdraw");

        model->openDocument("TERMS");
        QCOMPARE(m_openedPages.size(), 1);
        QCOMPARE(m_openedPages[0].value("heading"), "Принимаю пользовательское соглашение");
        QCOMPARE(m_openedPages[0].value("revisionText"), "Редакция 2");
        QCOMPARE(m_openedPages[0].value("content"), "Условия.");
        // Only the closing of the page counts.
        QCOMPARE(controls(card(*model, "TERMS")), "read box-off hint save-off withdraw");
        m_navigator->back();
        QCOMPARE(controls(card(*model, "TERMS")), "read box save-off withdraw");

        model->setTicked("TERMS", true);
        QCOMPARE(controls(card(*model, "TERMS")), "read box ticked save withdraw");
        model->save("TERMS");
        // No event has been processed since save(), so this is the state it sets before returning.
        // The decision is already pending, hence "retry-off" and no box while the request is under
        // way.
        QVERIFY(model->busy());
        QCOMPARE(controls(card(*model, "TERMS")), "read-off retry-off");
        QTRY_COMPARE(model->message(), QStringLiteral("Подтверждение сохранено."));
        QVERIFY(!model->busy());

        QCOMPARE(decisions().size(), 1);
        // The request id is random, so it is taken out and checked for being a version 4 UUID.
        // What remains can then be compared as a whole, which also catches an unexpected extra
        // field.
        QJsonObject sent = decisions().first();
        QCOMPARE(QUuid::fromString(sent.take("requestId").toString()).version(), QUuid::Random);
        QCOMPARE(sent,
                 object(R"({"code":"TERMS","revisionId":"rev-t2","digest":"dig-t2","action":"ACCEPT"})"));
        // The second GET is the reload after a stored decision. The stub still answers that TERMS
        // is unaccepted, so the missing tick below shows that the model cleared it and not that
        // the document became accepted.
        QTRY_COMPARE(loads(), 2);
        QVERIFY(!model->pendingDecision("TERMS"));
        QVERIFY(!card(*model, "TERMS").ticked);
    }

    void theDocumentPageShowsTheDocumentsOwnTitle() {
        auto model = screen();
        model->openDocument("PRIVACY");
        // PRIVACY carries a title in its record and that title wins over the wording of its card.
        // value(0) gives an empty map if no page opened, so the comparison fails without an
        // out-of-range access.
        QCOMPARE(m_openedPages.value(0).value("heading"), "Политика конфиденциальности");
        QCOMPARE(m_openedPages.value(0).value("revisionText"), "Редакция 3");
        model->openDocument("RULES"); // unpublished: nothing to read
        QCOMPARE(m_openedPages.size(), 1);
    }

    void aLostAnswerIsRepeatedWithTheSameRequest() {
        auto model = screen();
        read(*model, "TERMS");
        model->setTicked("TERMS", true);
        // The session was built for this port, so the replacement service has to listen on the
        // same one; the number is read before the first service stops.
        const quint16 port = m_service->port();
        m_service->stop();

        model->save("TERMS");
        QTRY_COMPARE(model->message(),
                     QStringLiteral("Нет подтверждения сервера. Повторите после восстановления связи."));
        QVERIFY(!model->busy());
        QCOMPARE(controls(card(*model, "TERMS")), "read retry");
        // The whole body as it was sent, request id included, to be compared with what the second
        // service receives.
        const std::optional<QJsonObject> kept = model->pendingDecision("TERMS");
        QVERIFY(kept);

        // The service is back; a reload in between does not rebuild the decision.
        auto lost = std::exchange(m_service, std::make_unique<StubService>(port));
        // Confirms that the port could be taken again; otherwise the waits below would end in
        // timeouts that say little about the cause.
        QCOMPARE(m_service->port(), port);
        answerDocuments(object(kDocuments));
        model->load();
        // The new service counts from zero, so its first load is number 1, not 2.
        QTRY_COMPARE(loads(), 1);
        QTRY_COMPARE(controls(card(*model, "TERMS")), "read retry");
        model->save("TERMS");
        QTRY_COMPARE(model->message(), QStringLiteral("Подтверждение сохранено."));
        // One POST reached the new service, and it equals the kept body down to the request id, so
        // a service that had stored the first attempt can recognise the repeat.
        QCOMPARE(decisions(), QList<QJsonObject>{*kept});
        QCOMPARE(kept->value("action"), "ACCEPT");
    }

    void refusalsKeepOrDropTheDecision_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        // True where the refusal makes the decision pointless: it is dropped and the list is
        // loaded again. False where the same request may still succeed and is kept for a retry.
        QTest::addColumn<bool>("documentsChanged");

        QTest::newRow("revision changed") << "LEGAL_REVISION_CHANGED"
                                          << "Документ обновился. Прочитайте новую редакцию." << true;
        QTest::newRow("grant changed") << "LEGAL_GRANT_CHANGED"
                                       << "Состояние подтверждения изменилось. Список обновлён." << true;
        QTest::newRow("adult self required")
            << "LEGAL_ADULT_SELF_REQUIRED"
            << "За ребёнка документы подтверждает законный представитель. Проверьте дату рождения в профиле."
            << true;
        QTest::newRow("disabled") << "LEGAL_CONFIRMATIONS_DISABLED"
                                  << "Подтверждения ещё не включены оператором." << true;
        QTest::newRow("rate limited: the same decision later")
            << "LEGAL_RATE_LIMITED"
            << "Слишком много запросов. Повторите через 15 минут." << false;
        QTest::newRow("any other code") << "INTERNAL_ERROR"
                                        << "Нет подтверждения сервера. Повторите ту же операцию." << false;
    }
    void refusalsKeepOrDropTheDecision() {
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(bool, documentsChanged);
        auto model = screen();
        // Scripted after screen(), so the first load is not affected. All codes come with status
        // 409, which means the message and the outcome can differ by code alone.
        answerDocuments(object(kDocuments), 409, QJsonObject{{"code", code}});
        read(*model, "TERMS");
        read(*model, "PRIVACY");
        model->setTicked("TERMS", true);

        model->save("TERMS");
        QTRY_COMPARE(model->message(), message);
        QVERIFY(!model->busy());
        if (documentsChanged) {
            QTRY_COMPARE(loads(), 2);
            QVERIFY(!model->pendingDecision("TERMS"));
            // Ticks and opened marks are gone: the new revision must be read again.
            QCOMPARE(controls(card(*model, "TERMS")), "read box-off hint save-off withdraw");
            // The stub returns the same revision "rev-t2", so this tick would be accepted if the
            // opened mark had survived. It is ignored because the refusal cleared the marks.
            model->setTicked("TERMS", true);
            QVERIFY(!card(*model, "TERMS").ticked);
        } else {
            // No reload took place: the single GET is still the one from screen().
            QCOMPARE(loads(), 1);
            QCOMPARE(controls(card(*model, "TERMS")), "read retry");
            model->save("TERMS");
            QTRY_COMPARE(decisions().size(), 2);
            // The retry is refused again, but both bodies are equal, request id included.
            QCOMPARE(decisions()[1], decisions()[0]);
        }
    }

    void withdrawalNamesTheWithdrawnGrant_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("revisionId");
        QTest::addColumn<QString>("digest");
        // TERMS has the current revision "rev-t2" and a previousGrant for "rev-t1"; the grant is
        // what gets withdrawn. PRIVACY has no previousGrant, so its own revision is named.
        QTest::newRow("the earlier grant, not the current revision") << "TERMS"
                                                                     << "rev-t1"
                                                                     << "dig-t1";
        QTest::newRow("the accepted revision itself") << "PRIVACY"
                                                      << "rev-p3"
                                                      << "dig-p3";
    }
    void withdrawalNamesTheWithdrawnGrant() {
        QFETCH(QString, code);
        auto model = screen();
        // Withdrawing needs no reading and no tick: the call follows directly after the first
        // load.
        model->withdraw(code);
        QTRY_COMPARE(model->message(), QStringLiteral("Отзыв сохранён."));
        QCOMPARE(decisions().size(), 1);
        const QJsonObject sent = decisions().first();
        QCOMPARE(sent.value("code"), code);
        QTEST(sent.value("revisionId").toString(), "revisionId");
        QTEST(sent.value("digest").toString(), "digest");
        QCOMPARE(sent.value("action"), "WITHDRAW");
    }

    void withDecisionsOffNothingIsSent() {
        // "enabled" is the string "true" here, which does not count as true, so the model treats
        // decisions as switched off.
        auto model = screen(R"({"enabled":"true","documents":[
            {"code":"PRIVACY","version":"3","revisionId":"rev-p3","published":true,"accepted":true},
            {"code":"TERMS","version":"2","revisionId":"rev-t2","published":true,"accepted":false}]})");
        QVERIFY(!model->enabled());
        read(*model, "TERMS");
        model->setTicked("TERMS", true);
        model->save("TERMS");
        model->withdraw("PRIVACY");
        QCOMPARE(controls(card(*model, "TERMS")), "read");
        QCOMPARE(controls(card(*model, "PRIVACY")), "read");
        // A request sent by mistake would arrive later through the event loop and there is no
        // signal to wait for, so the test gives it 50 ms before checking that none came.
        QTest::qWait(50);
        QVERIFY(decisions().isEmpty());
    }

    void aFailedLoadOffersToLoadAgain() {
        m_service->on(kLegal, StubService::Reply::json(500, {}));
        LegalConfirmations model;
        // No navigator is set, since loading alone opens no page.
        model.setSession(m_session.get());
        model.load();
        QTRY_COMPARE(model.state(), LegalConfirmations::State::Failed);
        QCOMPARE(model.documents()->rowCount(), 0);

        answerDocuments(object(kDocuments));
        model.load();
        // load() switches to Loading before it returns, so a failed screen leaves its error state
        // at once and not when the answer arrives.
        QCOMPARE(model.state(), LegalConfirmations::State::Loading);
        QTRY_COMPARE(model.state(), LegalConfirmations::State::Ready);
        QCOMPARE(model.documents()->rowCount(), 3);
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included after it
// for the test to link.
VELMARISA_GUI_TEST_MAIN(TestLegalConfirmations)
#include "test_legal_confirmations.moc"
