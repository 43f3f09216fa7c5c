// The player's own endpoints of the devservice, driven over HTTP: profile edits and their checks, the birth
// date that is set once, a completed profile that opens tournament enrolment, the settings, the own photo
// upload with its request id and the public address it is served at, and the news with their pictures.
#include "dev_http.h"
#include "dev_service.h"
#include "dev_sign_in.h"
#include "league_catalogue.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QRegularExpression>
#include <QtTest>

using namespace devservice;

namespace {

const QString kProfile = QStringLiteral("/v1/player/profile");
const QString kSettings = QStringLiteral("/v1/player/settings");
const QString kAvatar = QStringLiteral("/v1/player/profile/avatar");
const QString kNews = QStringLiteral("/v1/player/news");
const QString kCatalogue = QStringLiteral("/v1/player/tournaments");
// The prefix is seven characters long, which is why the tests take the photo's id from a key with
// mid(7). The pattern counts 36 hex digits or hyphens without checking where the hyphens stand.
const QRegularExpression kUploadKey(QStringLiteral("^upload:[0-9a-fA-F-]{36}$"));

// Encodes a one-colour picture in memory. The colour lets a test make two pictures of the same
// size with different bytes.
QByteArray png(int width, int height, QColor colour = Qt::darkCyan) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The default request id is made anew at each call, so two calls without one are two uploads. To
// repeat an upload, a test passes the same id and the same bytes.
QJsonObject uploadBody(const QByteArray& bytes,
                       const QString& requestId = QUuid::createUuid().toString(QUuid::WithoutBraces),
                       const QString& mimeType = QStringLiteral("image/png")) {
    return {
        {"requestId", requestId}, {"mimeType", mimeType}, {"base64", QString::fromLatin1(bytes.toBase64())}};
}

QString isoDate(const QDate& date) {
    return date.toString(Qt::ISODate);
}

} // namespace

// Drives the player's endpoints over HTTP and reaches into the service where a test needs a state
// the player could not bring about, such as a birth date taken away again. Edits go through
// patch(), photos through upload(), and profile() reads back what was kept. These helpers depend
// on the token and account id that init() sets.
class TestDevserviceProfile : public QObject {
    Q_OBJECT

    std::unique_ptr<DevService> m_service;
    std::unique_ptr<DevHttp> m_http;
    // Used by patch() alone; the other requests go through DevHttp.
    QNetworkAccessManager m_network;
    QString m_token;
    QString m_accountId;

    // A reference into the running service: writing through it skips the checks of the endpoints,
    // and a later request sees the change.
    PlayerProfile& storedProfile() { return m_service->profiles().of(m_accountId); }
    // The day by the service's clock, so that ages worked out in a test agree with those the
    // service works out.
    QDate today() const { return m_service->clock().now().date(); }

    // DevHttp knows no PATCH; this sends one the way the client does.
    HttpAnswer patch(const QString& path, const QByteArray& body,
                     const QByteArray& contentType = "application/json",
                     const std::optional<QString>& token = std::nullopt) {
        // Sends the bytes as they are, so a test can also send a body that is no JSON object or a
        // wrong content type.
        QNetworkRequest request(QUrl(m_service->baseUrl() + path));
        request.setRawHeader("x-player-version", "1.1.7");
        request.setRawHeader("content-type", contentType);
        // No token given: the signed-in player's; an empty one: none at all.
        const QString bearer = token.value_or(m_token);
        if (!bearer.isEmpty())
            request.setRawHeader("authorization", "Bearer " + bearer.toLatin1());
        // The reply belongs to the test and goes when the function returns, so the status and body
        // are copied out first.
        std::unique_ptr<QNetworkReply> reply(m_network.sendCustomRequest(request, "PATCH", body));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        // A reply that finished before the spy was attached would never signal again, so that is
        // checked before waiting. After ten seconds the answer is given up as a default one.
        if (!reply->isFinished() && !finished.wait(10000))
            return {};
        HttpAnswer answer;
        // The status and body are read whatever the outcome, since the tests look at the code in a
        // refusal as well. A body that is no JSON object leaves json empty.
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll();
        answer.json = QJsonDocument::fromJson(answer.body).object();
        return answer;
    }
    // For edits that are proper JSON objects: sent as application/json with the signed-in player's
    // token.
    HttpAnswer patch(const QString& path, const QJsonObject& body) {
        return patch(path, QJsonDocument(body).toJson(QJsonDocument::Compact));
    }
    HttpAnswer upload(const QJsonObject& body) { return m_http->post(kAvatar, body, m_token); }
    // The profile as the player reads it, or an empty object when the read is not answered with
    // 200.
    QJsonObject profile() {
        const HttpAnswer answer = m_http->get(kProfile, m_token);
        return answer.status == 200 ? answer.json : QJsonObject();
    }
    // The body the editing screen sends, for this player with these values.
    static QJsonObject fullEdit(const QString& first, const QString& last, const QString& city,
                                const QJsonValue& birth) {
        // The display name is put together from the two names because the service refuses one that
        // differs from them with INVALID_DISPLAY_NAME.
        return {{"displayName", first + ' ' + last},
                {"firstName", first},
                {"lastName", last},
                {"avatarKey", "avatar-wizard-cat"},
                {"displayMode", "FULL_NAME"},
                {"showLeague", false},
                {"showLevel", true},
                {"showBadges", false},
                {"dateOfBirth", birth},
                {"city", city}};
    }
    // Uses a client of its own, so the request id header does not stay on m_http and go out with
    // later requests. The id follows the clock in milliseconds: two enrolments in different
    // milliseconds carry different ids.
    HttpAnswer enroll(const QString& id) {
        DevHttp http(m_service->baseUrl());
        http.defaultHeaders.append(
            {"x-request-id", QByteArray::number(QDateTime::currentMSecsSinceEpoch() * 1000)});
        return http.postRaw(kCatalogue + "/" + id + "/enroll", "{}", "application/json", m_token);
    }
    QJsonObject tournament(const QString& id) { return m_http->get(kCatalogue + "/" + id, m_token).json; }

private Q_SLOTS:
    // Runs before each test and each data row with a fresh service, so an edit kept in one row is
    // unknown to the next. Signing in needs a listening service, and storedProfile() needs the
    // account id found here.
    void init() {
        m_service = std::make_unique<DevService>();
        QVERIFY(m_service->listen() != 0);
        m_http = std::make_unique<DevHttp>(m_service->baseUrl());
        m_token = devAccessToken(*m_http);
        QVERIFY(!m_token.isEmpty());
        m_accountId = m_service->accounts().byEmail(QString::fromLatin1(demo::kPlayerEmail))->id;
    }

