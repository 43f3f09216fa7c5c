/*
 * Answers for a player's own profile, settings and avatar photo, and serves stored pictures to
 * everybody. Every handler except the public picture one first asks the gate for the caller and
 * works on the account it returns. Profile fields are kept in the PlayerProfileStore, while the
 * settings and the shown name are on the account; the record sent back joins both with league and
 * rating data. An uploaded photo goes into the table the picture route reads, and its key is
 * remembered so that a later profile edit may choose it again.
 */
#include "product_routes.h"

#include "demo_world.h"
#include "profile_edit.h"
#include "request_body.h"

#include <QCryptographicHash>
#include <QImage>
#include <QJsonArray>
#include <QUuid>

namespace devservice {

namespace {
// The client sends a normalized square; anything else is a client fault, not a photo to keep.
constexpr int kPhotoSide = 256;
// Far above any normalized photo; the limit protects the service, not the layout.
constexpr qsizetype kPhotoMaxBytes = qsizetype{10} * 1024 * 1024;
// The eight bytes every PNG file opens with. They are tested on upload and again when a picture is
// served, to choose its content type.
const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);
// Marks an avatar key as an uploaded photo: what follows the prefix is the id under which
// m_avatarPhotos holds the bytes.
const QString kUploadPrefix = QStringLiteral("upload:");
// Either letter case and any UUID version fit; the id is then compared exactly as written.
const QString kUuidPattern =
    QStringLiteral("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}");
} // namespace

// Everything passed in is kept by reference and must outlive this object. The photo table belongs
// to the caller, and uploads write into it.
ProductRoutes::ProductRoutes(Router& router, ClientGate& gate, PlayerProfileStore& profiles,
                             const LeagueBook& leagues, const RatingWorld& ratings, const DevClock& clock,
                             QHash<QString, QByteArray>& avatarPhotos)
    : m_gate(gate), m_profiles(profiles), m_leagues(leagues), m_ratings(ratings), m_clock(clock),
      m_avatarPhotos(avatarPhotos) {
    router.add("GET", QStringLiteral("/v1/public/avatars/{}"), handlerOf(this, &ProductRoutes::avatar));
    router.add("GET", QStringLiteral("/v1/player/profile"), handlerOf(this, &ProductRoutes::profile));
    router.add("PATCH", QStringLiteral("/v1/player/profile"), handlerOf(this, &ProductRoutes::updateProfile));
    router.add("PATCH", QStringLiteral("/v1/player/settings"),
               handlerOf(this, &ProductRoutes::updateSettings));
    router.add("POST", QStringLiteral("/v1/player/profile/avatar"),
               handlerOf(this, &ProductRoutes::uploadAvatar));
}

// The player's rating, wins and tournaments as the filed results have them.
QJsonObject ProductRoutes::statsOf(const QString& accountId) const {
    // Each revision in the history counts as one tournament: places 1, 3 and 1 give two wins out
    // of three played.
    const QList<const ResultRevision*> history = m_ratings.historyOf(accountId);
    const auto wins = std::count_if(history.begin(), history.end(),
                                    [](const ResultRevision* revision) { return revision->place == 1; });
    // A player without a row in the global table is shown with a rating of 0.
    const std::optional<ScopeRow> global =
        m_ratings.rowOf(QStringLiteral("GLOBAL"), QStringLiteral("global"), accountId);
    return {{"rating", global ? global->total : 0},
            {"wins", static_cast<qint64>(wins)},
            {"tournamentsPlayed", static_cast<qint64>(history.size())}};
}

