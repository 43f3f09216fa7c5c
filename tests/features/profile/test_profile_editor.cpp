// The editing of the player's data: how the form fills from the records, when the birth date is locked,
// what a save sends and in which order, what each refusal tells the player, and the pending photo's life.
#include "features/profile/profile_editor.h"
#include "scripted_token_provider.h"
#include "stub_service.h"
#include "test_session.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QtTest>

using namespace velmarisa;

namespace {

// The stub registers answers by path, so these two paths also tell the tests which step of a save
// reached the server.
const QString kProfile = QStringLiteral("/v1/player/profile");
const QString kAvatar = QStringLiteral("/v1/player/profile/avatar");
// These bytes need not form a real picture, because the tests replace the normaliser. They only
// have to come back unchanged in the upload.
const QByteArray kPng = QByteArrayLiteral("\x89PNG normalised");

QVariantMap object(const char* json) {
    return QJsonDocument::fromJson(json).object().toVariantMap();
}

// A normaliser that hands back a fixed picture, or fails.
ProfileEditor::PhotoNormaliser normaliserGiving(std::optional<QByteArray> result) {
    // The co_return makes this lambda a coroutine, so the throw below is stored in the task and
    // rethrown where the task is awaited, not at the call itself. That is how a decoder failing in
    // the middle of its work is imitated.
    return [result](QByteArray) -> QCoro::Task<QByteArray> {
        if (!result)
            throw std::runtime_error("cannot decode");
        co_return *result;
    };
}

// Closing flushes the bytes and leaves the file on disk under its name. QTemporaryFile deletes it
// when destroyed, so the caller's object has to outlive any reading of the returned path.
QString photoFile(QTemporaryFile& file, const QByteArray& bytes) {
    file.open();
    file.write(bytes);
    file.close();
    return file.fileName();
}

} // namespace

class TestProfileEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<StubService> m_service;
    // init() does not rebuild this provider, unlike the service and the session. What a test sets
    // on it is still set for the tests that run after it.
    ScriptedTokenProvider m_tokens;
    std::unique_ptr<SessionContext> m_session;

    // An editor over a complete form without a stored birth date.
    std::unique_ptr<ProfileEditor>
    editor(const char* publicProfile = R"({"firstName":"Анна","lastName":"Петрова",
                                              "avatarKey":"avatar-young-scholar"})",
           const char* privateAccount = R"({"city":"Казань"})") {
        auto model = std::make_unique<ProfileEditor>();
        model->setSession(m_session.get());
        // Both records are set before fill(), which copies them into the form fields. The defaults
        // hold a first name, last name, avatar and city but no birth date, so a test only has to
        // choose a date to make the form complete.
        model->setProperty("publicProfile", object(publicProfile));
        model->setProperty("privateAccount", object(privateAccount));
        // A minute is far longer than the five seconds that the QTRY_ macros and
        // QSignalSpy::wait() allow by default, so a notice is still standing when a test reads it.
        model->setNoticeMs(60'000);
        model->setPhotoNormaliser(normaliserGiving(kPng));
        model->fill();
        return model;
    }

    // Picks a photo through the given normaliser and waits until it is processed.
    static void pickPhoto(ProfileEditor& model) {
        QTemporaryFile file;
        // The temporary file lives until this function returns, and the wait below keeps it there
        // while the editor reads it. If that wait fails, it leaves only this helper, and the
        // calling test goes on to its own checks.
        model.usePhotoFile(QUrl::fromLocalFile(photoFile(file, "any bytes")));
        QTRY_VERIFY(!model.processingPhoto());
    }

    // One handler serves both methods of the profile path: PATCH gets the given status and body,
    // any other method gets the stored record with 200. The lambda copies its arguments, since it
    // runs long after this call has returned.
    void answerProfile(const QJsonObject& stored, int patchStatus = 200, const QJsonObject& patchBody = {}) {
        m_service->on(kProfile, [=](const StubService::Request& request) {
            if (request.method == "PATCH")
                return StubService::Reply::json(patchStatus, patchBody);
            return StubService::Reply::json(200, stored);
        });
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so every row
    // starts with an empty request log and a stub without answers.
    void init() {
        m_service = std::make_unique<StubService>();
        m_session = testSession(m_service->port(), m_tokens);
    }
    void cleanup() {
        // The session was built on the service's port, so it goes first and the server it talks to
        // outlives it.
        m_session.reset();
        m_service.reset();
    }

    void formFillsFromTheRecords_data() {
        QTest::addColumn<QByteArray>("publicProfile");
        QTest::addColumn<QByteArray>("privateAccount");
        QTest::addColumn<bool>("ageLeagueLocked");
        // The texts are compared in the order first name, last name, city, and the switches below
        // in the order league, level, badges.
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("avatarKey");
        QTest::addColumn<QList<bool>>("switches");
        QTest::addColumn<QString>("birthDate");
        QTest::addColumn<bool>("locked");

        // This row fixes the defaults: a missing switch counts as shown, a missing avatar becomes
        // avatar-neon-bird, and a missing date leaves the field open.
        QTest::newRow("empty records")
            << QByteArray("{}") << QByteArray("{}") << false << QStringList{"", "", ""} << "avatar-neon-bird"
            << QList<bool>{true, true, true} << "Не указана" << false;
        // The string "false" and null both leave their switches on, and only the JSON value false
        // turns one off, giving false, true, true. A null birth date counts as no date, so the
        // field stays open.
        QTest::newRow("display name stands in for the first name; only exact false hides")
            << QByteArray(
                   R"({"displayName":"Анна П","showLeague":false,"showLevel":"false","showBadges":null})")
            << QByteArray(R"({"city":"Казань","dateOfBirth":null})") << false
            << QStringList{"Анна П", "", "Казань"} << "avatar-neon-bird" << QList<bool>{false, true, true}
            << "Не указана" << false;
        QTest::newRow("a stored birth date locks the field without the locked flag")
            << QByteArray(R"({"firstName":"Анна","lastName":"Петрова","avatarKey":"upload:x"})")
            << QByteArray(R"({"dateOfBirth":"2012-03-05"})") << false << QStringList{"Анна", "Петрова", ""}
            << "upload:x" << QList<bool>{true, true, true} << "05.03.2012" << true;
        // The lock follows from the presence of a stored value, not from whether it can be read as
        // a date. Otherwise a malformed record would let the player overwrite what is stored.
        QTest::newRow("an unparsable stored date shows none, and still locks")
            << QByteArray("{}") << QByteArray(R"({"dateOfBirth":"когда-то"})") << false
            << QStringList{"", "", ""} << "avatar-neon-bird" << QList<bool>{true, true, true} << "Не указана"
            << true;
        QTest::newRow("the administrator's lock")
            << QByteArray("{}") << QByteArray(R"({"dateOfBirthLocked":true})") << false
            << QStringList{"", "", ""} << "avatar-neon-bird" << QList<bool>{true, true, true} << "Не указана"
            << true;
        // This lock is a property of the editor and comes from neither record, which is why both
        // are empty here.
        QTest::newRow("the age league's lock")
            << QByteArray("{}") << QByteArray("{}") << true << QStringList{"", "", ""} << "avatar-neon-bird"
            << QList<bool>{true, true, true} << "Не указана" << true;
    }
    void formFillsFromTheRecords() {
        QFETCH(QByteArray, publicProfile);
        QFETCH(QByteArray, privateAccount);
        QFETCH(bool, ageLeagueLocked);
        QFETCH(QStringList, texts);
        QFETCH(QString, avatarKey);
        QFETCH(QList<bool>, switches);
        QFETCH(QString, birthDate);
        QFETCH(bool, locked);

        // The editor is built by hand because editor() fills the form itself and has no parameter
        // for the league's lock, which is set here before fill().
        ProfileEditor model;
        model.setSession(m_session.get());
        model.setProperty("publicProfile", object(publicProfile));
        model.setProperty("privateAccount", object(privateAccount));
        model.setProperty("ageLeagueLocked", ageLeagueLocked);
        model.fill();
        // The extra parentheses keep the commas inside the braces from being taken as separate
        // macro arguments.
        QCOMPARE((QStringList{model.firstName(), model.lastName(), model.city()}), texts);
        QCOMPARE(model.avatarKey(), avatarKey);
        QCOMPARE((QList<bool>{model.property("showLeague").toBool(), model.property("showLevel").toBool(),
                              model.property("showBadges").toBool()}),
                 switches);
        QCOMPARE(model.birthDateLabel(), birthDate);
        QCOMPARE(model.birthDateLocked(), locked);

        // A locked date cannot be replaced from the picker; an open one takes any day within the range.
        model.chooseBirthDate(2001, 2, 3);
        QCOMPARE(model.birthDateLabel(), locked ? birthDate : QStringLiteral("03.02.2001"));
    }

    void pickerTakesOnlyDaysInItsRange_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("label");
        QTest::newRow("a day") << "05.03.2012"
                               << "05.03.2012";
        // The first of January 1900 is itself allowed, and the next row, one day earlier, is not,
        // so the pair pins the lower bound.
        QTest::newRow("the first day") << "01.01.1900"
                                       << "01.01.1900";
        QTest::newRow("before the first day") << "31.12.1899"
                                              << "Не указана";
        QTest::newRow("no such day") << "30.02.2012"
                                     << "Не указана";
        // Day and month need two digits each: 5.3.2012 names a real day but is refused for its
        // form.
        QTest::newRow("not the shape") << "5.3.2012"
                                       << "Не указана";
        // The date is worked out when the rows are built, so the upper bound is tested against the
        // real current day rather than a fixed one that would age.
        QTest::newRow("tomorrow") << QDate::currentDate().addDays(1).toString("dd.MM.yyyy") << "Не указана";
    }
    void pickerTakesOnlyDaysInItsRange() {
        QFETCH(QString, typed);
        QFETCH(QString, label);
        auto model = editor();
        const QVariantMap parts = model->parseTypedDate(typed);
        // A text that cannot be parsed gives an empty map, whose missing values turn into 0. The
        // call then becomes chooseBirthDate(0, 0, 0), which must leave the label without a date.
        model->chooseBirthDate(parts.value("year").toInt(), parts.value("month").toInt(),
                               parts.value("day").toInt());
        QCOMPARE(model->birthDateLabel(), label);
        // With nothing chosen, the picker opens eighteen years back: in 2030 it would start at
        // 2012. Once a date is chosen, it opens at that date's year.
        QCOMPARE(model->pickerInitial().value("year").toInt(),
                 parts.isEmpty() ? QDate::currentDate().year() - 18 : parts.value("year").toInt());
    }

    void incompleteFormIsNotSent_data() {
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("city");
        QTest::addColumn<bool>("withBirthDate");
        QTest::addColumn<bool>("sent");
        QTest::newRow("complete, a city of two letters") << "Анна"
                                                         << "Уфа" << true << true;
        // Length is measured after trimming: this city has five characters as typed and two once
        // trimmed, which is just enough. The next row shows the reverse, three characters that
        // trim down to one.
        QTest::newRow("two-letter city after trimming") << "Анна"
                                                        << "  Ош " << true << true;
        QTest::newRow("a one-letter first name") << " А "
                                                 << "Санкт-Петербург" << true << false;
        QTest::newRow("a one-letter city") << "Анна"
                                           << "Я" << true << false;
        QTest::newRow("no birth date") << "Анна"
                                       << "Казань" << false << false;
    }
    void incompleteFormIsNotSent() {
        QFETCH(QString, firstName);
        QFETCH(QString, city);
        QFETCH(bool, withBirthDate);
        QFETCH(bool, sent);
        answerProfile({});
        // editor() already supplies a valid last name, so each refused row fails for the one field
        // it changes.
        auto model = editor();
        model->setFirstName(firstName);
        model->setCity(city);
        if (withBirthDate)
            model->chooseBirthDate(2012, 3, 5);
        QSignalSpy saved(model.get(), &ProfileEditor::saved);
        model->save();
        if (sent) {
            QVERIFY(saved.wait());
            QCOMPARE(model->notice(), QString());
        } else {
            QCOMPARE(model->notice(), QStringLiteral("Укажите имя, фамилию, город и дату рождения."));
            QVERIFY(!model->saving());
            // A request would reach the stub only through the event loop, so an empty log right
            // after save() would prove nothing. These 50 ms give a wrongly sent one time to
            // arrive.
            QTest::qWait(50);
            QVERIFY(m_service->requests().isEmpty());
        }
    }

    void saveSendsTheTrimmedProfileAndLocksTheDate() {
        answerProfile({});
        auto model = editor();
        model->setFirstName("  Анна ");
        model->setLastName(" Петрова");
        model->setCity(" Казань  ");
        // One switch is turned off so that the body below shows the form's own value being sent,
        // not the default true.
        model->setProperty("showLevel", false);
        model->chooseBirthDate(2012, 3, 5);
        QSignalSpy saved(model.get(), &ProfileEditor::saved);
        model->save();
        // The flag is up as soon as save() returns, before any answer, so the screen can block a
        // second save straight away.
        QVERIFY(model->saving());
        QVERIFY(saved.wait());
        QVERIFY(!model->saving());
        // The date locks after a successful save although the records given to the editor never
        // held one, so the lock does not wait for a reload.
        QVERIFY(model->birthDateLocked());

        const auto requests = m_service->requests();
        // Without a pending photo a save is a single PATCH: the stored profile is not read first
        // and nothing goes to the avatar path.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, "PATCH");
        // Whole objects are compared, so an extra or missing key fails as well as a wrong value,
        // while key order does not matter. The display name is the two trimmed names joined by one
        // space.
        QCOMPARE(requests[0].json(), QJsonObject(QJsonDocument::fromJson(R"({
            "displayName":"Анна Петрова","firstName":"Анна","lastName":"Петрова",
            "avatarKey":"avatar-young-scholar","displayMode":"FULL_NAME",
            "showLeague":true,"showLevel":false,"showBadges":true,
            "dateOfBirth":"2012-03-05","city":"Казань"})")
                                                     .object()));
    }

    void pendingPhotoKeepsTheStoredAvatarUntilUploaded() {
        // The stored avatar differs from both the one in the form and the one chosen below, so the
        // key in the PATCH shows where it was taken from.
        answerProfile(QJsonObject{{"publicProfile", QJsonObject{{"avatarKey", "upload:stored"}}}});
        m_service->on(kAvatar, StubService::Reply::json(
                                   200, {{"avatarKey", "upload:0f8c8f0e-1d2b-4c3a-9e7f-123456789abc"}}));
        auto model = editor();
        model->chooseBirthDate(2012, 3, 5);
        model->chooseAvatar("avatar-wizard-cat");
        pickPhoto(*model);
        QVERIFY(model->hasPendingPhoto());
        // Picking a photo leaves the chosen avatar key alone, but the picker's key turns empty, so
        // no ready-made avatar appears selected beside the photo.
        QCOMPARE(model->avatarKey(), "avatar-wizard-cat");
        QCOMPARE(model->pickerKey(), QString());
        QVERIFY(model->pendingPhotoSource().startsWith("data:image/png;base64,"));

        QSignalSpy saved(model.get(), &ProfileEditor::saved);
        model->save();
        QVERIFY(saved.wait());
        const auto requests = m_service->requests();
        QCOMPARE(requests.size(), 3);
        // The order matters: GET reads the avatar now stored, PATCH sends that key back, and the
        // photo goes last. Had the PATCH carried avatar-wizard-cat, a failed upload would leave
        // the player with an avatar that the photo was meant to replace.
        QCOMPARE(requests[0].method, "GET");
        QCOMPARE(requests[1].json().value("avatarKey").toString(), "upload:stored");
        QCOMPARE(requests[2].path, kAvatar);
        // The id is read after the save has finished, so it must outlast the upload that used it.
        QCOMPARE(requests[2].json().value("requestId").toString(), *model->photoRequestId());
        QCOMPARE(QByteArray::fromBase64(requests[2].json().value("base64").toString().toLatin1()), kPng);
    }

    void choosingAnAvatarDropsThePendingPhoto() {
        answerProfile({});
        auto model = editor();
        pickPhoto(*model);
        QVERIFY(model->photoRequestId());
        model->chooseAvatar("avatar-wizard-cat");
        QVERIFY(!model->hasPendingPhoto());
        // The id goes together with the picture, so a photo picked later cannot be sent under the
        // id of the dropped one.
        QVERIFY(!model->photoRequestId());
        QCOMPARE(model->pickerKey(), "avatar-wizard-cat");
        QCOMPARE(model->pendingPhotoSource(), QString());
    }

    void photoThatCannotBeUsedKeepsThePreviousChoice_data() {
        QTest::addColumn<bool>("readable");
        QTest::newRow("undecodable") << true;
        QTest::newRow("unreadable file") << false;
    }
    void photoThatCannotBeUsedKeepsThePreviousChoice() {
        QFETCH(bool, readable);
        auto model = editor();
        pickPhoto(*model);
        // The first pick succeeds and its id is remembered. An equal id after the failed pick
        // shows that the earlier photo was kept, not replaced by another.
        const std::optional<QString> firstId = model->photoRequestId();
        if (readable) {
            // The normaliser is swapped only after the good pick, so the second file is read but
            // its decoding throws. The other row fails earlier, at reading, and both must end in
            // the same notice.
            model->setPhotoNormaliser(normaliserGiving(std::nullopt));
            pickPhoto(*model);
        } else {
            model->usePhotoFile(QUrl::fromLocalFile("/nonexistent/photo.png"));
            QTRY_VERIFY(!model->processingPhoto());
        }
        QCOMPARE(model->notice(),
                 QStringLiteral("Не удалось открыть фото. Выберите другой снимок или попробуйте позже."));
        QVERIFY(model->hasPendingPhoto());
        QCOMPARE(model->photoRequestId(), firstId);
    }

    void oversizedFileIsNotReadWhole() {
        QTemporaryFile file;
        // The file is 4096 bytes over the 10 MiB limit, 10489856 bytes in all, so a full read
        // would be clearly longer than the expected one.
        photoFile(file, QByteArray(10 * 1024 * 1024 + 4096, 'x'));
        const std::optional<QByteArray> read = ProfileEditor::readPhotoFile(file.fileName());
        QVERIFY(read);
        // Reading stops at 10485761 bytes, one past the limit. That extra byte is enough to tell
        // an oversized file from one of exactly 10 MiB without loading the rest.
        QCOMPARE(read->size(), 10 * 1024 * 1024 + 1);
    }

    void refusalTellsWhatWentWrong_data() {
        QTest::addColumn<int>("updateStatus");
        QTest::addColumn<QString>("updateCode");
        QTest::addColumn<int>("uploadStatus");
        QTest::addColumn<QString>("uploadCode");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("dateLocked");

        const QString failedProfile = QStringLiteral("Не удалось сохранить профиль. Попробуйте ещё раз.");
        const QString failedPhoto =
            QStringLiteral("Анкета сохранена, но фото не загрузилось. Попробуйте сохранить ещё раз.");
        // In the rows where the update is refused, the upload's 200 is never used, because the
        // photo is sent only after the profile is accepted. The date also stays open, since this
        // save did not store it.
        QTest::newRow("date locked") << 409 << "DATE_OF_BIRTH_LOCKED" << 200 << ""
                                     << "Дата рождения уже сохранена. Исправить её может администратор."
                                     << false;
        QTest::newRow("date locked by an administrator")
            << 409 << "DATE_OF_BIRTH_ADMIN_LOCKED" << 200 << ""
            << "Дата рождения уже сохранена. Исправить её может администратор." << false;
        QTest::newRow("update fails") << 500 << "" << 200 << "" << failedProfile << false;
        // Here the PATCH has already succeeded when the upload is refused, so the date is locked
        // even though the save as a whole counts as failed.
        QTest::newRow("photo needs the birth date") << 200 << "" << 409 << "PHOTO_BIRTH_DATE_REQUIRED"
                                                    << "Перед публикацией фото укажите дату рождения. Если "
                                                       "поле закреплено, обратитесь к администратору."
                                                    << true;
        QTest::newRow("child's photo needs the guardian")
            << 200 << "" << 403 << "PHOTO_GUARDIAN_PERMISSION_REQUIRED"
            << "Для личного фото ребёнка нужно отдельное разрешение родителя в разделе «Семья». Можно "
               "выбрать "
               "готовый аватар."
            << true;
        QTest::newRow("upload fails") << 200 << "" << 500 << "" << failedPhoto << true;
        // A code without a text of its own falls back to the general photo notice, the same one as
        // for a plain 500.
        QTest::newRow("upload refused with another code")
            << 200 << "" << 413 << "PAYLOAD_TOO_LARGE" << failedPhoto << true;
    }
    void refusalTellsWhatWentWrong() {
        QFETCH(int, updateStatus);
        QFETCH(QString, updateCode);
        QFETCH(int, uploadStatus);
        QFETCH(QString, uploadCode);
        QFETCH(QString, notice);
        QFETCH(bool, dateLocked);
        answerProfile({}, updateStatus, QJsonObject{{"code", updateCode}});
        m_service->on(kAvatar, StubService::Reply::json(uploadStatus, {{"code", uploadCode}}));
        auto model = editor();
        model->chooseBirthDate(2012, 3, 5);
        pickPhoto(*model);
        const std::optional<QString> requestId = model->photoRequestId();

        QSignalSpy saved(model.get(), &ProfileEditor::saved);
        model->save();
        // The wait is on the saving flag because a refused save never emits saved, which the count
        // below confirms.
        QTRY_VERIFY(!model->saving());
        QCOMPARE(model->notice(), notice);
        QCOMPARE(saved.count(), 0);
        QCOMPARE(model->birthDateLocked(), dateLocked);
        // Everything typed and picked is still there; saving again sends the same photo under the same id.
        QCOMPARE(model->firstName(), "Анна");
        QVERIFY(model->hasPendingPhoto());
        QCOMPARE(model->photoRequestId(), requestId);
        // Only the rows whose update passed go on to a repeat, since the others never reached the
        // upload. The avatar path is given a good answer first, so the second save can finish.
        if (updateStatus < 300) {
            m_service->on(kAvatar, StubService::Reply::json(
                                       200, {{"avatarKey", "upload:0f8c8f0e-1d2b-4c3a-9e7f-123456789abc"}}));
            model->save();
            QVERIFY(saved.wait());
            const auto uploads = m_service->requests(kAvatar);
            // The log holds the refused upload and the repeated one. Both must carry the same
            // request id, which marks them as one photo sent twice.
            QCOMPARE(uploads.size(), 2);
            QCOMPARE(uploads[1].json().value("requestId"), uploads[0].json().value("requestId"));
        }
    }

    void savingAndPhotoExcludeEachOther() {
        answerProfile({});
        auto model = editor();
        model->chooseBirthDate(2012, 3, 5);
        // Opening the picker already counts as processing, before any file is known. A save
        // started now must do nothing, and cancelling the pick has to lift that block.
        model->beginPhotoPick();
        QVERIFY(model->processingPhoto());
        QVERIFY(!model->canChoosePhoto());
        model->save();
        QTest::qWait(50);
        QVERIFY(m_service->requests().isEmpty());
        model->cancelPhotoPick();
        model->save();
        QVERIFY(model->saving());
        QVERIFY(!model->canChoosePhoto());
        QTemporaryFile file;
        // The file is real and readable, so the only reason for it to be ignored is the save in
        // progress. Once the save ends there is still no photo, so the pick was dropped rather
        // than postponed.
        model->usePhotoFile(QUrl::fromLocalFile(photoFile(file, "bytes")));
        QVERIFY(!model->processingPhoto());
        QTRY_VERIFY(!model->saving());
        QVERIFY(!model->hasPendingPhoto());
    }

    void tokenFailureIsAFailedSave() {
        // The save fails while getting a token, so the stub needs no answers here. The exception
        // has to end as the ordinary notice with the saving flag down, not escape from save().
        m_tokens.failure = std::make_exception_ptr(std::runtime_error("signed out"));
        auto model = editor();
        model->chooseBirthDate(2012, 3, 5);
        model->save();
        QTRY_VERIFY(!model->saving());
        QCOMPARE(model->notice(), QStringLiteral("Не удалось сохранить профиль. Попробуйте ещё раз."));
    }
};

// The tests need an event loop for their waits but no windows, so this main runs them under a
// QCoreApplication.
QTEST_GUILESS_MAIN(TestProfileEditor)
#include "test_profile_editor.moc"