    // Each edit is either kept whole, and read back as sent, or refused whole with its code.
    void profileEdits_data() {
        QTest::addColumn<QJsonObject>("edit");
        QTest::addColumn<bool>("withoutBirthDate");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        // QtTest calls a data function before init(), when the service for this test does not
        // exist yet, so the day comes from the system clock and not from today().
        const QDate now = QDateTime::currentDateTimeUtc().date();
        // Forty Cyrillic letters take eighty bytes in UTF-8, so the row that accepts them shows
        // that the limit of forty counts letters and not bytes.
        const QString forty(40, QChar(u'ж'));
        QTest::newRow("what the editing screen sends")
            << fullEdit("Борис", "Петров", "Тверь", "2001-04-12") << false << 200 << "";
        QTest::newRow("names and city are trimmed")
            << QJsonObject{{"firstName", "  Борис "}, {"lastName", "Петров "}, {"city", " Тверь"}} << false
            << 200 << "";
        QTest::newRow("a city of two letters") << QJsonObject{{"city", "Ош"}} << false << 200 << "";
        QTest::newRow("names of forty letters")
            << QJsonObject{{"firstName", forty}, {"lastName", forty}} << false << 200 << "";
        // Null takes the city away, while the empty text further down is refused as INVALID_CITY.
        QTest::newRow("null clears the city") << QJsonObject{{"city", QJsonValue()}} << false << 200 << "";
        // The player already has this date. Sending it unchanged is no attempt to change it, which
        // lets the editing screen send all its fields at once.
        QTest::newRow("the stored birth date again")
            << QJsonObject{{"dateOfBirth", "2001-04-12"}} << false << 200 << "";
        QTest::newRow("first birth date, 1 January 1900")
            << QJsonObject{{"dateOfBirth", "1900-01-01"}} << true << 200 << "";
        // The youngest age accepted. The row "six tomorrow" is born one day later and is refused,
        // so the two rows hold the limit from both sides.
        QTest::newRow("first birth date, six today")
            << QJsonObject{{"dateOfBirth", isoDate(now.addYears(-6))}} << true << 200 << "";

        // Three characters as sent but one letter once trimmed, so the length is judged after
        // trimming. The city beside it is good and must still not be kept.
        QTest::newRow("one-letter first name beside a good city")
            << QJsonObject{{"firstName", " Я "}, {"city", "Тверь"}} << false << 422 << "INVALID_FIRST_NAME";
        QTest::newRow("last name of 41 letters")
            << QJsonObject{{"lastName", forty + u'ж'}} << false << 422 << "INVALID_LAST_NAME";
        QTest::newRow("empty city") << QJsonObject{{"city", ""}} << false << 422 << "INVALID_CITY";
        QTest::newRow("city of 121 letters")
            << QJsonObject{{"city", QString(121, QChar(u'г'))}} << false << 422 << "INVALID_CITY";
        QTest::newRow("display name that is not first and last")
            << QJsonObject{{"displayName", "Боря"}, {"firstName", "Борис"}} << false << 422
            << "INVALID_DISPLAY_NAME";
        QTest::newRow("unknown avatar")
            << QJsonObject{{"avatarKey", "avatar-dragon"}} << false << 422 << "UNKNOWN_AVATAR";
        QTest::newRow("someone else's photo")
            << QJsonObject{{"avatarKey", "upload:0f8fad5b-d9cb-469f-a165-70867728950e"}} << false << 422
            << "UNKNOWN_AVATAR";
        // The text has the form of a date but names no real day, so it gets 422. The Russian order
        // in a later row is not the expected form at all and gets 400.
        QTest::newRow("nonexistent day")
            << QJsonObject{{"dateOfBirth", "2001-02-30"}} << true << 422 << "INVALID_DATE_OF_BIRTH";
        QTest::newRow("born tomorrow") << QJsonObject{{"dateOfBirth", isoDate(now.addDays(1))}} << true << 422
                                       << "INVALID_DATE_OF_BIRTH";
        QTest::newRow("born in 1899")
            << QJsonObject{{"dateOfBirth", "1899-12-31"}} << true << 422 << "INVALID_DATE_OF_BIRTH";
        QTest::newRow("six tomorrow") << QJsonObject{{"dateOfBirth", isoDate(now.addYears(-6).addDays(1))}}
                                      << true << 422 << "INVALID_DATE_OF_BIRTH";
        // One day away from the stored date. This row and the next keep the stored date, as their
        // false in the second column says, so the lock refuses them and not the check of the date.
        QTest::newRow("another birth date once one is stored")
            << QJsonObject{{"dateOfBirth", "2001-04-13"}} << false << 409 << "DATE_OF_BIRTH_LOCKED";
        QTest::newRow("clearing a stored birth date")
            << QJsonObject{{"dateOfBirth", QJsonValue()}} << false << 409 << "DATE_OF_BIRTH_LOCKED";

        // From here on the body itself is wrong, in its keys, types or fixed values, and the
        // answer is 400 and not 422.
        QTest::newRow("unknown field")
            << QJsonObject{{"nickname", "Боб"}} << false << 400 << "INVALID_REQUEST";
        QTest::newRow("birth date in Russian order")
            << QJsonObject{{"dateOfBirth", "12.04.2001"}} << true << 400 << "INVALID_REQUEST";
        QTest::newRow("switch as text")
            << QJsonObject{{"showLeague", "false"}} << false << 400 << "INVALID_REQUEST";
        QTest::newRow("city as number") << QJsonObject{{"city", 42}} << false << 400 << "INVALID_REQUEST";
        QTest::newRow("another display mode")
            << QJsonObject{{"displayMode", "NICKNAME"}} << false << 400 << "INVALID_REQUEST";
    }
    void profileEdits() {
        QFETCH(QJsonObject, edit);
        QFETCH(bool, withoutBirthDate);
        QFETCH(int, status);
        QFETCH(QString, code);
        // Taken away before the first read, so that the profile before and after a refused edit
        // can be compared whole.
        if (withoutBirthDate)
            storedProfile().dateOfBirth = {};
        const QJsonObject before = profile();

        const HttpAnswer answer = patch(kProfile, edit);
        QCOMPARE(answer.status, status);
        const QJsonObject after = profile();
        if (status != 200) {
            QCOMPARE(answer.code(), code);
            QVERIFY(!answer.text("message").isEmpty());
            // The whole profile is compared, so a good field that was kept beside a bad one would
            // show here.
            QCOMPARE(after, before);
            return;
        }
        const QJsonObject shown = after.value("publicProfile").toObject();
        const QJsonObject own = after.value("privateAccount").toObject();
        for (auto it = edit.begin(); it != edit.end(); ++it) {
            // Texts must come back trimmed: "  Борис " is read as "Борис". Null and the switches
            // are compared as sent.
            const QJsonValue sent = it->isString() ? QJsonValue(it->toString().trimmed()) : *it;
            // The mode is sent by the editing screen but not looked for in the profile here.
            if (it.key() == "displayMode")
                continue;
            // The city and the birth date are read from the private account, the other fields from
            // the public profile.
            const bool isPrivate = it.key() == "city" || it.key() == "dateOfBirth";
            QCOMPARE((isPrivate ? own : shown).value(it.key()), sent);
        }
        // The profile read answers what the update answered.
        QCOMPARE(answer.json, after);
    }

