// The league catalogue: what each league's card says, which catalogue is loaded, and applications and
// withdrawals against a scripted service.
#include "features/ratings/league_catalog.h"
#include "scripted_token_provider.h"
#include "stub_service.h"
#include "test_session.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QtTest>

using namespace velmarisa;

namespace {

// The age leagues decide which catalogue is loaded. In these tests kLeagues is requested after a
// 404 from this path, and not at all when this path answers with enabled set to true.
const QString kAgeLeagues = QStringLiteral("/v1/player/age-leagues");
const QString kLeagues = QStringLiteral("/v1/player/leagues");

// The three inserts come after extra is filled, so they overwrite a code, kind or name given
// there. The name is derived from the code, "gold" giving "Лига gold", and the dialog title check
// below relies on that.
QJsonObject league(const QString& code, const QString& kind, QJsonObject extra = {}) {
    extra.insert(QStringLiteral("code"), code);
    extra.insert(QStringLiteral("kind"), kind);
    extra.insert(QStringLiteral("name"), QStringLiteral("Лига ") + code);
    return extra;
}

// A standard catalogue: two standard leagues, an open special league, one under review and one closed.
QJsonObject catalogue(const QString& clubStatus = {}) {
    // Without a status the club has no application object at all, which is the state of a player
    // who never applied. With one, the id "app-7" is what the withdrawal path must later contain.
    QJsonObject club{{"joinPolicy", "APPLICATION"}};
    if (!clubStatus.isEmpty())
        club.insert("application", QJsonObject{{"id", "app-7"}, {"status", clubStatus}});
    // Bronze carries an empty membership object, so the player belongs to it. The REGIONAL entry
    // and the bare string are there to be dropped: they must appear in neither list. Special
    // leagues keep the order club, city, so tests address them as rows 0 and 1.
    return {
        {"ratingTotal", 800},
        {"leagues",
         QJsonArray{league("bronze", "STANDARD",
                           {{"minRating", 0}, {"maxRating", 999}, {"membership", QJsonObject{}}}),
                    league("gold", "STANDARD", {{"minRating", 1000}}), league("club", "SPECIAL", club),
                    league("city", "SPECIAL", {{"joinPolicy", "ADMIN_ONLY"}}),
                    league("odd", "REGIONAL", {{"joinPolicy", "APPLICATION"}}), QJsonValue("not a league")}}};
}

// The codes come out in row order, so comparing the list checks the order of the cards as well as
// their presence.
QStringList codes(const LeagueCards& cards) {
    QStringList list;
    for (const LeagueCardRow& row : cards.rows())
        list << row.code;
    return list;
}

} // namespace

// Each test function, and each data row, runs between init and cleanup and so gets its own service
// and session. A test scripts the answers first, then starts a catalogue and lets the event loop
// run through the QTRY macros until the awaited state appears.
class TestLeagueCatalog : public QObject {
    Q_OBJECT

    std::unique_ptr<StubService> m_service;
    // Declared before the session, so it is destroyed after it. Unlike the service and the
    // session, it is not recreated between tests.
    ScriptedTokenProvider m_tokens;
    std::unique_ptr<SessionContext> m_session;

    // Scripted answers must be in place before this is called, because it starts the load itself.
    // The catalogue gets a plain pointer to the session, which the fixture owns. The returned
    // object is local to the test and is gone before cleanup resets that session.
    std::unique_ptr<LeagueCatalog> startedCatalog() {
        auto catalog = std::make_unique<LeagueCatalog>();
        // The testers watch both lists through every later change and report a broken model signal
        // or index as a test failure. The catalogue is their parent, so they are deleted with it.
        new QAbstractItemModelTester(catalog->standardLeagues(),
                                     QAbstractItemModelTester::FailureReportingMode::QtTest, catalog.get());
        new QAbstractItemModelTester(catalog->specialLeagues(),
                                     QAbstractItemModelTester::FailureReportingMode::QtTest, catalog.get());
        catalog->setSession(m_session.get());
        // A short display time lets the test of refused changes see the notice both appear and
        // disappear without a long wait.
        catalog->setNoticeMs(200);
        catalog->start();
        return catalog;
    }

private Q_SLOTS:
    void init() {
        m_service = std::make_unique<StubService>();
        // The service has to exist first, since the session is built with its port.
        m_session = testSession(m_service->port(), m_tokens);
        // This default leads every test to the standard catalogue. A test that needs age leagues
        // registers another answer for the same path before starting.
        m_service->on(kAgeLeagues, StubService::Reply::json(404, {{"code", "NOT_FOUND"}}));
    }
    void cleanup() {
        // The session goes before the service it talks to, the reverse of the order in init.
        m_session.reset();
        m_service.reset();
    }

