/*
 * Holds the profile form in memory, from the loaded records to the requests that save it. Filling
 * copies the records into fields, and the setters change those and emit changed. A picked photo is
 * read, normalised and kept with a request id until a save sends it. Saving first updates the
 * profile and then uploads the photo, so a failure can fall between the two. The saving and
 * processing flags keep a save and a photo pick apart. Both coroutines may outlive the editor, so
 * after a wait they check a QPointer before touching any member. A session must be set before a
 * save can succeed.
 */
#include "profile_editor.h"

#include "async/detached.h"
#include "features/profile/avatar_photo.h"
#include "features/profile/birth_date.h"
#include "features/profile/product_repository.h"
#include "network/api_failures.h"
#include "network/request_id.h"
#include "time/iso_date_time.h"

#include <QFile>
#include <QJsonValue>
#include <QRegularExpression>

namespace velmarisa {

namespace {
constexpr int kNoticeMs = 4000;
// More than a photo may have (10 MiB): reading this much tells that a file is too large.
constexpr qint64 kPhotoReadLimit = qint64{10} * 1024 * 1024 + 1;
const QLatin1String kDefaultAvatar("avatar-neon-bird");

// A record's text, or an empty text when it is absent, null or not a text.
QString textOf(const QVariantMap& record, const char* key) {
    const QVariant value = record.value(QLatin1String(key));
    // The type is checked first because QVariant would also convert other values: a number 7 would
    // otherwise come out as the text "7".
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// Each switch is on unless the record says exactly false.
bool shownUnlessFalse(const QVariantMap& record, const char* key) {
    const QVariant value = record.value(QLatin1String(key));
    // Only a real boolean false switches off. An absent key, null or the text "false" all count as
    // on.
    return !(value.typeId() == QMetaType::Bool && !value.toBool());
}

// What a refused save tells the player; `updated`: the profile itself was already saved.
QString saveFailureText(const QString& code, bool updated) {
    // The codes named here get the same advice whether the profile or the photo was refused, so
    // they are tested before `updated` is looked at.
    if (code == QLatin1String("DATE_OF_BIRTH_ADMIN_LOCKED") || code == QLatin1String("DATE_OF_BIRTH_LOCKED"))
        return QStringLiteral("Дата рождения уже сохранена. Исправить её может администратор.");
    if (code == QLatin1String("PHOTO_BIRTH_DATE_REQUIRED"))
        return QStringLiteral("Перед публикацией фото укажите дату рождения. Если поле закреплено, "
                              "обратитесь к администратору.");
    if (code == QLatin1String("PHOTO_GUARDIAN_PERMISSION_REQUIRED"))
        return QStringLiteral("Для личного фото ребёнка нужно отдельное разрешение родителя в разделе "
                              "«Семья». Можно выбрать готовый аватар.");
    // Once the profile is saved, the photo upload is the only request left, which is why the first
    // text can name the photo.
    return updated ? QStringLiteral("Анкета сохранена, но фото не загрузилось. Попробуйте сохранить ещё раз.")
                   : QStringLiteral("Не удалось сохранить профиль. Попробуйте ещё раз.");
}

const QString kIncompleteText = QStringLiteral("Укажите имя, фамилию, город и дату рождения.");
const QString kPhotoFailureText =
    QStringLiteral("Не удалось открыть фото. Выберите другой снимок или попробуйте позже.");
} // namespace

ProfileEditor::ProfileEditor(QObject* parent)
    : QObject(parent),
      m_normaliser([](QByteArray bytes) { return normalizeAvatarPhotoAsync(std::move(bytes)); }) {
    m_noticeTimer.setInterval(kNoticeMs);
    m_noticeTimer.setSingleShot(true);
    // Clearing goes through showNotice so that views hear noticeChanged; an empty text does not
    // start the timer again.
    connect(&m_noticeTimer, &QTimer::timeout, this, [this] { showNotice({}); });
}

ProfileEditor::~ProfileEditor() = default;

void ProfileEditor::setSession(SessionContext* session) {
    m_session = session;
    // Without a session there is no repository, and a save then ends with the general failure
    // text. A save already running holds its own pointer to the earlier repository.
    m_products = session ? std::make_shared<ProductRepository>(session->config(), session->http()) : nullptr;
}

// Overwrites the text fields, avatar, switches and birth date. A pending photo and the mark of a
// saved birth date stay as they are.
void ProfileEditor::fill() {
    const QString firstName = textOf(m_publicProfile, "firstName");
    // A record with only displayName "Anna Kim" puts all of it into the first name and leaves the
    // last name empty, so save refuses until the player fills that in.
    m_firstName = !firstName.isEmpty() ? firstName : textOf(m_publicProfile, "displayName");
    m_lastName = textOf(m_publicProfile, "lastName");
    m_city = textOf(m_privateAccount, "city");
    const QString avatar = textOf(m_publicProfile, "avatarKey");
    m_avatarKey = avatar.isEmpty() ? QString(kDefaultAvatar) : avatar;
    m_showLeague = shownUnlessFalse(m_publicProfile, "showLeague");
    m_showLevel = shownUnlessFalse(m_publicProfile, "showLevel");
    m_showBadges = shownUnlessFalse(m_publicProfile, "showBadges");
    const QString birth = textOf(m_privateAccount, "dateOfBirth");
    // A missing or unparsable text leaves an invalid date, which the label shows as not set and
    // save refuses.
    const std::optional<QDateTime> parsed = birth.isEmpty() ? std::nullopt : parseIsoDateTime(birth);
    m_birthDate = parsed ? parsed->date() : QDate();
    Q_EMIT changed();
}

void ProfileEditor::setFirstName(const QString& text) {
    // Equal text returns without a signal, so a view that writes back the value it was just given
    // sets off no further change.
    if (text == m_firstName)
        return;
    m_firstName = text;
    Q_EMIT changed();
}

void ProfileEditor::setLastName(const QString& text) {
    if (text == m_lastName)
        return;
    m_lastName = text;
    Q_EMIT changed();
}

void ProfileEditor::setCity(const QString& text) {
    if (text == m_city)
        return;
    m_city = text;
    Q_EMIT changed();
}

QString ProfileEditor::pickerKey() const {
    return m_pendingPhoto ? QString() : m_avatarKey;
}

void ProfileEditor::setBirthDate(QDate date) {
    // The picker offers only its range; a locked date is never replaced.
    if (birthDateLocked() || !date.isValid() || date < firstSelectableDate() || date > lastSelectableDate() ||
        date == m_birthDate)
        return;
    m_birthDate = date;
    Q_EMIT changed();
}

QString ProfileEditor::birthDateLabel() const {
    return m_birthDate.isValid() ? birthDateText(m_birthDate) : QStringLiteral("Не указана");
}

bool ProfileEditor::birthDateLocked() const {
    const QVariant stored = m_privateAccount.value(QStringLiteral("dateOfBirth"));
    const QVariant locked = m_privateAccount.value(QStringLiteral("dateOfBirthLocked"));
    // One of these grounds is enough. m_birthDateSaved is needed because the account record is not
    // refreshed after a save. The stored date needs both tests: an absent key gives an invalid
    // QVariant, a JSON null a valid one that is null.
    return m_birthDateSaved || m_ageLeagueLocked || (locked.typeId() == QMetaType::Bool && locked.toBool()) ||
           (stored.isValid() && !stored.isNull());
}

QDate ProfileEditor::lastSelectableDate() const {
    // Today by the session's clock, in local time: at 22:30 UTC on 4 March a player at UTC+3 can
    // already pick 5 March.
    return m_session ? m_session->clock().now().toLocalTime().date() : QDate::currentDate();
}

QDate ProfileEditor::pickerInitialDate() const {
    // Only the place where the picker opens, not a value for the form: during 2025 it is 1 January
    // 2007.
    return m_birthDate.isValid() ? m_birthDate : QDate(lastSelectableDate().year() - 18, 1, 1);
}

QVariantMap ProfileEditor::dateParts(QDate date) {
    return {{QStringLiteral("year"), date.year()},
            {QStringLiteral("month"), date.month()},
            {QStringLiteral("day"), date.day()}};
}

QVariantMap ProfileEditor::parseTypedDate(const QString& text) const {
    static const QRegularExpression shape(QStringLiteral("^\\s*(\\d{2})\\.(\\d{2})\\.(\\d{4})\\s*$"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return {};
    // The groups come as day, month, year and QDate wants them reversed: "05.03.2012" gives year
    // 2012, month 3, day 5. "31.02.2012" has the right shape but is no date, and "5.3.2012"
    // already fails the shape.
    const QDate date(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
    if (!date.isValid() || date < firstSelectableDate() || date > lastSelectableDate())
        return {};
    return dateParts(date);
}

QString ProfileEditor::pendingPhotoSource() const {
    return m_pendingPhoto
               ? QStringLiteral("data:image/png;base64,") + QString::fromLatin1(m_pendingPhoto->toBase64())
               : QString();
}

void ProfileEditor::chooseAvatar(const QString& key) {
    if (key.isEmpty())
        return;
    m_avatarKey = key;
    // Photo and request id go together; an id left behind would no longer belong to any photo.
    m_pendingPhoto.reset();
    m_photoRequestId.reset();
    Q_EMIT changed();
}

void ProfileEditor::beginPhotoPick() {
    // The flag goes up before a file is known, so save is refused while the dialog is open. Either
    // cancelPhotoPick or usePhotoFile must follow, or it stays up.
    if (canChoosePhoto())
        setProcessingPhoto(true);
}

void ProfileEditor::cancelPhotoPick() {
    setProcessingPhoto(false);
}

void ProfileEditor::usePhotoFile(const QUrl& file) {
    if (m_saving)
        return;
    // Already set when beginPhotoPick came first, and then this does nothing; it matters when a
    // file arrives without that call.
    setProcessingPhoto(true);
    detached(runPhoto(file.isLocalFile() ? file.toLocalFile() : file.toString()));
}

std::optional<QByteArray> ProfileEditor::readPhotoFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.read(kPhotoReadLimit);
    // read returns an empty array both for an empty file and on failure, so only the error state
    // tells them apart. An empty file is passed on as empty bytes.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

QCoro::Task<> ProfileEditor::runPhoto(QString path) {
    // Taken before the first wait, while the editor surely exists. Until it is checked again, the
    // code after the wait uses only locals.
    QPointer self(this);
    std::optional<QByteArray> png;
    try {
        const std::optional<QByteArray> bytes = readPhotoFile(path);
        if (bytes)
            png = co_await m_normaliser(*bytes);
    } catch (...) {
        // Unreadable, undecodable or too large: one message for all of them.
        png.reset();
    }
    if (!self)
        co_return;
    if (png) {
        // Reached only with a finished PNG, so a failed pick leaves an earlier pending photo and
        // its id untouched.
        m_pendingPhoto = std::move(*png);
        // Each new photo gets a new id, which stays with it through repeated saves.
        m_photoRequestId = newRequestId();
        Q_EMIT changed();
    } else {
        showNotice(kPhotoFailureText);
    }
    setProcessingPhoto(false);
}

void ProfileEditor::save() {
    // save raises the saving flag before it starts the coroutine, so a second call during a
    // running save ends here.
    if (m_saving || m_processingPhoto)
        return;
    // Length counts after trimming: " A " has one character and is refused, while "Ян" has two and
    // passes.
    if (m_firstName.trimmed().size() < 2 || m_lastName.trimmed().size() < 2 || m_city.trimmed().size() < 2 ||
        !m_birthDate.isValid()) {
        showNotice(kIncompleteText);
        return;
    }
    setSaving(true);
    detached(runSave());
}

QJsonObject ProfileEditor::updateBody(const QString& avatarKey) const {
    const QString first = m_firstName.trimmed();
    const QString last = m_lastName.trimmed();
    const QString city = m_city.trimmed();
    QJsonObject body;
    body.insert(QStringLiteral("displayName"), first + QLatin1Char(' ') + last);
    body.insert(QStringLiteral("firstName"), first);
    body.insert(QStringLiteral("lastName"), last);
    body.insert(QStringLiteral("avatarKey"), avatarKey);
    body.insert(QStringLiteral("displayMode"), QStringLiteral("FULL_NAME"));
    body.insert(QStringLiteral("showLeague"), m_showLeague);
    body.insert(QStringLiteral("showLevel"), m_showLevel);
    body.insert(QStringLiteral("showBadges"), m_showBadges);
    // An unset date or an empty city is sent as an explicit null, not left out of the body.
    body.insert(QStringLiteral("dateOfBirth"), m_birthDate.isValid()
                                                   ? QJsonValue(birthDatePayload(m_birthDate))
                                                   : QJsonValue(QJsonValue::Null));
    body.insert(QStringLiteral("city"), city.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(city));
    return body;
}

QCoro::Task<> ProfileEditor::runSave() {
    QPointer self(this);
    // This copy keeps the repository alive through the waits, even if the session is replaced or
    // the editor is destroyed.
    const std::shared_ptr<ProductRepository> products = m_products;
    SessionContext* session = m_session;
    bool updated = false;
    std::optional<QString> failure;
    try {
        // Thrown inside the try so that a missing session takes the same way out as other
        // failures: the flag is lowered and a notice shown.
        if (!products || !session)
            throw std::runtime_error("the editing screen has no session");
        const QString token = co_await session->tokens().validAccessToken();
        if (!self)
            co_return;
        QString avatarKey = m_avatarKey;
        if (m_pendingPhoto) {
            // The stored avatar stays until the upload replaces it.
            const QJsonObject current = co_await products->profile(token);
            if (!self)
                co_return;
            // Missing parts give an empty text here instead of an error, and the form's own key is
            // then sent.
            const QString stored = current.value(QLatin1String("publicProfile"))
                                       .toObject()
                                       .value(QLatin1String("avatarKey"))
                                       .toString();
            if (!stored.isEmpty())
                avatarKey = stored;
        }
        co_await products->updateProfile(token, updateBody(avatarKey));
        if (!self)
            co_return;
        // From here on a failure is reported as one of the photo, since the profile has been
        // accepted.
        updated = true;
        // Marked before the upload, because the date is already stored even if the photo fails.
        // The signal lets views show the field as locked.
        if (m_birthDate.isValid() && !m_birthDateSaved) {
            m_birthDateSaved = true;
            Q_EMIT changed();
        }
        // Looked at again after the waits, as chooseAvatar may have dropped the photo meanwhile.
        if (m_pendingPhoto) {
            const QByteArray png = *m_pendingPhoto;
            co_await products->uploadAvatar(token, png, m_photoRequestId);
            if (!self)
                co_return;
        }
    } catch (const ProductFailure& refused) {
        failure = saveFailureText(refused.code(), updated);
    } catch (...) {
        // With no code to go by, the empty one selects the general text for the stage reached.
        failure = saveFailureText({}, updated);
    }
    if (!self)
        co_return;
    // The flag is lowered before the outcome is announced. The saved signal comes last because its
    // handler may close the screen, and no member is used after it.
    setSaving(false);
    if (failure)
        showNotice(*failure);
    else
        Q_EMIT saved();
}

void ProfileEditor::setSaving(bool saving) {
    if (saving == m_saving)
        return;
    m_saving = saving;
    Q_EMIT changed();
}

void ProfileEditor::setProcessingPhoto(bool processing) {
    if (processing == m_processingPhoto)
        return;
    m_processingPhoto = processing;
    Q_EMIT changed();
}

void ProfileEditor::showNotice(const QString& text) {
    m_notice = text;
    Q_EMIT noticeChanged();
    // Starting a running timer begins its time anew: with four seconds set, a notice that replaces
    // another after three seconds still gets its full four.
    if (!text.isEmpty())
        m_noticeTimer.start();
}

} // namespace velmarisa