    void bodyAndCallerAreChecked() {
        // An edit that would be accepted, so the refusals that use it come from the content type
        // or the missing token.
        const QByteArray body = QJsonDocument(QJsonObject{{"city", "Тверь"}}).toJson();
        QCOMPARE(patch(kProfile, body, "text/plain").status, 415);
        // Valid JSON, but an array: the body must be an object.
        QCOMPARE(patch(kProfile, "[1, 2]").code(), QStringLiteral("INVALID_JSON"));
        // An empty string is still a given token, so patch() sends no authorization header.
        // Leaving the argument out would send the player's own.
        QCOMPARE(patch(kProfile, body, "application/json", QString()).status, 401);
        QCOMPARE(patch(kProfile, body, "application/json; charset=utf-8").status, 200);
        QCOMPARE(m_http->post(kProfile, {{"city", "Тверь"}}, m_token).status, 405);
    }

    // The first birth date is kept and decides the age league; from then on the date is the administrator's.
    void birthDateIsSetOnce() {
        storedProfile().dateOfBirth = {};
        storedProfile().leagueCode.clear();
        // Compared as a JSON value and not through toBool(), which would also turn a missing key
        // into false.
        QCOMPARE(profile().value("privateAccount").toObject().value("dateOfBirthLocked"), QJsonValue(false));
        // Thirteen today by the service's clock. The expected league is worked out from the same
        // two dates, so the test names no league code itself.
        const QDate birth = today().addYears(-13);
        QCOMPARE(patch(kProfile, {{"dateOfBirth", isoDate(birth)}}).status, 200);
        QCOMPARE(storedProfile().leagueCode, ageLeagueOf(birth, today())->code);
        QCOMPARE(profile().value("privateAccount").toObject().value("dateOfBirthLocked"), QJsonValue(true));
        QCOMPARE(patch(kProfile, {{"dateOfBirth", isoDate(birth.addDays(1))}}).code(),
                 QStringLiteral("DATE_OF_BIRTH_LOCKED"));

        // An administrator who fixed the age league fixed the date with it, even before one was given.
        storedProfile().dateOfBirth = {};
        // The date was cleared just before, so the lock seen next comes from the fixed league and
        // not from a stored date.
        QVERIFY(m_service->setAgeLeagueLocked(m_accountId, true));
        QCOMPARE(profile().value("privateAccount").toObject().value("dateOfBirthLocked"), QJsonValue(true));
        const HttpAnswer refused = patch(kProfile, {{"dateOfBirth", isoDate(birth)}});
        QCOMPARE(refused.status, 409);
        QCOMPARE(refused.code(), QStringLiteral("DATE_OF_BIRTH_ADMIN_LOCKED"));
        // Null where no date is stored changes nothing, so even the administrator's lock lets it
        // pass and the city beside it is saved.
        QCOMPARE(patch(kProfile, {{"dateOfBirth", QJsonValue()}, {"city", "Тверь"}}).status, 200);
    }