QJsonObject ProductRoutes::profileRecord(const Account& account) const {
    const PlayerProfile profile = m_profiles.profileOf(account.id);
    // A text that is not set is kept as an empty string but sent as JSON null.
    const auto textOrNull = [](const QString& text) {
        return text.isEmpty() ? QJsonValue() : QJsonValue(text);
    };
    // Until a first name is given, the account's own name is shown. Trimming removes the joining
    // space when there is no last name. updateProfile writes the account's name by the same rule,
    // so the two agree.
    const QString displayName = profile.firstName.isEmpty()
                                    ? account.displayName
                                    : (profile.firstName + QLatin1Char(' ') + profile.lastName).trimmed();
    // dateOfBirthLocked is true in both cases in which an edit to another date is refused: a valid
    // date is already stored, or the league book has locked the account.
    return {{"publicProfile", QJsonObject{{"displayName", displayName},
                                          {"firstName", profile.firstName},
                                          {"lastName", profile.lastName},
                                          {"avatarKey", textOrNull(profile.avatarKey)},
                                          {"showLeague", profile.showLeague},
                                          {"showLevel", profile.showLevel},
                                          {"showBadges", profile.showBadges}}},
            {"privateAccount",
             QJsonObject{{"city", textOrNull(profile.city)},
                         {"dateOfBirth", profile.dateOfBirth.isValid()
                                             ? QJsonValue(profile.dateOfBirth.toString(Qt::ISODate))
                                             : QJsonValue()},
                         {"dateOfBirthLocked", profile.dateOfBirth.isValid() || m_leagues.locked(account.id)},
                         {"identifiers", QJsonArray{}}}},
            {"stats", statsOf(account.id)},
            {"settings", account.settings}};
}

// Public pictures: no token, no player-version requirement (an image loader fetches them).
Reply ProductRoutes::avatar(const Call& call) {
    QString id = call.captures.value(0);
    if (!id.endsWith(QLatin1String(".webp")))
        return Reply::error(404, QStringLiteral("NOT_FOUND"));
    // Takes off the five characters of ".webp", so "abc.webp" is looked up as "abc". The suffix
    // belongs to the address only and says nothing of the stored format.
    id.chop(5);
    const auto photo = m_avatarPhotos.constFind(id);
    if (photo == m_avatarPhotos.constEnd())
        return Reply::error(404, QStringLiteral("AVATAR_NOT_FOUND"));
    // Uploads are kept as sent; image loaders go by the bytes, the header only has to be honest.
    const QByteArray type = photo->startsWith(kPngSignature) ? "image/png" : "image/webp";
    return Reply{200, {{"content-type", type}}, *photo};
}

Reply ProductRoutes::profile(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    return Reply::json(200, profileRecord(*caller->account));
}

// The edit is worked out apart from the store and written only when the whole body has passed, so
// one refused field leaves the profile and the account's name as they were.
Reply ProductRoutes::updateProfile(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    Account& account = *caller->account;
    RequestBody body(call);
    if (!body.ok())
        return body.failure();

    // Collects what the edit rules need from elsewhere, so that editedProfile reads no store
    // itself. The day comes from the service's clock, as it does for the age check of an upload.
    ProfileEditContext context{m_profiles.profileOf(account.id),
                               m_clock.now().date(),
                               m_leagues.locked(account.id),
                               demoWorld().tournaments.avatarKeys,
                               {}};
    // Every accepted upload counts, not just the latest, so a player can return to an earlier
    // photo. An account without uploads gives an empty table and adds no keys.
    for (const Upload& upload : m_uploads.value(account.id))
        context.ownPhotoKeys.insert(upload.avatarKey);
    auto edited = editedProfile(body, context);
    if (const Reply* refused = std::get_if<Reply>(&edited))
        return *refused;
    const PlayerProfile& next = std::get<PlayerProfile>(edited);
    m_profiles.of(account.id) = next;
    // Games and tables show the account's name, so it follows the profile.
    if (!next.firstName.isEmpty())
        account.displayName = (next.firstName + u' ' + next.lastName).trimmed();
    return Reply::json(200, profileRecord(account));
}

Reply ProductRoutes::updateSettings(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    RequestBody body(call);
    if (!body.ok())
        return body.failure();
    body.allowOnly({"locale", "reducedMotion", "highContrast", "textScale"});
    const QJsonObject& json = body.json();
    // The service speaks Russian only and follows the system's text size.
    if (json.contains("locale"))
        body.literal("locale", QStringLiteral("ru"));
    if (json.contains("textScale"))
        body.literal("textScale", QStringLiteral("SYSTEM"));
    // Works on a copy, saved only after the last check. Keys missing from the request keep their
    // values: a body with only highContrast leaves reducedMotion alone. The locale and text scale
    // are checked above but not stored.
    QJsonObject settings = caller->account->settings;
    for (const char* key : {"reducedMotion", "highContrast"}) {
        if (json.contains(QLatin1String(key)))
            settings.insert(QLatin1String(key), body.boolean(QLatin1String(key)));
    }
    if (!body.ok())
        return body.failure();
    caller->account->settings = settings;
    return Reply::json(200, {{"settings", settings}});
}