    // Each row gives one league object and a rating, followed by the texts expected on its card.
    // An empty column means the card must leave that part blank.
    void cardSaysWhatTheLeagueOffers_data() {
        QTest::addColumn<QJsonObject>("league");
        QTest::addColumn<int>("ratingTotal");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("terms");
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<QString>("offer");
        QTest::addColumn<QString>("applyLabel");

        // A null string, which QString compares as equal to an empty one, so a row passes
        // whichever of the two the card holds.
        const QString none;
        // The missing points are the lower bound minus the rating: 1000 - 800 = 200. Without
        // maxRating the terms read "от 1000" instead of a range.
        QTest::newRow("open-ended standard league out of reach")
            << league("x", "STANDARD", {{"minRating", 1000}}) << 800 << none << "от 1000 рейтинга"
            << "Осталось набрать 200" << none << none;
        QTest::newRow("standard range reached")
            << league("x", "STANDARD", {{"minRating", 1000}, {"maxRating", 1499}}) << 1200 << none
            << "1000–1499 рейтинга" << none << none << none;
        // Same rating and bound as the first row, but the membership removes the remaining line.
        // An empty object is enough to count as membership.
        QTest::newRow("member of a league above the rating needs nothing more")
            << league("x", "STANDARD", {{"minRating", 1000}, {"membership", QJsonObject{}}}) << 800 << none
            << "от 1000 рейтинга" << none << none << none;
        // A rating of 0 already meets the implied bound of 0, so nothing remains to be gained.
        QTest::newRow("no lower bound counts as 0") << league("x", "STANDARD", {{"maxRating", 999}}) << 0
                                                    << none << "0–999 рейтинга" << none << none << none;
        QTest::newRow("first application") << league("x", "SPECIAL", {{"joinPolicy", "APPLICATION"}}) << 0
                                           << none << "Вступление по заявке" << none << "apply"
                                           << "Подать заявку";
        // Only the button text differs from a first application; the offer is "apply" in both
        // cases. The id is a number here and a string in the catalogue above.
        QTest::newRow("rejected application may be sent again")
            << league("x", "SPECIAL",
                      {{"joinPolicy", "APPLICATION"},
                       {"application", QJsonObject{{"id", 3}, {"status", "REJECTED"}}}})
            << 0 << none << "Вступление по заявке" << none << "apply"
            << "Подать повторно";
        QTest::newRow("pending application may be withdrawn")
            << league("x", "SPECIAL",
                      {{"joinPolicy", "APPLICATION"},
                       {"application", QJsonObject{{"id", 3}, {"status", "PENDING"}}}})
            << 0 << none << "Вступление по заявке" << none << "withdraw" << none;
        // The policy alone would offer an application, as in the first application row; membership
        // takes precedence over it. The terms are still shown.
        QTest::newRow("member of a special league is offered nothing")
            << league("x", "SPECIAL", {{"joinPolicy", "APPLICATION"}, {"membership", QJsonObject{}}}) << 0
            << none << "Вступление по заявке" << none << none << none;
        // The "organiser" offer has no button text, so applyLabel stays empty.
        QTest::newRow("assigned by the organiser")
            << league("x", "SPECIAL", {{"joinPolicy", "ADMIN_ONLY"}}) << 0 << none
            << "По приглашению организатора" << none << "organiser" << none;
        QTest::newRow("any other policy joins by itself")
            << league("x", "SPECIAL", {{"joinPolicy", "OPEN"}}) << 0 << none << "Автоматическое вступление"
            << none << none << none;
        // The key "league-gold" loses its "league-" prefix to become gold.png. The code "x" names
        // no badge, so the picture can only come from the key.
        QTest::newRow("badge key with its prefix")
            << league("x", "SPECIAL", {{"badgeKey", "league-gold"}, {"joinPolicy", "OPEN"}}) << 0
            << "assets/league_badges/gold.png"
            << "Автоматическое вступление" << none << none << none;
        // The badge is looked for by key first and by code second. "league-rainbow" matches
        // nothing, and the code "premier_a" then maps to diamond.png, so a code need not equal the
        // file name.
        QTest::newRow("unknown badge key falls back to the code's badge")
            << league("premier_a", "SPECIAL", {{"badgeKey", "league-rainbow"}, {"joinPolicy", "OPEN"}}) << 0
            << "assets/league_badges/diamond.png"
            << "Автоматическое вступление" << none << none << none;
        QTest::newRow("unknown key and code leave the hexagon")
            << league("chess-club", "SPECIAL", {{"badgeKey", "league-rainbow"}, {"joinPolicy", "OPEN"}}) << 0
            << none << "Автоматическое вступление" << none << none << none;
        QTest::newRow("code names a badge")
            << league("gold", "SPECIAL", {{"joinPolicy", "OPEN"}}) << 0 << "assets/league_badges/gold.png"
            << "Автоматическое вступление" << none << none << none;
    }
    void cardSaysWhatTheLeagueOffers() {
        QFETCH(QJsonObject, league);
        QFETCH(int, ratingTotal);
        QFETCH(QString, badge);
        QFETCH(QString, terms);
        QFETCH(QString, remaining);
        QFETCH(QString, offer);
        QFETCH(QString, applyLabel);

        // The card is built directly from the JSON, so these rows need no catalogue object and no
        // request.
        const LeagueCardRow row = leagueCardOf(league, ratingTotal, QString());
        QCOMPARE(row.badgeAsset, badge);
        QCOMPARE(row.terms, terms);
        QCOMPARE(row.remaining, remaining);
        // The offer is read through its model role, which yields a string; other tests compare the
        // enum value itself.
        QCOMPARE(row.value(LeagueCardRow::OfferRole).toString(), offer);
        QCOMPARE(row.applyLabel, applyLabel);
        // The Latin x occurs once in the template, and replacing it with the code gives the
        // expected name: for "gold" the title is «Лига gold».
        QCOMPARE(row.dialogTitle,
                 QStringLiteral("Заявка в «Лига x»").replace("x", league.value("code").toString()));
    }