    void editsLastAndRenameThePlayer() {
        QCOMPARE(patch(kProfile, fullEdit("Борис", "Петров", "Тверь", "2001-04-12")).status, 200);
        // A new sign-in sees the edit: it is the service's, not the session's.
        const QString again = devAccessToken(*m_http);
        const QJsonObject shown = m_http->get(kProfile, again).json.value("publicProfile").toObject();
        QCOMPARE(shown.value("displayName").toString(), QStringLiteral("Борис Петров"));
        QCOMPARE(shown.value("avatarKey").toString(), QStringLiteral("avatar-wizard-cat"));
        QCOMPARE(shown.value("showLeague"), QJsonValue(false));
        QCOMPARE(shown.value("showBadges"), QJsonValue(false));
        // The new name reaches the account too, not just the profile.
        QCOMPARE(m_service->accounts().byId(m_accountId)->displayName, QStringLiteral("Борис Петров"));
    }

    // The card's figures come from the filed results: every result a tournament, every first place a win.
    void statsFollowTheResults() {
        const QJsonObject stats = m_http->get(kProfile, m_token).json.value("stats").toObject();
        const auto history = m_service->ratings().historyOf(m_accountId);
        // With no results filed, the figures would agree as zeros and the comparison would prove
        // nothing.
        QVERIFY(!history.isEmpty());
        QCOMPARE(stats.value("tournamentsPlayed").toInt(), history.size());
        const auto wins = std::count_if(history.begin(), history.end(),
                                        [](const auto* revision) { return revision->place == 1; });
        // The count is a wider integer than toInt() gives, and QCOMPARE wants both sides of one
        // type.
        QCOMPARE(stats.value("wins").toInt(), static_cast<int>(wins));
        QVERIFY(stats.value("rating").toInt() > 0);
    }

    // A photo the player did not upload through this service (seeded, or from another device) is still
    // theirs to keep; only switching to a stranger's photo is refused.
    void storedPhotoKeyMayBeSentBack() {
        const QString own = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
        // The photo and its key are put straight into the service, so no upload by this player
        // stands behind the key.
        m_service->addAvatarPhoto(own, png(256, 256));
        storedProfile().avatarKey = "upload:" + own;
        QJsonObject edit = fullEdit("Алина", "Соколова", "Казань", "2001-04-12");
        edit.insert("avatarKey", "upload:" + own);
        QCOMPARE(patch(kProfile, edit).status, 200);
        // This id differs from the stored one in its first digit. The refusal must leave the
        // stored key as it was, which the last check reads back.
        edit.insert("avatarKey", "upload:1f8fad5b-d9cb-469f-a165-70867728950e");
        QCOMPARE(patch(kProfile, edit).code(), QStringLiteral("UNKNOWN_AVATAR"));
        QCOMPARE(profile().value("publicProfile").toObject().value("avatarKey").toString(), "upload:" + own);
    }

