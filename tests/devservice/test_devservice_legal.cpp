// The legal confirmations of the devservice, driven over HTTP: decisions on documents with their request
// ids, new revisions that leave the earlier grant to withdraw, the refusals the screens react to, the limit
// on decisions, and the confirmation of name and city, also through a guardian for a child.
#include "dev_http.h"
#include "dev_service.h"
#include "dev_sign_in.h"
#include "legal_documents.h"
#include "legal_routes.h"

#include <QJsonArray>
#include <QUuid>
#include <QtTest>

using namespace devservice;

namespace {

// The identity path lies below this one, and a child's path is built from the identity path by
// adding "/children/" and the child's account id, so a change to this prefix has to be made in
// kIdentity as well.
const QString kLegal = QStringLiteral("/v1/player/legal-confirmations");
const QString kIdentity = QStringLiteral("/v1/player/legal-confirmations/tournament-identity");
const QString kProfile = QStringLiteral("/v1/player/profile");
const QString kChildEmail = QStringLiteral("kid@velmarisa.example");

// Each call gives a different id, so two bodies built one after the other count as separate
// requests. A test that wants a repeat has to keep the body it sent and post that again.
QString newId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The code, revision and digest are copied from the document as it was read, so the decision names
// exactly that text. A document object kept from before a publish therefore gives a decision on
// the old revision, which several tests rely on.
QJsonObject decisionOn(const QJsonObject& document, const QString& action) {
    return {{"requestId", newId()},
            {"code", document.value("code")},
            {"revisionId", document.value("revisionId")},
            {"digest", document.value("digest")},
            {"action", action}};
}

// The body with `changes` laid over it.
QJsonObject overlaid(QJsonObject body, const QJsonObject& changes) {
    // insert() replaces the value of a key that is there and adds one that is not. {"action":
    // "WITHDRAW"} thus changes a decision, while {"comment": ...} gives it a sixth key. The body
    // is taken by value, so the caller's own copy stays fit for a later repeat.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        body.insert(it.key(), it.value());
    return body;
}

// The two digests sit at different depths: the one for name and city inside "snapshot", the one
// for the policy text at the top level. An answer whose snapshot is null has no identity digest to
// copy, so a profile that is complete has to be read first.
QJsonObject identityDecision(const QJsonObject& identity, bool accepted) {
    return {{"requestId", newId()},
            {"identityDigest", identity.value("snapshot").toObject().value("identityDigest")},
            {"policyDigest", identity.value("policyDigest")},
            {"accepted", accepted}};
}

} // namespace

// Each test talks to a service of its own, made in init(), so decisions, published revisions and
// clock changes do not carry over. The helpers go through HTTP with the token in m_token; the few
// direct calls into m_service set the clock or prepare accounts and profiles.
class TestDevserviceLegal : public QObject {
    Q_OBJECT

    std::unique_ptr<DevService> m_service;
    std::unique_ptr<DevHttp> m_http;
    // The demo player's access token, which the helpers below send. It has to be fetched again
    // after a large step of the clock; calls made as somebody else pass their own token to m_http
    // directly.
    QString m_token;