    void ageLeaguesOffMeansTheStandardCatalogue() {
        m_service->on(kLeagues, StubService::Reply::json(200, catalogue()));
        auto catalog = startedCatalog();
        // Start switches to Loading at once. No answer can have been processed yet, because the
        // event loop runs again only inside the next QTRY_COMPARE.
        QCOMPARE(catalog->loadState(), LeagueCatalog::LoadState::Loading);
        QTRY_COMPARE(catalog->loadState(), LeagueCatalog::LoadState::Ready);

        QVERIFY(!catalog->ageRegime());
        QCOMPARE(catalog->ratingLine(), QStringLiteral("Ваш рейтинг — 800"));
        QCOMPARE(codes(*catalog->standardLeagues()), QStringList({"bronze", "gold"}));
        QCOMPARE(codes(*catalog->specialLeagues()), QStringList({"club", "city"}));
        // A 404 is taken as a final answer that age leagues are off, so it is not asked a second
        // time and does not make the load fail.
        QCOMPARE(m_service->requests(kAgeLeagues).size(), 1);
        QCOMPARE(m_service->requests(kLeagues).first().header("authorization"), QByteArray("Bearer token-1"));
    }

    void ageLeaguesOnAreShownWithoutTheStandardCatalogue() {
        const QJsonObject answer{{"enabled", true}, {"leagues", QJsonArray{league("youth", "AGE")}}};
        m_service->on(kAgeLeagues, StubService::Reply::json(200, answer));
        auto catalog = startedCatalog();
        QTRY_COMPARE(catalog->loadState(), LeagueCatalog::LoadState::Ready);

        QVERIFY(catalog->ageRegime());
        // The whole answer is kept as received, including the enabled flag, not just its leagues.
        QCOMPARE(catalog->ageAnswer(), answer);
        QCOMPARE(catalog->standardLeagues()->rowCount(), 0);
        QCOMPARE(catalog->specialLeagues()->rowCount(), 0);
        QVERIFY(m_service->requests(kLeagues).isEmpty());
    }