    // A tournament refused with PROFILE_INCOMPLETE takes the player once the editing screen has saved.
    void completedProfileOpensEnrolment() {
        // Both fields are cleared, and the edit further down supplies both again.
        storedProfile().city.clear();
        storedProfile().dateOfBirth = {};
        QString id;
        for (const QJsonValue& value : m_http->get(kCatalogue + "?status=REGISTRATION_OPEN", m_token)
                                           .json.value("tournaments")
                                           .toArray()) {
            const QJsonObject eligibility = value.toObject().value("eligibility").toObject();
            // The reasons must be this one alone. A tournament that also refuses for something
            // else would still refuse after the profile is completed.
            if (eligibility.value("reasonCodes").toArray() == QJsonArray{"PROFILE_INCOMPLETE"})
                id = value.toObject().value("tournamentId").toString();
        }
        // Without such a tournament the rest of the test would have nothing to enrol in, so it
        // stops here with the reason.
        QVERIFY2(!id.isEmpty(), "no open tournament refuses only for the profile");
        const HttpAnswer refused = enroll(id);
        QCOMPARE(refused.status, 403);
        QCOMPARE(refused.code(), QStringLiteral("PROFILE_INCOMPLETE"));

        QCOMPARE(patch(kProfile, fullEdit("Алина", "Соколова", "Казань", "2001-04-12")).status, 200);
        // The tournament's own answer must have turned to eligible before the enrolment is tried
        // again.
        QCOMPARE(tournament(id).value("eligibility").toObject().value("eligible"), QJsonValue(true));
        QCOMPARE(enroll(id).status, 200);
    }

