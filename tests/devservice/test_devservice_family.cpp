// The families of the devservice over HTTP: a guardian creates a child account and confirms its address
// with the mailed code, the service's refusals with their codes, each guardian's own permission deciding
// whether the child may enrol, and the child's history.
#include "dev_http.h"
#include "dev_service.h"
#include "dev_sign_in.h"

#include <QJsonArray>
#include <QUuid>
#include <QtTest>

using namespace devservice;

namespace {

const QString kChildren = QStringLiteral("/v1/family/v2/children");
const QString kCatalogue = QStringLiteral("/v1/player/tournaments");
// Belongs to no demo account, so creation() succeeds with it, and it is the address whose mailed
// code the tests look up.
const QString kNewChild = QStringLiteral("new.child@velmarisa.example");
const QString kChildPassword = QStringLiteral("Щука-Rybka-2026");

// Commands carry a fresh id, so the service does not take a second one for a repeat of the first.
QString newId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Read as it stands it gives the state of the permission; "/grant" and "/revoke" are appended to
// change it.
QString permissionPath(const QString& childId) {
    return QStringLiteral("/v1/player/family/children/") + childId +
           QStringLiteral("/participation-permission");
}

} // namespace

// Runs a real service in the test process and talks to it over HTTP, reaching into its objects
// where a test needs the clock, the mailed code or the ratings. init() replaces the service before
// each test and each data row, so changes made by one do not reach the next.
class TestDevserviceFamily : public QObject {
    Q_OBJECT

    std::unique_ptr<DevService> m_service;
    // Declared after the service, so it is destroyed before it.
    std::unique_ptr<DevHttp> m_http;
    // The guardian's access token. expiredCodeIsRefused() replaces it after moving the clock.
    QString m_guardian;
    // Not reset by init(): QtTest uses one object for the whole run, so the numbers keep growing
    // from test to test.
    qint64 m_enrolments = 0;

    // Follows the result of byEmail() without a check, so the address must belong to an account
    // the service already has.
    QString idOf(const char* email) { return m_service->accounts().byEmail(QString::fromLatin1(email))->id; }

    // A body the service accepts as it stands: a child who turns nine today by the service's
    // clock. Each call makes a new requestId, so a test that wants to repeat a creation must keep
    // the body and send it again.
    QJsonObject creation(const QJsonObject& changes = {}) {
        QJsonObject body{{"displayName", "Лиза Смирнова"},
                         {"identifier", kNewChild},
                         {"password", kChildPassword},
                         {"dateOfBirth", m_service->clock().now().date().addYears(-9).toString(Qt::ISODate)},
                         {"city", "Казань"},
                         {"requestId", newId()}};
        // insert() overwrites a key that is already there, so a change such as {"identifier",
        // "лиза"} replaces the default value and leaves the other fields valid.
        for (auto it = changes.begin(); it != changes.end(); ++it)
            body.insert(it.key(), it.value());
        return body;
    }

    // Reads the permission first and sends its link version, policy version and digest back, as
    // the service refuses a grant that quotes another text. When the reading is refused these
    // values are undefined, QJsonObject leaves their keys out, and the grant is still sent.
    HttpAnswer grant(const QString& token, const QString& childId, bool photo) {
        const QJsonObject state = m_http->get(permissionPath(childId), token).json;
        const QJsonObject policy = state.value("policy").toObject();
        return m_http->post(permissionPath(childId) + "/grant",
                            {{"requestId", newId()},
                             {"confirmed", true},
                             {"linkVersion", state.value("linkVersion")},
                             {"policyVersion", policy.value("version")},
                             {"policyDigest", policy.value("digest")},
                             {"allowPublicPhoto", photo}},
                            token);
    }
    HttpAnswer revoke(const QString& token, const QString& childId) {
        return m_http->post(permissionPath(childId) + "/revoke", {{"requestId", newId()}}, token);
    }

