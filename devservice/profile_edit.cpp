/*
 * Turns a profile edit request into either the complete new profile or the refusal to send.
 * Changes are made on a copy of the current profile; the day, the league lock and the permitted
 * avatar keys come in through the context, and storing the result is left to the caller. Faults in
 * fields are noted in the RequestBody and answered at the end, while a breach of the birth date
 * rules is returned at once. A field missing from the request keeps its value.
 */
#include "profile_edit.h"

#include "league_catalogue.h"

#include <QJsonValue>

namespace devservice {

namespace {
// Lengths are counted after trimming, in QString's UTF-16 units, so a character outside the basic
// plane counts as two.
constexpr int kNameMax = 40;
constexpr int kCityMax = 120;
constexpr int kTextMin = 2;
// The first day allowed; only dates before it are refused.
const QDate kEarliestBirth(1900, 1, 1);

// A trimmed text of kTextMin..`max` characters, or the refusal in `body`.
QString boundedText(RequestBody& body, const QString& key, int max, const QString& code,
                    const QString& message) {
    const QString text = body.text(key).trimmed();
    // The length is judged only while the body is without a failure, so a wrong type keeps its own
    // error code. "  A " trims to one character and is refused.
    if (body.ok() && (text.size() < kTextMin || text.size() > max))
        body.fail(422, code, message);
    return text;
}

// An invalid `wanted` stands for null and skips the range checks. Null is then accepted when no
// date is stored, but a stored date cannot be cleared this way: it meets one of the two locks
// below.
std::optional<Reply> birthDateRefusal(const QDate& wanted, const ProfileEditContext& context) {
    if (wanted.isValid()) {
        if (wanted > context.today)
            return Reply::error(422, QStringLiteral("INVALID_DATE_OF_BIRTH"),
                                QStringLiteral("Дата рождения не может быть в будущем"));
        if (wanted < kEarliestBirth)
            return Reply::error(422, QStringLiteral("INVALID_DATE_OF_BIRTH"),
                                QStringLiteral("Дата рождения не может быть раньше 1900 года"));
        if (ageOn(wanted, context.today) < kYoungestPlayerAge)
            return Reply::error(422, QStringLiteral("INVALID_DATE_OF_BIRTH"),
                                QStringLiteral("Играть можно с %1 лет").arg(kYoungestPlayerAge));
    }
    // Sending the stored date back is no change, so it passes even when the date is locked. This
    // test must stay ahead of the locks.
    if (wanted == context.current.dateOfBirth)
        return std::nullopt;
    // The date decides the age league, so once given only an administrator changes it.
    if (context.ageLeagueLocked)
        return Reply::error(409, QStringLiteral("DATE_OF_BIRTH_ADMIN_LOCKED"),
                            QStringLiteral("Дату рождения закрепил администратор"));
    if (context.current.dateOfBirth.isValid())
        return Reply::error(409, QStringLiteral("DATE_OF_BIRTH_LOCKED"),
                            QStringLiteral("Дата рождения уже сохранена. Исправить её может администратор."));
    return std::nullopt;
}
} // namespace

int ageOn(const QDate& birth, const QDate& today) {
    int age = today.year() - birth.year();
    // Takes a year off while this year's birthday is still ahead: born 2010-05-20, on 2025-05-19
    // the years differ by 15 and the age is 14. For a birth on 29 February, addYears gives 28
    // February in a common year.
    if (today < birth.addYears(age))
        --age;
    return age;
}

std::variant<PlayerProfile, Reply> editedProfile(RequestBody& body, const ProfileEditContext& context) {
    body.allowOnly({"displayName", "firstName", "lastName", "avatarKey", "displayMode", "showLeague",
                    "showLevel", "showBadges", "dateOfBirth", "city"});
    const QJsonObject& json = body.json();
    PlayerProfile next = context.current;

    if (json.contains("firstName"))
        next.firstName = boundedText(body, "firstName", kNameMax, QStringLiteral("INVALID_FIRST_NAME"),
                                     QStringLiteral("Имя — от 2 до 40 символов"));
    if (json.contains("lastName"))
        next.lastName = boundedText(body, "lastName", kNameMax, QStringLiteral("INVALID_LAST_NAME"),
                                    QStringLiteral("Фамилия — от 2 до 40 символов"));
    if (json.contains("city")) {
        // null clears the city; an empty text is a mistake, not a way to clear it.
        if (json.value("city").isNull())
            next.city.clear();
        else
            next.city = boundedText(body, "city", kCityMax, QStringLiteral("INVALID_CITY"),
                                    QStringLiteral("Город — от 2 до 120 символов"));
    }
    // Checked after the names above, so it is compared with the names this request sets: "Ada" and
    // "Stone" require "Ada Stone". It is only a cross-check and is not stored.
    if (json.contains("displayName")) {
        const QString displayName = body.text("displayName").trimmed();
        if (body.ok() && displayName != next.firstName + u' ' + next.lastName)
            body.fail(422, QStringLiteral("INVALID_DISPLAY_NAME"),
                      QStringLiteral("Имя для показа — это имя и фамилия через пробел"));
    }
    // Only this one mode is accepted, and nothing in the profile records it.
    if (json.contains("displayMode"))
        body.literal("displayMode", QStringLiteral("FULL_NAME"));
    if (json.contains("showLeague"))
        next.showLeague = body.boolean("showLeague");
    if (json.contains("showLevel"))
        next.showLevel = body.boolean("showLevel");
    if (json.contains("showBadges"))
        next.showBadges = body.boolean("showBadges");
    if (json.contains("avatarKey")) {
        const QString key = body.text("avatarKey");
        // The stored key is always allowed back: the editing screen sends it while a new photo waits.
        if (body.ok() && key != context.current.avatarKey && !context.catalogueAvatarKeys.contains(key) &&
            !context.ownPhotoKeys.contains(key))
            body.fail(422, QStringLiteral("UNKNOWN_AVATAR"), QStringLiteral("Такого аватара нет"));
        next.avatarKey = key;
    }
    if (json.contains("dateOfBirth")) {
        // Stays invalid when the request sends null, which is how the rules below recognise a wish
        // for no date.
        QDate wanted;
        if (!json.value("dateOfBirth").isNull()) {
            const QString text = body.matching("dateOfBirth", QStringLiteral("[0-9]{4}-[0-9]{2}-[0-9]{2}"));
            // The pattern checks only the digits: "2023-02-30" fits it, but no such day exists, so
            // the result is invalid.
            wanted = QDate::fromString(text, Qt::ISODate);
            if (body.ok() && !wanted.isValid())
                body.fail(422, QStringLiteral("INVALID_DATE_OF_BIRTH"), QStringLiteral("Такой даты нет"));
        }
        // A date that failed to parse is also invalid and would be taken for null, so the rules
        // are asked only when the body is still in order.
        if (body.ok()) {
            if (const auto refusal = birthDateRefusal(wanted, context))
                return *refusal;
        }
        next.dateOfBirth = wanted;
        // The league is worked out anew only for a changed date; resending the stored one keeps
        // the present league code.
        if (wanted.isValid() && wanted != context.current.dateOfBirth) {
            if (const AgeLeague* league = ageLeagueOf(wanted, context.today))
                next.leagueCode = league->code;
        }
    }
    // By now `next` may hold refused values, such as an unknown avatar key, so it must not be
    // returned before this test.
    if (!body.ok())
        return body.failure();
    // A confirmation to show name and city covers the name and city it was given for.
    if (next.firstName != context.current.firstName || next.lastName != context.current.lastName ||
        next.city != context.current.city)
        next.tournamentIdentityConfirmed = false;
    return next;
}

} // namespace devservice