    // Asks the service anew on every call, so the result shows the state at that moment. Tests
    // keep one result from before a change and call again to see the effect.
    QJsonObject document(const QString& code) {
        const HttpAnswer answer = m_http->get(kLegal, m_token);
        for (const QJsonValue& document : answer.json.value("documents").toArray()) {
            if (document.toObject().value("code").toString() == code)
                return document.toObject();
        }
        // An unlisted code gives an empty object, in which every field reads as false or as empty
        // text.
        return {};
    }
    // The status is left to the caller, because a refusal is as often the expected outcome as a
    // success.
    HttpAnswer decide(const QJsonObject& body) { return m_http->post(kLegal, body, m_token); }
    // Reads the service's own record through a development path, without a token, so a test can
    // check what was stored and not just what the player was told. Entries come oldest first,
    // which the trail in newRevisionLeavesPreviousGrantToWithdraw depends on.
    QJsonArray recorded(const QString& path, const QString& email = QString::fromLatin1(demo::kPlayerEmail)) {
        return m_http->get(path + QStringLiteral("?email=") + email).json.value("decisions").toArray();
    }
    QJsonObject identity(const QString& path = kIdentity) { return m_http->get(path, m_token).json; }
    // The date is a JSON value and not a string so that null can be sent, which leaves the player
    // without a birth date.
    HttpAnswer setBirthDate(const QString& email, const QJsonValue& date) {
        return m_http->post(QStringLiteral("/__dev/profile/birth-date"),
                            {{"email", email}, {"dateOfBirth", date}});
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row. The order matters: the
    // service has to listen before its base URL is taken, and the sign-in needs the client made
    // from that URL. A failed check here keeps the test itself from running.
    void init() {
        m_service = std::make_unique<DevService>();
        QVERIFY(m_service->listen() != 0);
        m_http = std::make_unique<DevHttp>(m_service->baseUrl());
        m_token = devAccessToken(*m_http);
        QVERIFY(!m_token.isEmpty());
    }

    void documentsAreListedInOrderWithTheirText() {
        const HttpAnswer answer = m_http->get(kLegal, m_token);
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.json.value("enabled").toBool(), true);
        QStringList codes;
        for (const QJsonValue& value : answer.json.value("documents").toArray()) {
            const QJsonObject document = value.toObject();
            codes.append(document.value("code").toString());
            // Text that is no UUID parses to the null UUID, whose version is VerUnknown, so this
            // one comparison rejects malformed ids as well as UUIDs without a known version.
            QVERIFY(QUuid::fromString(document.value("revisionId").toString()).version() !=
                    QUuid::VerUnknown);
            // The digest is computed again from the text that was served. A decision carries this
            // digest, so it ties the player's answer to the wording and not merely to a revision
            // id.
            QCOMPARE(document.value("digest").toString(), sha256Hex(document.value("content").toString()));
            QVERIFY(document.value("content").toString().size() > 200);
            QCOMPARE(document.value("version").toString(), QStringLiteral("1.0"));
            QCOMPARE(document.value("published").toBool(), true);
            QCOMPARE(document.value("accepted").toBool(), false);
            // Without an earlier grant the key is missing altogether; it is not sent as null or as
            // an empty object.
            QVERIFY(!document.contains("previousGrant"));
        }
        // A list is compared and not a set, so a changed order fails as well as a missing or extra
        // document.
        QCOMPARE(codes, QStringList({"PRIVACY", "PROCESSING", "TERMS", "RULES", "DISSEMINATION"}));
    }

    // A request id already answered is answered again as the first time, even after the document has
    // moved on; it is one decision, and the same id with another body is refused.
    void repeatedRequestIdIsOneDecision() {
        const QJsonObject body = decisionOn(document("PRIVACY"), "ACCEPT");
        const HttpAnswer first = decide(body);
        QCOMPARE(first.status, 200);
        QCOMPARE(document("PRIVACY").value("accepted").toBool(), true);
        // Publishing between the two posts is what gives the repeat its meaning: the body now
        // names a superseded revision, so a service that judged it afresh would refuse it.
        QCOMPARE(m_http->post("/__dev/legal/publish", {{"code", "PRIVACY"}}).status, 200);

        const HttpAnswer again = decide(body);
        QCOMPARE(again.status, 200);
        QCOMPARE(again.json, first.json);
        QCOMPARE(recorded("/__dev/legal/decisions").size(), 1);

        // The body still names the earlier grant, which a withdrawal under a new id could take
        // back. Here it is the used request id that stops it, so ids have to be compared together
        // with their bodies before the decision is judged.
        QCOMPARE(decide(overlaid(body, {{"action", "WITHDRAW"}})).code(),
                 QStringLiteral("REQUEST_ID_REUSED"));
        // The same acceptance under a new id is a new decision, and the revision it names is gone.
        const HttpAnswer fresh = decide(overlaid(body, {{"requestId", newId()}}));
        QCOMPARE(fresh.status, 409);
        QCOMPARE(fresh.code(), QStringLiteral("LEGAL_REVISION_CHANGED"));
        QCOMPARE(recorded("/__dev/legal/decisions").size(), 1);
    }