    void failedLoadOffersAnotherTry() {
        // The age leagues still answer 404 here, so the failure comes from the second request of
        // the load.
        m_service->on(kLeagues, StubService::Reply::json(500, {}));
        auto catalog = startedCatalog();
        QTRY_COMPARE(catalog->loadState(), LeagueCatalog::LoadState::Failed);

        m_service->on(kLeagues, StubService::Reply::json(200, catalogue()));
        catalog->reload();
        // The retry must leave Failed immediately, before any answer arrives.
        QCOMPARE(catalog->loadState(), LeagueCatalog::LoadState::Loading);
        QTRY_COMPARE(catalog->loadState(), LeagueCatalog::LoadState::Ready);
        QCOMPARE(catalog->specialLeagues()->rowCount(), 2);
    }

    void applicationSendsTheTrimmedCommentAndLoadsAgain() {
        m_service->on(kLeagues, StubService::Reply::json(200, catalogue()));
        const QString path = QStringLiteral("/v1/player/leagues/club/applications");
        // The handler swaps the catalogue's answer while it serves the application. PENDING can
        // therefore reach the screen only through a load made after the application was sent.
        m_service->on(path, [this](const StubService::Request&) {
            m_service->on(kLeagues, StubService::Reply::json(200, catalogue("PENDING")));
            return StubService::Reply::json(201, {{"id", "app-7"}});
        });
        auto catalog = startedCatalog();
        QTRY_COMPARE(catalog->loadState(), LeagueCatalog::LoadState::Ready);

        catalog->apply("club", "  Играю за клуб с 2020 года \n");
        QCOMPARE(catalog->busyCode(), QStringLiteral("club"));
        // Busy is marked on the row of the league concerned alone, and before the service has
        // answered. Row 1 is the city league.
        QVERIFY(catalog->specialLeagues()->rows().at(0).busy);
        QVERIFY(!catalog->specialLeagues()->rows().at(1).busy);

        // Waiting for the new offer also waits for the second load, so the checks after it see the
        // finished state.
        QTRY_COMPARE(catalog->specialLeagues()->rows().at(0).offer, LeagueCardRow::Offer::Withdraw);
        QCOMPARE(catalog->busyCode(), QString());
        QVERIFY(!catalog->specialLeagues()->rows().at(0).busy);
        QCOMPARE(m_service->requests(path).size(), 1);
        QCOMPARE(m_service->requests(path).first().json(),
                 QJsonObject({{"message", "Играю за клуб с 2020 года"}}));
        // One request from the start and one after the accepted application.
        QCOMPARE(m_service->requests(kLeagues).size(), 2);
        QCOMPARE(catalog->notice(), QString());
    }

    void overlongCommentIsCut() {
        m_service->on(kLeagues, StubService::Reply::json(200, catalogue()));
        const QString path = QStringLiteral("/v1/player/leagues/club/applications");
        m_service->on(path, StubService::Reply::json(201, {}));
        auto catalog = startedCatalog();
        QTRY_COMPARE(catalog->loadState(), LeagueCatalog::LoadState::Ready);

        // One character over the limit is the smallest input that must be shortened.
        QCOMPARE(catalog->limitedComment(QString(1001, 'a')).size(), 1000);
        // The text goes straight to apply without passing through limitedComment first, so apply
        // has to enforce the limit itself.
        catalog->apply("club", QString(1200, 'b'));
        QTRY_COMPARE(m_service->requests(path).size(), 1);
        QCOMPARE(m_service->requests(path).first().json().value("message").toString().size(), 1000);
    }

    void withdrawalSendsTheApplicationIdAndLoadsAgain() {
        m_service->on(kLeagues, StubService::Reply::json(200, catalogue("PENDING")));
        const QString path = QStringLiteral("/v1/player/league-applications/app-7/withdraw");
        // As with the application, the new status is scripted from inside the handler, so seeing
        // it proves a load after the withdrawal.
        m_service->on(path, [this](const StubService::Request&) {
            m_service->on(kLeagues, StubService::Reply::json(200, catalogue("WITHDRAWN")));
            return StubService::Reply::json(200, {});
        });
        auto catalog = startedCatalog();
        QTRY_COMPARE(catalog->loadState(), LeagueCatalog::LoadState::Ready);

        catalog->withdraw("club");
        QCOMPARE(catalog->busyCode(), QStringLiteral("club"));
        // A withdrawn application counts as none: the label is that of a first application, not
        // the "Подать повторно" used after a rejection.
        QTRY_COMPARE(catalog->specialLeagues()->rows().at(0).applyLabel, QStringLiteral("Подать заявку"));
        QCOMPARE(catalog->busyCode(), QString());
        QCOMPARE(m_service->requests(path).size(), 1);
        QCOMPARE(m_service->requests(path).first().json(), QJsonObject());
    }