// The checks run from the form of the request to the content of the photo and then to the player's
// right to publish it. Nothing is stored until all have passed.
Reply ProductRoutes::uploadAvatar(const Call& call) {
    Reply refusal;
    const auto caller = m_gate.authenticate(call, refusal);
    if (!caller)
        return refusal;
    const QString accountId = caller->account->id;
    RequestBody body(call);
    if (!body.ok())
        return body.failure();
    body.allowOnly({"requestId", "mimeType", "base64"});
    const QString requestId = body.matching("requestId", kUuidPattern);
    const QString mimeType = body.text("mimeType");
    const QString base64 = body.text("base64");
    if (!body.ok())
        return body.failure();
    if (mimeType != QLatin1String("image/png"))
        return Reply::error(415, QStringLiteral("UNSUPPORTED_IMAGE_TYPE"),
                            QStringLiteral("Фото принимается только в формате PNG"));
    // Standard Base64 with padding; Qt's decoder alone would also take it without.
    const auto decoded =
        QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // "QUI=" decodes to two bytes and passes; "QUI" has the length 3 and is refused here. An empty
    // photo is refused as well, since empty text decodes without an error.
    if (base64.size() % 4 != 0 || !decoded || decoded.decoded.isEmpty())
        return Reply::error(400, QStringLiteral("INVALID_BASE64"),
                            QStringLiteral("Фото передано повреждённым"));
    const QByteArray& bytes = decoded.decoded;
    if (bytes.size() > kPhotoMaxBytes)
        return Reply::error(413, QStringLiteral("PHOTO_TOO_LARGE"), QStringLiteral("Фото больше 10 МБ"));

    // A repeat of an accepted upload is that upload, whatever has changed since.
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    // The first upload of an account creates its empty table here. Only a digest of each photo is
    // kept with the request id, which is enough to tell a true repeat from another photo.
    const QHash<QString, Upload>& accepted = m_uploads[accountId];
    const auto earlier = accepted.constFind(requestId);
    if (earlier != accepted.constEnd()) {
        if (earlier->digest != digest)
            return Reply::error(409, QStringLiteral("REQUEST_ID_REUSED"),
                                QStringLiteral("Этот запрос уже выполнен с другим фото"));
        // The profile is not touched, so a late repeat does not undo an avatar chosen after the
        // first upload.
        return Reply::json(200, {{"avatarKey", earlier->avatarKey}});
    }

    // The signature alone proves little, so the image is decoded too. Testing it also ensures that
    // avatar() later serves these bytes as image/png.
    QImage image;
    if (!bytes.startsWith(kPngSignature) || !image.loadFromData(bytes, "PNG"))
        return Reply::error(422, QStringLiteral("INVALID_IMAGE"), QStringLiteral("Это не PNG-изображение"));
    if (image.width() != kPhotoSide || image.height() != kPhotoSide)
        return Reply::error(422, QStringLiteral("INVALID_PHOTO_SIZE"),
                            QStringLiteral("Фото должно быть квадратом 256 на 256 точек"));

    PlayerProfile& profile = m_profiles.of(accountId);
    // The age decides whether a guardian has a say, so a photo waits for the birth date.
    if (!profile.dateOfBirth.isValid())
        return Reply::error(409, QStringLiteral("PHOTO_BIRTH_DATE_REQUIRED"),
                            QStringLiteral("Перед публикацией фото укажите дату рождения"));
    // The guardian's permission counts only below kAdultAge; an adult passes whatever the flag
    // holds.
    if (ageOn(profile.dateOfBirth, m_clock.now().date()) < kAdultAge && !profile.guardianPhotoAllowed)
        return Reply::error(403, QStringLiteral("PHOTO_GUARDIAN_PERMISSION_REQUIRED"),
                            QStringLiteral("Для личного фото нужно разрешение родителя"));

    // Each accepted photo gets a new id, so earlier pictures stay available under their own keys.
    // The braces are left out because the id becomes part of an address.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_avatarPhotos.insert(id, bytes);
    const QString key = kUploadPrefix + id;
    profile.avatarKey = key;
    // Remembered only after every check, so an upload refused for want of a birth date or
    // permission can be sent again under the same request id once that is settled.
    m_uploads[accountId].insert(requestId, Upload{key, digest});
    return Reply::json(200, {{"avatarKey", key}});
}

} // namespace devservice