    // A new revision makes the earlier acceptance a previous grant: the document is no longer accepted,
    // and the grant can be withdrawn by its own revision and digest, once.
    void newRevisionLeavesPreviousGrantToWithdraw() {
        // Kept from before the publish, since the old revision id and digest are compared with
        // previousGrant further down.
        const QJsonObject first = document("TERMS");
        QCOMPARE(decide(decisionOn(first, "ACCEPT")).status, 200);
        const QString wording = QStringLiteral("Пользовательское соглашение в новой редакции.");
        const HttpAnswer published =
            m_http->post("/__dev/legal/publish", {{"code", "TERMS"}, {"content", wording}});
        QCOMPARE(published.status, 200);

        const QJsonObject current = document("TERMS");
        QCOMPARE(current.value("accepted").toBool(), false);
        QCOMPARE(current.value("version").toString(), QStringLiteral("1.1"));
        QCOMPARE(current.value("content").toString(), wording);
        QCOMPARE(current.value("revisionId"), published.json.value("revisionId"));
        QVERIFY(current.value("revisionId") != first.value("revisionId"));
        const QJsonObject previous = current.value("previousGrant").toObject();
        QCOMPARE(previous.value("revisionId"), first.value("revisionId"));
        QCOMPARE(previous.value("digest"), first.value("digest"));

        // A withdrawal has to name what was granted. The current revision was not accepted yet, so
        // naming it is refused although an older grant exists.
        QCOMPARE(decide(decisionOn(current, "WITHDRAW")).code(), QStringLiteral("LEGAL_GRANT_CHANGED"));
        // Laying previousGrant over the body swaps in the old revision id and digest. All of its
        // keys are copied, so a further key in previousGrant that a decision does not take would
        // turn this request into INVALID_REQUEST, as the "unexpected key" row of refusals shows.
        const QJsonObject withdrawal = overlaid(decisionOn(current, "WITHDRAW"), previous);
        QCOMPARE(decide(withdrawal).status, 200);
        QVERIFY(!document("TERMS").contains("previousGrant"));
        // The new request id is needed here: with the old one the service would repeat its first
        // answer of 200 instead of finding the grant gone.
        QCOMPARE(decide(overlaid(withdrawal, {{"requestId", newId()}})).code(),
                 QStringLiteral("LEGAL_GRANT_CHANGED"));

        QCOMPARE(decide(decisionOn(current, "ACCEPT")).status, 200);
        QCOMPARE(document("TERMS").value("accepted").toBool(), true);
        QStringList trail;
        // The two refused withdrawals must leave no trace, so three entries remain out of five
        // decisions sent, and each stands under the revision it named.
        for (const QJsonValue& decision : recorded("/__dev/legal/decisions")) {
            const QJsonObject entry = decision.toObject();
            trail.append(entry.value("action").toString() + u' ' + entry.value("revisionId").toString());
        }
        const QString oldRevision = first.value("revisionId").toString();
        const QString newRevision = current.value("revisionId").toString();
        QCOMPARE(trail,
                 QStringList({"ACCEPT " + oldRevision, "WITHDRAW " + oldRevision, "ACCEPT " + newRevision}));
    }