    void settings_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("reducedMotion");
        QTest::addColumn<bool>("highContrast");
        // The full body of the settings screen. The helper below copies it and changes or adds one
        // key, so the rows do not affect one another.
        const QJsonObject sent{
            {"locale", "ru"}, {"reducedMotion", true}, {"highContrast", true}, {"textScale", "SYSTEM"}};
        const auto with = [&sent](const char* key, const QJsonValue& value) {
            QJsonObject body = sent;
            body.insert(QLatin1String(key), value);
            return body;
        };
        QTest::newRow("what the settings screen sends") << sent << 200 << true << true;
        // A key left out keeps its value: high contrast was off on the fresh service and stays
        // off.
        QTest::newRow("one switch, the other kept")
            << QJsonObject{{"reducedMotion", true}} << 200 << true << false;
        // This row and the next two send reduced motion as true beside the bad value and expect it
        // to stay false, so a refused body is refused whole. The unknown setting follows the same
        // rule.
        QTest::newRow("English") << with("locale", "en") << 400 << false << false;
        QTest::newRow("large text") << with("textScale", "LARGE") << 400 << false << false;
        QTest::newRow("switch as text") << with("highContrast", "true") << 400 << false << false;
        QTest::newRow("unknown setting") << with("theme", "dark") << 400 << false << false;
    }
    void settings() {
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        QFETCH(bool, reducedMotion);
        QFETCH(bool, highContrast);
        const HttpAnswer answer = patch(kSettings, body);
        QCOMPARE(answer.status, status);
        if (status != 200)
            QCOMPARE(answer.code(), QStringLiteral("INVALID_REQUEST"));
        // The settings are read back from the profile, where they are a section of their own.
        const QJsonObject settings = profile().value("settings").toObject();
        QCOMPARE(settings.value("reducedMotion").toBool(), reducedMotion);
        QCOMPARE(settings.value("highContrast").toBool(), highContrast);
    }

    void uploadRefusals_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        // A picture of the accepted kind and size. The bodies made from it go wrong in one respect
        // each.
        const QByteArray square = png(256, 256);
        QJsonObject extra = uploadBody(square);
        extra.insert("fileName", "me.png");
        QJsonObject withoutPicture = uploadBody(square);
        withoutPicture.remove("base64");
        QJsonObject broken = uploadBody(square);
        // The asterisk is no character of the Base64 alphabet. The service must refuse it and not
        // skip over it.
        broken.insert("base64", "iVBORw0KGgo*AAAA");
        // Four bytes make six Base64 characters and two equals signs. Without those the length is
        // six, which is no multiple of four, and the text is refused although a lenient decoder
        // could read it.
        QJsonObject unpadded = uploadBody(square);
        unpadded.insert("base64",
                        QString::fromLatin1(QByteArray("abcd").toBase64(QByteArray::OmitTrailingEquals)));
        // The first half keeps the PNG beginning, so the picture has to be decoded to find that it
        // is incomplete.
        QByteArray cut = square;
        cut.chop(square.size() / 2);
        // 10,485,761 bytes, one more than 10 MiB. The first eight are replaced by the PNG
        // signature and the length stays the same.
        QByteArray tooLarge(10 * 1024 * 1024 + 1, '\0');
        tooLarge.replace(0, 8, QByteArray("\x89PNG\r\n\x1a\n", 8));
        // One byte shorter, so exactly at the limit. It starts like a PNG too but holds only zeros
        // after that, which is why it fails later, as a picture.
        QByteArray largest = tooLarge;
        largest.chop(1);

        // The bytes are a good PNG, so the declared type alone decides here.
        QTest::newRow("JPEG") << uploadBody(square, QUuid::createUuid().toString(QUuid::WithoutBraces),
                                            "image/jpeg")
                              << 415 << "UNSUPPORTED_IMAGE_TYPE";
        QTest::newRow("request id that is no identifier")
            << uploadBody(square, "1734282000000000") << 400 << "INVALID_REQUEST";
        QTest::newRow("unknown key") << extra << 400 << "INVALID_REQUEST";
        QTest::newRow("no picture") << withoutPicture << 400 << "INVALID_REQUEST";
        QTest::newRow("not Base64") << broken << 400 << "INVALID_BASE64";
        QTest::newRow("Base64 without padding") << unpadded << 400 << "INVALID_BASE64";
        // The Base64 is in order and the type is accepted; what it decodes to is no picture.
        QTest::newRow("text called PNG") << uploadBody("just text") << 422 << "INVALID_IMAGE";
        QTest::newRow("half a PNG") << uploadBody(cut) << 422 << "INVALID_IMAGE";
        QTest::newRow("PNG not square") << uploadBody(png(256, 200)) << 422 << "INVALID_PHOTO_SIZE";
        // A square is not enough: 512 by 512 is refused where 256 by 256 is taken.
        QTest::newRow("PNG not normalized") << uploadBody(png(512, 512)) << 422 << "INVALID_PHOTO_SIZE";
        // Exactly 10 MiB passes the size limit and is then read (and refused) as a picture.
        QTest::newRow("10 MiB") << uploadBody(largest) << 422 << "INVALID_IMAGE";
        QTest::newRow("a byte over 10 MiB") << uploadBody(tooLarge) << 413 << "PHOTO_TOO_LARGE";
    }
    void uploadRefusals() {
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        // A refused upload must not touch the profile, the avatar key included, so it is compared
        // whole.
        const QJsonObject before = profile();
        const HttpAnswer answer = upload(body);
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.code(), code);
        QVERIFY(!answer.text("message").isEmpty());
        QCOMPARE(profile(), before);
    }

    void uploadedPhotoIsServedAndRepeatsAreOneUpload() {
        // The colour matters further down, where a blue picture of the same size is sent under the
        // same request id.
        const QByteArray photo = png(256, 256, Qt::darkRed);
        const QString requestId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const HttpAnswer first = upload(uploadBody(photo, requestId));
        QCOMPARE(first.status, 200);
        const QString key = first.text("avatarKey");
        QVERIFY2(kUploadKey.match(key).hasMatch(), qPrintable(key));
        QCOMPARE(profile().value("publicProfile").toObject().value("avatarKey").toString(), key);

        // The public address of the key, fetched as an image loader does: no token.
        const HttpAnswer served = m_http->get("/v1/public/avatars/" + key.mid(7) + ".webp");
        QCOMPARE(served.status, 200);
        QCOMPARE(served.body, photo);
        QCOMPARE(served.header("content-type"), QByteArray("image/png"));

        // The player picks a ready-made avatar; the lost answer of the upload is asked for again.
        QCOMPARE(patch(kProfile, {{"avatarKey", "avatar-gamer"}}).status, 200);
        // The repeat is answered with the first key but does not select the photo again: the
        // avatar picked in between stays.
        const HttpAnswer repeated = upload(uploadBody(photo, requestId));
        QCOMPARE(repeated.status, 200);
        QCOMPARE(repeated.text("avatarKey"), key);
        QCOMPARE(profile().value("publicProfile").toObject().value("avatarKey").toString(),
                 QStringLiteral("avatar-gamer"));

        // The same request id with another picture is neither a repeat nor a new upload, so it is
        // a conflict.
        const HttpAnswer reused = upload(uploadBody(png(256, 256, Qt::darkBlue), requestId));
        QCOMPARE(reused.status, 409);
        QCOMPARE(reused.code(), QStringLiteral("REQUEST_ID_REUSED"));

        // The same picture under a new request id is a new upload with a key of its own: the id
        // decides what counts as a repeat, not the bytes.
        const HttpAnswer second = upload(uploadBody(photo));
        QCOMPARE(second.status, 200);
        QVERIFY(second.text("avatarKey") != key);
        // An own earlier photo may be chosen again; the editing screen sends it while a new one waits.
        QCOMPARE(patch(kProfile, {{"avatarKey", key}}).status, 200);
        QCOMPARE(profile().value("publicProfile").toObject().value("avatarKey").toString(), key);
        // The photo exists, but it is not served under the .png ending.
        QCOMPARE(m_http->get("/v1/public/avatars/" + key.mid(7) + ".png").status, 404);
        QCOMPARE(m_http->get("/v1/public/avatars/0f8fad5b-d9cb-469f-a165-70867728950e.webp").code(),
                 QStringLiteral("AVATAR_NOT_FOUND"));
    }

    // An own photo needs the age: an under-age player also needs a guardian's permission.
    void photoNeedsAgeAndPermission_data() {
        // Despite its name this column holds a mark and not a number of days: 0 puts the birthday
        // on today, -2 on tomorrow, and -1 leaves the date out.
        QTest::addColumn<int>("ageInDays"); // -1: no birth date
        QTest::addColumn<int>("years");
        QTest::addColumn<bool>("permitted");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        // The permission is given here, which shows that it does not stand in for the missing
        // date.
        QTest::newRow("no birth date") << -1 << 0 << true << 409 << "PHOTO_BIRTH_DATE_REQUIRED";
        QTest::newRow("ten, no permission")
            << 0 << 10 << false << 403 << "PHOTO_GUARDIAN_PERMISSION_REQUIRED";
        // The birthday is tomorrow, so the player is still seventeen and needs the permission. The
        // last row moves the birthday to today and needs none.
        QTest::newRow("eighteen tomorrow")
            << -2 << 18 << false << 403 << "PHOTO_GUARDIAN_PERMISSION_REQUIRED";
        QTest::newRow("ten, guardian allowed") << 0 << 10 << true << 200 << "";
        QTest::newRow("eighteen today") << 0 << 18 << false << 200 << "";
    }
    void photoNeedsAgeAndPermission() {
        QFETCH(int, ageInDays);
        QFETCH(int, years);
        QFETCH(bool, permitted);
        QFETCH(int, status);
        QFETCH(QString, code);
        PlayerProfile& stored = storedProfile();
        // With -2 and 18 this is the day eighteen years ago plus one. Adding the years first keeps
        // the limit on the birthday itself.
        stored.dateOfBirth =
            ageInDays == -1 ? QDate() : today().addYears(-years).addDays(ageInDays == -2 ? 1 : 0);
        stored.guardianPhotoAllowed = permitted;
        // A copy, because stored refers to the live profile, whose key an accepted upload changes.
        const QString before = stored.avatarKey;
        const HttpAnswer answer = upload(uploadBody(png(256, 256)));
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.code(), code);
        // An accepted upload also selects the new photo; a refused one leaves the key that was
        // there.
        QCOMPARE(storedProfile().avatarKey, status == 200 ? answer.text("avatarKey") : before);
    }

    // The controls stand in for the administrator and the guardian: an under-age birth date set for the
    // player, then the guardian's permission, take the photo from refused to accepted.
    void controlsDecideWhatThePlayerCannot() {
        const QString email = QString::fromLatin1(demo::kPlayerEmail);
        const QDate child = today().addYears(-12);
        // The player already has a birth date and could not change it through the profile. This
        // control replaces it and answers with the age league that follows from it.
        const HttpAnswer dated =
            m_http->post("/__dev/profile/birth-date", {{"email", email}, {"dateOfBirth", isoDate(child)}});
        QCOMPARE(dated.status, 200);
        QCOMPARE(dated.text("leagueCode"), ageLeagueOf(child, today())->code);
        QCOMPARE(profile().value("privateAccount").toObject().value("dateOfBirth").toString(),
                 isoDate(child));
        // The new date makes the player twelve, so the upload that an adult could make now waits
        // for the permission.
        QCOMPARE(upload(uploadBody(png(256, 256))).code(),
                 QStringLiteral("PHOTO_GUARDIAN_PERMISSION_REQUIRED"));

        // The account is named by its id here and by its email in the other calls; the controls
        // take either.
        QCOMPARE(
            m_http->post("/__dev/profile/photo-permission", {{"accountId", m_accountId}, {"allowed", true}})
                .status,
            200);
        QCOMPARE(upload(uploadBody(png(256, 256))).status, 200);

        // The permission must be a JSON boolean; a text is refused even for an existing account.
        QCOMPARE(
            m_http->post("/__dev/profile/photo-permission", {{"email", email}, {"allowed", "yes"}}).status,
            400);
        QCOMPARE(m_http->post("/__dev/profile/birth-date", {{"email", email}, {"dateOfBirth", "12.04.2001"}})
                     .status,
                 400);
        // Null in place of a date is no obstacle here: the answer is about the unknown account.
        QCOMPARE(m_http
                     ->post("/__dev/profile/birth-date",
                            {{"email", "nobody@velmarisa.example"}, {"dateOfBirth", QJsonValue()}})
                     .code(),
                 QStringLiteral("ACCOUNT_NOT_FOUND"));
    }

    void newsList() {
        const HttpAnswer answer = m_http->get(kNews + "?limit=5", m_token);
        QCOMPARE(answer.status, 200);
        const QJsonArray items = answer.json.value("items").toArray();
        QCOMPARE(items.size(), 5);
        QSet<QString> slugs;
        // Starts a day ahead, so the first item passes the same comparison as the rest. An item
        // dated further ahead would fail it.
        QDateTime previous = QDateTime::currentDateTimeUtc().addDays(1);
        for (const QJsonValue& value : items) {
            const QJsonObject item = value.toObject();
            const QString slug = item.value("slug").toString();
            QVERIFY(QRegularExpression("^[a-z0-9-]+$").match(slug).hasMatch());
            slugs.insert(slug);
            QVERIFY(item.value("title").toString().contains(QRegularExpression("[а-яА-Я]")));
            QVERIFY(!item.value("excerpt").toString().isEmpty());
            const QDateTime published =
                QDateTime::fromString(item.value("publishedAt").toString(), Qt::ISODateWithMs);
            QVERIFY(published.isValid());
            // Strictly earlier: two items with the same time would leave their order open, and
            // they fail here.
            QVERIFY2(published < previous, "newest first");
            previous = published;
            // Pictures load like avatars, without a token.
            const HttpAnswer picture = m_http->get(item.value("imageUrl").toString());
            QCOMPARE(picture.status, 200);
            QCOMPARE(picture.header("content-type"), QByteArray("image/png"));
            QVERIFY(!QImage::fromData(picture.body, "PNG").isNull());
        }
        // A set drops duplicates, so five entries mean that no slug came twice.
        QCOMPARE(slugs.size(), 5);
        QCOMPARE(m_http->get(kNews + "?limit=2", m_token).json.value("items").toArray().size(), 2);
        // Without a limit the list holds five items, the same ones as with limit=5.
        QCOMPARE(m_http->get(kNews, m_token).json.value("items").toArray(), items);
        // The list needs a sign-in although its pictures do not.
        QCOMPARE(m_http->get(kNews + "?limit=5").status, 401);
    }

    void newsRefusals_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("no items") << kNews + "?limit=0" << 400 << "INVALID_LIMIT";
        // The largest limit is 20, the one newsDetailMatchesTheList() asks for; 21 is the first
        // above it.
        QTest::newRow("too many") << kNews + "?limit=21" << 400 << "INVALID_LIMIT";
        // %2B is an encoded plus sign. A bare one in a query may be read as a space, so it is
        // encoded to arrive as a sign.
        QTest::newRow("signed limit") << kNews + "?limit=%2B5" << 400 << "INVALID_LIMIT";
        QTest::newRow("word for a limit") << kNews + "?limit=five" << 400 << "INVALID_LIMIT";
        QTest::newRow("unknown filter") << kNews + "?limit=5&tag=cup" << 400 << "UNKNOWN_QUERY_PARAMETER";
        QTest::newRow("unknown slug") << kNews + "/zimniy-kubok-1999" << 404 << "NEWS_NOT_FOUND";
        // The slug is one segment: an encoded slash does not reach another item.
        QTest::newRow("slug with a slash") << kNews + "/zimniy-kubok-2027%2Fx" << 404 << "NEWS_NOT_FOUND";
        // A bare slash makes a second segment, and no endpoint answers such a path: the code is
        // the general NOT_FOUND and not the one for news.
        QTest::newRow("two segments") << kNews + "/zimniy-kubok-2027/x" << 404 << "NOT_FOUND";
        QTest::newRow("detail with a query")
            << kNews + "/zimniy-kubok-2027?full=1" << 400 << "UNKNOWN_QUERY_PARAMETER";
        // The picture's address lies outside the player's news path but answers with the same code
        // for an unknown item.
        QTest::newRow("picture of no item") << "/v1/public/news/nothing.png" << 404 << "NEWS_NOT_FOUND";
    }
    void newsRefusals() {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, code);
        const HttpAnswer answer = m_http->get(path, m_token);
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.code(), code);
    }

    void newsDetailMatchesTheList() {
        // Asks for the largest page, so as many items as one request can give are compared with
        // their details.
        const QJsonArray items = m_http->get(kNews + "?limit=20", m_token).json.value("items").toArray();
        QVERIFY(items.size() >= 5);
        for (const QJsonValue& value : items) {
            const QJsonObject item = value.toObject();
            const HttpAnswer detail = m_http->get(kNews + "/" + item.value("slug").toString(), m_token);
            QCOMPARE(detail.status, 200);
            // The five fields of a list entry must be the same in the detail. The body comes on
            // top of them and has to be longer than the excerpt.
            for (const char* key : {"slug", "title", "excerpt", "publishedAt", "imageUrl"})
                QCOMPARE(detail.json.value(QLatin1String(key)), item.value(QLatin1String(key)));
            QVERIFY(detail.text("body").size() > item.value("excerpt").toString().size());
        }
    }
};

// Pictures are encoded and decoded in memory with QImage, which needs no window system, so the
// test runs without a GUI application.
QTEST_GUILESS_MAIN(TestDevserviceProfile)
#include "test_devservice_profile.moc"