    // The status column also selects the action: an empty one means no application exists and the
    // test applies, while "PENDING" makes it withdraw.
    void refusedChangeShowsItsMessageForAWhile_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::newRow("application") << QString() << "/v1/player/leagues/club/applications"
                                     << "Не удалось отправить заявку. Попробуйте ещё раз.";
        QTest::newRow("withdrawal") << "PENDING"
                                    << "/v1/player/league-applications/app-7/withdraw"
                                    << "Не удалось отозвать заявку.";
    }
    void refusedChangeShowsItsMessageForAWhile() {
        QFETCH(QString, status);
        QFETCH(QString, path);
        QFETCH(QString, message);
        m_service->on(kLeagues, StubService::Reply::json(200, catalogue(status)));
        m_service->on(path, StubService::Reply::json(409, {{"code", "CONFLICT"}}));
        auto catalog = startedCatalog();
        QTRY_COMPARE(catalog->loadState(), LeagueCatalog::LoadState::Ready);

        if (status.isEmpty())
            catalog->apply("club", "");
        else
            catalog->withdraw("club");
        QTRY_COMPARE(catalog->notice(), message);
        QCOMPARE(catalog->busyCode(), QString());
        // A refused change leaves the catalogue as it was, so only the initial load is counted.
        QCOMPARE(m_service->requests(kLeagues).size(), 1);
        // The notice clears by itself after the 200 ms set in startedCatalog, well within the time
        // QTRY_COMPARE waits by default.
        QTRY_COMPARE(catalog->notice(), QString());
    }

    void brokenAnswerGoesToTheUncaughtErrorsWithoutAMessage() {
        m_service->on(kLeagues, StubService::Reply::json(200, catalogue()));
        const QString path = QStringLiteral("/v1/player/leagues/club/applications");
        // The status is a success but the body cannot be parsed, so this is neither an accepted
        // change nor a refusal by the service.
        m_service->on(path, StubService::Reply{200, "<html>not json</html>", "text/html"});
        auto catalog = startedCatalog();
        QTRY_COMPARE(catalog->loadState(), LeagueCatalog::LoadState::Ready);

        // The expectation must be set before the action. It also makes the test fail if the
        // warning never appears, which is how the error's route is checked.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("^Unhandled exception in an asynchronous step")));
        catalog->apply("club", "");
        QTRY_COMPARE(catalog->busyCode(), QString());
        // The busy code is already clear, so this pause leaves time for a stray notice or second
        // load to show up before both are ruled out.
        QTest::qWait(50);
        QCOMPARE(catalog->notice(), QString());
        QCOMPARE(m_service->requests(kLeagues).size(), 1);
    }

    void laterActionOwnsTheBusyCode() {
        QJsonObject answer = catalogue();
        QJsonArray leagues = answer.value("leagues").toArray();
        // Appended last, the new league becomes special row 2, after club and city.
        leagues.append(league("school", "SPECIAL", {{"joinPolicy", "APPLICATION"}}));
        answer.insert("leagues", leagues);
        m_service->on(kLeagues, StubService::Reply::json(200, answer));
        m_service->on("/v1/player/leagues/club/applications", StubService::Reply::json(409, {}));
        m_service->on("/v1/player/leagues/school/applications", StubService::Reply::json(409, {}));
        auto catalog = startedCatalog();
        QTRY_COMPARE(catalog->loadState(), LeagueCatalog::LoadState::Ready);

        catalog->apply("club", "");
        // The second application starts while the first is still unanswered. The busy code holds
        // one league at a time, so the mark moves from row 0 to row 2.
        catalog->apply("school", "");
        QCOMPARE(catalog->busyCode(), QStringLiteral("school"));
        QVERIFY(!catalog->specialLeagues()->rows().at(0).busy);
        QVERIFY(catalog->specialLeagues()->rows().at(2).busy);
        QTRY_COMPARE(catalog->busyCode(), QString());
    }
};

QTEST_GUILESS_MAIN(TestLeagueCatalog)
#include "test_league_catalog.moc"