    // Tournaments that only the guardian's permission keeps the player out of.
    QStringList waitingForPermission(const QString& token) {
        QStringList ids;
        // Restricted to open registration, so a tournament in the list can be entered as soon as
        // the permission is there.
        const HttpAnswer page = m_http->get(kCatalogue + "?status=REGISTRATION_OPEN", token);
        for (const QJsonValue& entry : page.json.value("tournaments").toArray()) {
            const QJsonObject tournament = entry.toObject();
            // Compares the whole array. A tournament with a second reason beside the permission is
            // left out, because a grant alone would not open it.
            if (tournament.value("eligibility").toObject().value("reasonCodes").toArray() ==
                QJsonArray{"GUARDIAN_PERMISSION_REQUIRED"})
                ids.append(tournament.value("tournamentId").toString());
        }
        return ids;
    }
    // Uses a client of its own, so the x-request-id header does not stick to m_http and go out
    // with its later requests.
    HttpAnswer enroll(const QString& token, const QString& id) {
        DevHttp http(m_service->baseUrl());
        // The counter is raised before it is added: the first enrolment sends 1700000000000001,
        // the next 1700000000000002.
        http.defaultHeaders.append(
            {"x-request-id", QByteArray::number(++m_enrolments + 1'700'000'000'000'000)});
        return http.postRaw(kCatalogue + "/" + id + "/enroll", "{}", "application/json", token);
    }

private Q_SLOTS:
    // The order matters: the client needs the address of a listening service, and the sign-in
    // needs the client.
    void init() {
        m_service = std::make_unique<DevService>();
        // A port of 0 means that the service is not listening.
        QVERIFY(m_service->listen() != 0);
        m_http = std::make_unique<DevHttp>(m_service->baseUrl());
        m_guardian = devAccessToken(*m_http, demo::kGuardianEmail);
        QVERIFY(!m_guardian.isEmpty());
    }

    // Pins the order of the list as well as its size: Маша comes before Тимофей.
    void demoGuardianSeesBothChildren() {
        const HttpAnswer list = m_http->get(kChildren, m_guardian);
        QCOMPARE(list.status, 200);
        QCOMPARE(list.json.value("context").toObject().value("canCreate"), QJsonValue(true));
        const QJsonArray children = list.json.value("children").toArray();
        QCOMPARE(children.size(), 2);
        QCOMPARE(children.at(0).toObject().value("displayName"), QJsonValue("Маша Смирнова"));
        QCOMPARE(children.at(1).toObject().value("displayName"), QJsonValue("Тимофей Смирнов"));
        // An ordinary adult player has no children but may add one.
        const QString player = devAccessToken(*m_http);
        QCOMPARE(m_http->get(kChildren, player).json.value("children").toArray().size(), 0);
    }

    // Follows one child from creation through a wrong and a right code to its own sign-in. Each
    // step uses what the one before it returned: the child's id, then the challenge's id, then the
    // code.
    void creationWithTheMailedCode() {
        const QJsonObject body = creation();
        const HttpAnswer created = m_http->post(kChildren, body, m_guardian);
        QCOMPARE(created.status, 201);
        const QString childId = created.text("childId");
        QVERIFY(!childId.isEmpty());
        // The same creation again (its answer lost) names the same child.
        QCOMPARE(m_http->post(kChildren, body, m_guardian).text("childId"), childId);

        const QString child = kChildren + "/" + childId;
        // Creation alone does not confirm the address; the flag turns true after the code is
        // accepted.
        QCOMPARE(m_http->get(child, m_guardian).json.value("contactVerified"), QJsonValue(false));
        const HttpAnswer started = m_http->post(child + "/contact", {}, m_guardian);
        QCOMPARE(started.json.value("verified"), QJsonValue(false));
        const QString challengeId = started.text("challengeId");
        // Reads the code from the service itself, which takes the place of opening the mailbox.
        const std::optional<QString> code = m_service->lastMailedCode(kNewChild);
        QVERIFY(code.has_value());
        // Picks a code that is sure to differ: "000000", or "111111" when the mailed code happens
        // to be "000000".
        const QString wrong = *code == "000000" ? "111111" : "000000";
        const HttpAnswer refused = m_http->post(child + "/contact/confirm",
                                                {{"challengeId", challengeId}, {"code", wrong}}, m_guardian);
        QCOMPARE(refused.status, 400);
        QCOMPARE(refused.code(), QStringLiteral("INVALID_VERIFICATION_CODE"));
        // The same challenge is used again, so one wrong attempt must not have ended it.
        const HttpAnswer confirmed = m_http->post(
            child + "/contact/confirm", {{"challengeId", challengeId}, {"code", *code}}, m_guardian);
        QCOMPARE(confirmed.status, 200);
        QCOMPARE(confirmed.json.value("contactVerified"), QJsonValue(true));
        // Asking for a code once more after the confirmation reports the address as verified.
        QCOMPARE(m_http->post(child + "/contact", {}, m_guardian).json.value("verified"), QJsonValue(true));
        // The child signs in on its own with its own password.
        DevHttp own(m_service->baseUrl());
        // Sent through a separate client without the guardian's token, so the access token can
        // come only from the child's address and password.
        const HttpAnswer login =
            own.post("/v1/auth/login", {{"operation", "login"},
                                        {"identifier", kNewChild},
                                        {"password", kChildPassword},
                                        {"audience", "player"},
                                        {"device", QJsonObject{{"installId", QString(48, 'd')},
                                                               {"platform", "windows"},
                                                               {"appVersion", "1.1.7"}}}});
        QVERIFY(!login.text("accessToken").isEmpty());
    }

    void expiredCodeIsRefused() {
        const QString childId = m_http->post(kChildren, creation(), m_guardian).text("childId");
        const QString child = kChildren + "/" + childId;
        const QString challengeId = m_http->post(child + "/contact", {}, m_guardian).text("challengeId");
        // 16 × 60 = 960 seconds pass on the service's clock without any real waiting.
        m_service->clock().advance(16 * 60);
        // Signs in again at the new time, so that the age of the guardian's token plays no part in
        // the refusal.
        m_guardian = devAccessToken(*m_http, demo::kGuardianEmail);
        // The code and the challenge are the right ones, which leaves time as the reason. The
        // answer has the same error code as a wrong code.
        const HttpAnswer late = m_http->post(
            child + "/contact/confirm",
            {{"challengeId", challengeId}, {"code", *m_service->lastMailedCode(kNewChild)}}, m_guardian);
        QCOMPARE(late.code(), QStringLiteral("INVALID_VERIFICATION_CODE"));
    }

    // Each row changes one field of the valid body from creation(), so the refusal can be traced
    // to that field.
    void refusals_data() {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        // QtTest calls a data function before init(), so the service of this test does not exist
        // yet and its clock cannot be asked. The real date is used instead.
        const QDate today = QDate::currentDate();
        // Born exactly 18 years ago today, so the age is 18 on the day itself, one above the upper
        // limit.
        QTest::newRow("an adult") << QJsonObject{{"dateOfBirth", today.addYears(-18).toString(Qt::ISODate)}}
                                  << 422 << "CHILD_AGE_6_TO_17_REQUIRED";
        // Five is the highest whole age below the lower limit of six.
        QTest::newRow("five years old")
            << QJsonObject{{"dateOfBirth", today.addYears(-5).toString(Qt::ISODate)}} << 422
            << "CHILD_AGE_6_TO_17_REQUIRED";
        // Small letters and digits without a capital are not enough.
        QTest::newRow("weak password")
            << QJsonObject{{"password", "lowercase123"}} << 422 << "PASSWORD_POLICY";
        // Well formed but already in use, hence 409 and not the 400 of the malformed address in
        // the next row.
        QTest::newRow("address taken") << QJsonObject{{"identifier", QString::fromLatin1(demo::kPlayerEmail)}}
                                       << 409 << "IDENTIFIER_ALREADY_REGISTERED";
        QTest::newRow("not an address") << QJsonObject{{"identifier", "лиза"}} << 400 << "INVALID_REQUEST";
    }
    void refusals() {
        QFETCH(QJsonObject, changes);
        QFETCH(int, status);
        QFETCH(QString, code);
        const HttpAnswer answer = m_http->post(kChildren, creation(changes), m_guardian);
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.code(), code);
        // The two demo children are still the whole list: a refused creation leaves no half-made
        // child behind.
        QCOMPARE(m_http->get(kChildren, m_guardian).json.value("children").toArray().size(), 2);
    }

    // The list is still answered for a minor, with the reason why creating is closed. The creation
    // itself is then tried as well, because the service must refuse it by itself and not rely on a
    // client that respects canCreate.
    void aMinorCannotActAsGuardian() {
        const QString daughter = devAccessToken(*m_http, demo::kDaughterEmail);
        const QJsonObject context = m_http->get(kChildren, daughter).json.value("context").toObject();
        QCOMPARE(context.value("canCreate"), QJsonValue(false));
        QCOMPARE(context.value("reason"), QJsonValue("PARENT_MUST_BE_ADULT"));
        QCOMPARE(m_http->post(kChildren, creation(), daughter).code(),
                 QStringLiteral("PARENT_MUST_BE_ADULT"));
    }

    // Covers reading the child, its permission and its history, then granting and unlinking. An
    // adult without a link to the child gets the same refusal from the three addresses read here.
    void anotherGuardiansChildIsOutOfReach() {
        const QString player = devAccessToken(*m_http);
        const QString son = idOf(demo::kSonEmail);
        for (const QString& path : {kChildren + "/" + son, permissionPath(son),
                                    QStringLiteral("/v1/family/children/") + son + "/history"}) {
            const HttpAnswer answer = m_http->get(path, player);
            QCOMPARE(answer.status, 403);
            QCOMPARE(answer.code(), QStringLiteral("PARENT_SCOPE_DENIED"));
        }
        // The reading inside grant() is refused too, so the grant goes out without its version
        // fields. The answer must still name the missing link to the child and not the incomplete
        // body.
        QCOMPARE(grant(player, son, false).code(), QStringLiteral("PARENT_SCOPE_DENIED"));
        QCOMPARE(m_http->post("/v1/family/children/" + son + "/unlink", {}, player).status, 403);
    }

    // An edit names the revision it was based on, and the service refuses it when the profile has
    // moved on since. Two people editing the same child therefore cannot overwrite each other
    // unnoticed.
    void editNeedsTheRevisionItStartedFrom() {
        const QString child = kChildren + "/" + idOf(demo::kSonEmail);
        const int revision = m_http->get(child, m_guardian).json.value("revision").toInt();
        // Takes a new requestId on each call, so the second edit counts as a new command and not
        // as a repeat of the saved one.
        const auto edit = [&](int expected) {
            return m_http->patch(child,
                                 {{"requestId", newId()},
                                  {"expectedRevision", expected},
                                  {"displayName", "Тима Смирнов"},
                                  {"firstName", "Тима"},
                                  {"lastName", "Смирнов"},
                                  {"city", "Самара"}},
                                 m_guardian);
        };
        const HttpAnswer saved = edit(revision);
        QCOMPARE(saved.status, 200);
        QCOMPARE(saved.json.value("city"), QJsonValue("Самара"));
        QCOMPARE(saved.json.value("displayName"), QJsonValue("Тима Смирнов"));
        // Sends the revision read at the start, which the first save has already replaced.
        QCOMPARE(edit(revision).code(), QStringLiteral("CHILD_PROFILE_CHANGED"));
    }

    // Tries the gate in three states: before a grant, with it, and after it is revoked.
    void permissionGatesEnrolment() {
        const QString sonId = idOf(demo::kSonEmail);
        const QString son = devAccessToken(*m_http, demo::kSonEmail);
        // Collected before the grant, while the permission is still given as the reason. Two are
        // needed: the first is entered after the grant, and the second, not yet entered, shows the
        // effect of the revocation.
        const QStringList waiting = waitingForPermission(son);
        QVERIFY2(waiting.size() >= 2, "the demo has open tournaments for children");
        const HttpAnswer refused = enroll(son, waiting.at(0));
        QCOMPARE(refused.status, 403);
        QCOMPARE(refused.code(), QStringLiteral("GUARDIAN_PERMISSION_REQUIRED"));

        const HttpAnswer granted = grant(m_guardian, sonId, true);
        QCOMPARE(granted.status, 200);
        // The outer parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(granted.json.value("ownPermission").toObject(),
                 (QJsonObject{{"participationAllowed", true}, {"publicPhotoAllowed", true}}));
        QCOMPARE(enroll(son, waiting.at(0)).status, 200);

        // Eligibility turns false because no other guardian's permission stands for this child;
        // guardiansDecideIndependently() shows the case where one does.
        QCOMPARE(revoke(m_guardian, sonId).json.value("eligibility").toObject().value("participationAllowed"),
                 QJsonValue(false));
        QCOMPARE(enroll(son, waiting.at(1)).code(), QStringLiteral("GUARDIAN_PERMISSION_REQUIRED"));
    }

    // Builds the body by hand, since grant() would fetch the current policy and could not send an
    // old one.
    void grantWithAnOutdatedTextIsRefused() {
        const QString sonId = idOf(demo::kSonEmail);
        const HttpAnswer answer = m_http->post(permissionPath(sonId) + "/grant",
                                               {{"requestId", newId()},
                                                {"confirmed", true},
                                                {"linkVersion", 1},
                                                {"policyVersion", "old"},
                                                {"policyDigest", "0"},
                                                {"allowPublicPhoto", false}},
                                               m_guardian);
        QCOMPARE(answer.status, 409);
        QCOMPARE(answer.code(), QStringLiteral("POLICY_CHANGED"));
    }

    // The child may take part while at least one guardian allows it. At the start the father has
    // not, yet the child is eligible through the other guardian. He then allows it and she
    // revokes, and the child stays eligible; when he revokes too, nothing is left.
    void guardiansDecideIndependently() {
        const QString daughterId = idOf(demo::kDaughterEmail);
        const QString father = devAccessToken(*m_http, demo::kSecondGuardianEmail);
        const QJsonObject fathers = m_http->get(permissionPath(daughterId), father).json;
        QCOMPARE(fathers.value("ownPermission").toObject().value("participationAllowed"), QJsonValue(false));
        QCOMPARE(fathers.value("eligibility").toObject().value("participationAllowed"), QJsonValue(true));

        // The father grants before the mother revokes, so the child is not without a permission in
        // between.
        QCOMPARE(grant(father, daughterId, false).status, 200);
        QCOMPARE(revoke(m_guardian, daughterId).status, 200);
        // The mother's revocation leaves the father's permission in force.
        const QJsonObject after = m_http->get(permissionPath(daughterId), father).json;
        QCOMPARE(after.value("ownPermission").toObject().value("participationAllowed"), QJsonValue(true));
        QCOMPARE(after.value("eligibility").toObject().value("participationAllowed"), QJsonValue(true));
        // The profile holds the combined outcome of the guardians' decisions, not that of one of
        // them.
        QVERIFY(m_service->profiles().of(daughterId).guardianParticipationAllowed);
        QCOMPARE(revoke(father, daughterId).status, 200);
        QVERIFY(!m_service->profiles().of(daughterId).guardianParticipationAllowed);
    }

    void historyListsTheChildsResults() {
        const QString daughterId = idOf(demo::kDaughterEmail);
        const QString path = QStringLiteral("/v1/family/children/") + daughterId + "/history";
        // Asks the service anew on each call, so before and after are separate readings. The body
        // is parsed here because the history is a bare array, not an object.
        const auto rows = [&] { return QJsonDocument::fromJson(m_http->get(path, m_guardian).body).array(); };
        // The demo data may already hold results, so the test counts from this number and not from
        // zero.
        const qsizetype before = rows().size();
        ResultRevision result;
        result.id = m_service->ratings().newRevisionId();
        result.accountId = daughterId;
        result.tournamentId = "t-history";
        result.tournamentTitle = "Кубок знатоков";
        result.finishedAt = m_service->clock().now();
        result.place = 3;
        // Files the result directly with the ratings, without playing a tournament.
        m_service->ratings().record(result);
        const QJsonArray after = rows();
        QCOMPARE(after.size(), before + 1);
        // The result just finished is expected at the top of the list.
        QCOMPARE(after.at(0).toObject().value("tournamentTitle"), QJsonValue("Кубок знатоков"));
        QCOMPARE(after.at(0).toObject().value("place"), QJsonValue(3));
        // A corrected result replaces the first one instead of adding a row.
        result.id = m_service->ratings().newRevisionId();
        // Account and tournament stay the same while the revision id is new, and that makes this a
        // correction of the first result.
        result.place = 2;
        // Dates the correction 60 seconds after the result it replaces.
        result.finishedAt = result.finishedAt.addSecs(60);
        m_service->ratings().record(result);
        QCOMPARE(rows().size(), before + 1);
        QCOMPARE(rows().at(0).toObject().value("place"), QJsonValue(2));
    }

    // The daughter has two guardians, which lets the test tell ending one link from ending them
    // all.
    void unlinkEndsOnlyTheOwnLink() {
        const QString daughterId = idOf(demo::kDaughterEmail);
        QCOMPARE(m_http->post("/v1/family/children/" + daughterId + "/unlink", {}, m_guardian).status, 200);
        // The former guardian now gets the same answer as a stranger.
        QCOMPARE(m_http->get(kChildren + "/" + daughterId, m_guardian).code(),
                 QStringLiteral("PARENT_SCOPE_DENIED"));
        QVERIFY(!m_service->families().isGuardianOf(idOf(demo::kGuardianEmail), daughterId));
        QVERIFY(m_service->families().isGuardianOf(idOf(demo::kSecondGuardianEmail), daughterId));
        // The mother's permission went with her link.
        QVERIFY(!m_service->profiles().of(daughterId).guardianParticipationAllowed);
    }
};

QTEST_GUILESS_MAIN(TestDevserviceFamily)
#include "test_devservice_family.moc"