    // Every refusal leaves the document as it was and records nothing.
    void refusals_data() {
        // "situation" is a state the test sets up before it decides, and empty means none.
        // "changes" is laid over a valid acceptance of PRIVACY, so each row differs from a good
        // request in one respect and the refusal can be put down to that.
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("confirmations switched off")
            << "disabled" << QJsonObject() << 409 << "LEGAL_CONFIRMATIONS_DISABLED";
        QTest::newRow("player under 18") << "minor" << QJsonObject() << 403 << "LEGAL_ADULT_SELF_REQUIRED";
        QTest::newRow("age unknown") << "no birth date" << QJsonObject() << 403
                                     << "LEGAL_ADULT_SELF_REQUIRED";
        QTest::newRow("withdrawal of what was never granted")
            << "" << QJsonObject{{"action", "WITHDRAW"}} << 409 << "LEGAL_GRANT_CHANGED";
        // 64 characters is the length of a SHA-256 in hex, so the value passes as a digest and
        // fails on comparison, with 409. The number in a later row is refused for its type, with
        // 400.
        QTest::newRow("digest of another text")
            << "" << QJsonObject{{"digest", QString(64, u'0')}} << 409 << "LEGAL_REVISION_CHANGED";
        QTest::newRow("revision that was never published")
            << "" << QJsonObject{{"revisionId", newId()}} << 409 << "LEGAL_REVISION_CHANGED";
        QTest::newRow("unknown document")
            << "" << QJsonObject{{"code", "COOKIES"}} << 404 << "LEGAL_DOCUMENT_NOT_FOUND";
        QTest::newRow("request id that is no UUID")
            << "" << QJsonObject{{"requestId", "1734300000000000"}} << 400 << "INVALID_REQUEST";
        QTest::newRow("unknown action") << "" << QJsonObject{{"action", "AGREE"}} << 400 << "INVALID_REQUEST";
        QTest::newRow("digest as a number") << "" << QJsonObject{{"digest", 7}} << 400 << "INVALID_REQUEST";
        QTest::newRow("unexpected key") << "" << QJsonObject{{"comment", "ок"}} << 400 << "INVALID_REQUEST";
    }
    void refusals() {
        QFETCH(QString, situation);
        QFETCH(QJsonObject, changes);
        QFETCH(int, status);
        QFETCH(QString, code);
        const QString email = QString::fromLatin1(demo::kPlayerEmail);
        if (situation == "disabled")
            QCOMPARE(m_http->post("/__dev/legal/enabled", {{"enabled", false}}).status, 200);
        // The age is counted from the service's clock, which tests can move, and not from the
        // machine's. Seventeen years back to the day makes a player of exactly 17.
        if (situation == "minor")
            QCOMPARE(setBirthDate(email, m_service->clock().now().date().addYears(-17).toString(Qt::ISODate))
                         .status,
                     200);
        if (situation == "no birth date")
            QCOMPARE(setBirthDate(email, QJsonValue()).status, 200);

        // The document is read after the situation is set up, so the body matches what the service
        // serves in that state and no row is refused for a stale revision by accident.
        const HttpAnswer answer = decide(overlaid(decisionOn(document("PRIVACY"), "ACCEPT"), changes));
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.code(), code);
        QCOMPARE(document("PRIVACY").value("accepted").toBool(), false);
        QVERIFY(recorded("/__dev/legal/decisions").isEmpty());
        // The flag tells whether confirmations are switched on at all. A player who is too young
        // or of unknown age still sees true and learns of the refusal from the answer to the
        // decision.
        QCOMPARE(m_http->get(kLegal, m_token).json.value("enabled").toBool(), situation != "disabled");
    }

    // Past the limit within the window, new decisions wait; the answer to an earlier request still comes.
    void decisionsAreLimitedPerWindow() {
        const QJsonObject rules = document("RULES");
        const QJsonObject firstBody = decisionOn(rules, "ACCEPT");
        QCOMPARE(decide(firstBody).status, 200);
        // The first acceptance is number one, so the loop adds kDecisionLimit - 1 more and ends
        // exactly at the limit. Odd steps withdraw and even ones accept, because a withdrawal
        // needs a standing grant: a limit of 4 would give ACCEPT, WITHDRAW, ACCEPT, WITHDRAW.
        for (int i = 1; i < LegalRoutes::kDecisionLimit; ++i)
            QCOMPARE(decide(decisionOn(rules, i % 2 ? "WITHDRAW" : "ACCEPT")).status, 200);
        // Kept in a variable because the same body, with the same request id, is sent again once
        // the window has passed. Being limited must not use up the id.
        const QJsonObject late = decisionOn(rules, "ACCEPT");
        const HttpAnswer limited = decide(late);
        QCOMPARE(limited.status, 429);
        QCOMPARE(limited.code(), QStringLiteral("LEGAL_RATE_LIMITED"));
        QCOMPARE(decide(firstBody).status, 200);

        // One second more than the window, so that even the latest of the counted decisions lies
        // outside it.
        m_service->clock().advance(LegalRoutes::kDecisionWindowSeconds + 1);
        m_token = devAccessToken(*m_http); // the access token has run out meanwhile
        QCOMPARE(decide(late).status, 200);
        // The limit plus the late one. Neither the repeat of the first request nor the limited
        // attempt adds an entry.
        QCOMPARE(recorded("/__dev/legal/decisions").size(), LegalRoutes::kDecisionLimit + 1);
    }

    // The confirmation covers the name and city it was given for: an edit of the city undoes it, and a
    // decision on the old digest is refused, while a repeat of the first request is answered as before.
    void identityConfirmationFollowsTheProfile() {
        const QJsonObject before = identity();
        const QJsonObject snapshot = before.value("snapshot").toObject();
        QCOMPARE(snapshot.value("displayName").toString(), QStringLiteral("Алина Соколова"));
        QCOMPARE(snapshot.value("city").toString(), QStringLiteral("Казань"));
        QCOMPARE(before.value("enabled").toBool(), true);
        QCOMPARE(before.value("parentRequired").toBool(), false);
        QCOMPARE(before.value("confirmed").toBool(), false);
        // The demo player has played tournaments, so the home screen reminds her.
        QCOMPARE(before.value("legacyReminder").toBool(), true);
        // The policy text has a digest of its own beside the one for name and city, and a
        // confirmation has to match both.
        QCOMPARE(before.value("policyDigest").toString(), sha256Hex(before.value("text").toString()));

        // Kept whole for later: first under a new id as a stale decision, then unchanged as a
        // repeat.
        const QJsonObject confirmation = identityDecision(before, true);
        const HttpAnswer first = m_http->post(kIdentity, confirmation, m_token);
        QCOMPARE(first.status, 200);
        QCOMPARE(identity().value("confirmed").toBool(), true);
        QCOMPARE(identity().value("legacyReminder").toBool(), false);

        QCOMPARE(m_http->patch(kProfile, {{"city", "Тверь"}}, m_token).status, 200);
        const QJsonObject edited = identity();
        QCOMPARE(edited.value("confirmed").toBool(), false);
        QCOMPARE(edited.value("legacyReminder").toBool(), true);
        QVERIFY(edited.value("snapshot").toObject().value("identityDigest") !=
                snapshot.value("identityDigest"));

        // With its old request id this body would just get the stored answer. The new id makes the
        // service compare the digest with the edited profile.
        const HttpAnswer stale =
            m_http->post(kIdentity, overlaid(confirmation, {{"requestId", newId()}}), m_token);
        QCOMPARE(stale.status, 409);
        QCOMPARE(stale.code(), QStringLiteral("TOURNAMENT_IDENTITY_CHANGED"));
        // Here the identity digest is current and the policy digest alone is wrong, which shows
        // that the second one is checked too. Both mismatches share one code.
        const HttpAnswer otherPolicy = m_http->post(
            kIdentity, overlaid(identityDecision(edited, true), {{"policyDigest", QString(64, u'a')}}),
            m_token);
        QCOMPARE(otherPolicy.code(), QStringLiteral("TOURNAMENT_IDENTITY_CHANGED"));
        const HttpAnswer repeated = m_http->post(kIdentity, confirmation, m_token);
        QCOMPARE(repeated.status, 200);
        QCOMPARE(repeated.json, first.json);
        // The repeated answer is the stored one and has no effect: the edited city stays
        // unconfirmed although the request was answered with 200.
        QCOMPARE(identity().value("confirmed").toBool(), false);
        QCOMPARE(recorded("/__dev/legal/identity").size(), 1);

        QCOMPARE(m_http->patch(kProfile, {{"city", QJsonValue()}}, m_token).status, 200);
        const QJsonObject incomplete = identity();
        QVERIFY(incomplete.value("snapshot").isNull());
        // The decision is built from the earlier answer, since the incomplete profile has no
        // snapshot to take a digest from. The refusal names the missing data and not the outdated
        // digest.
        const HttpAnswer refused = m_http->post(kIdentity, identityDecision(edited, true), m_token);
        QCOMPARE(refused.code(), QStringLiteral("PROFILE_INCOMPLETE"));
    }

    // Only the child's guardian reaches the child's confirmation; any other id, however written, is not
    // found.
    void childPathIsTheGuardiansOnly_data() {
        QTest::addColumn<QString>("childId");
        QTest::newRow("an account the caller does not look after") << "contrast";
        QTest::newRow("no such account") << "acc-missing";
        QTest::newRow("a slash") << "kid/../x";
        QTest::newRow("a question mark") << "kid?x=1";
        QTest::newRow("a percent sign") << "100%";
        QTest::newRow("a space") << " ";
    }
    void childPathIsTheGuardiansOnly() {
        QFETCH(QString, childId);
        if (childId == "contrast")
            childId = m_service->accounts().byEmail(QString::fromLatin1(demo::kHighContrastEmail))->id;
        // Encoding keeps the id within one path segment: "kid/../x" is sent as "kid%2F..%2Fx" and
        // "100%" as "100%25". Unencoded, the slash or question mark would change which path is
        // asked for.
        const QString path = kIdentity + "/children/" + QString::fromLatin1(QUrl::toPercentEncoding(childId));
        const HttpAnswer read = m_http->get(path, m_token);
        QCOMPARE(read.status, 404);
        QCOMPARE(read.code(), QStringLiteral("CHILD_NOT_FOUND"));
        // The body is a valid decision on the caller's own identity, so the 404 comes from the
        // child id in the path. An existing account and a missing one get the same answer.
        const HttpAnswer decided = m_http->post(path, identityDecision(identity(), true), m_token);
        QCOMPARE(decided.status, 404);
        QCOMPARE(decided.code(), QStringLiteral("CHILD_NOT_FOUND"));
        QVERIFY(m_http->get("/__dev/legal/identity").json.value("decisions").toArray().isEmpty());
    }

    // A child's name and city are confirmed by the guardian; the child alone is told a parent is needed.
    void guardianConfirmsForTheChild() {
        const QDate today = m_service->clock().now().date();
        Account& child = m_service->accounts().add(kChildEmail, QString::fromLatin1(demo::kPassword),
                                                   m_service->clock().now());
        // A reference into the service's own store, so the assignments below take effect at once,
        // without a request.
        PlayerProfile& profile = m_service->profiles().of(child.id);
        profile.firstName = QStringLiteral("Миша");
        profile.lastName = QStringLiteral("Соколов");
        profile.city = QStringLiteral("Казань");
        profile.dateOfBirth = today.addYears(-10);
        QCOMPARE(m_http
                     ->post("/__dev/family/link", {{"guardianEmail", QString::fromLatin1(demo::kPlayerEmail)},
                                                   {"childEmail", kChildEmail}})
                     .status,
                 200);

        const QString path = kIdentity + "/children/" + child.id;
        const QJsonObject forGuardian = identity(path);
        QCOMPARE(forGuardian.value("snapshot").toObject().value("displayName").toString(),
                 QStringLiteral("Миша Соколов"));
        // The flag depends on who asks: false for the guardian, who may decide, and true further
        // down when the child reads the same confirmation.
        QCOMPARE(forGuardian.value("parentRequired").toBool(), false);
        QCOMPARE(forGuardian.value("confirmed").toBool(), false);
        QCOMPARE(m_http->post(path, identityDecision(forGuardian, true), m_token).status, 200);
        QCOMPARE(identity(path).value("confirmed").toBool(), true);
        // The guardian's own confirmation is a separate one.
        QCOMPARE(identity().value("confirmed").toBool(), false);

        // The child's token stays in a local variable, as m_token must remain the guardian's for
        // the helpers. That is why the child's calls below go through m_http and not through
        // identity().
        const QString childToken = devAccessToken(*m_http, qPrintable(kChildEmail), QString(48, u'd'));
        QVERIFY(!childToken.isEmpty());
        const QJsonObject own = m_http->get(kIdentity, childToken).json;
        QCOMPARE(own.value("parentRequired").toBool(), true);
        QCOMPARE(own.value("confirmed").toBool(), true);
        // "accepted" is false here: even declining is a decision the child cannot make alone.
        const HttpAnswer alone = m_http->post(kIdentity, identityDecision(own, false), childToken);
        QCOMPARE(alone.status, 403);
        QCOMPARE(alone.code(), QStringLiteral("GUARDIAN_DECISION_REQUIRED"));
        // The child's path is not the child's own to use.
        QCOMPARE(m_http->get(path, childToken).code(), QStringLiteral("CHILD_NOT_FOUND"));

        // The decision is filed under the child, whose name it covers, with the guardian as the
        // one who decided. A single entry also proves that the child's own attempt was not
        // recorded.
        const QJsonArray decisions = recorded("/__dev/legal/identity", kChildEmail);
        QCOMPARE(decisions.size(), 1);
        const QString guardianId = m_service->accounts().byEmail(QString::fromLatin1(demo::kPlayerEmail))->id;
        QCOMPARE(decisions.at(0).toObject().value("decidedById").toString(), guardianId);
        QCOMPARE(decisions.at(0).toObject().value("accountId").toString(), child.id);
    }
};

// Runs the tests with a QCoreApplication and needs no display. The include of the moc file has to
// stay below, because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestDevserviceLegal)
#include "test_devservice_legal.moc"
