/*
 * Keeps the state behind the profile section: two independent coroutine loads fill m_profile and
 * m_awards, and the getters derive their texts from the stored JSON whenever they are read. Each
 * load takes a number from its own counter and may store its result only while that number is the
 * latest. The pages opened from here receive copies of the stored parts, so a later reload does
 * not reach a page already open.
 */
#include "k4_profile_state.h"

#include "async/detached.h"
#include "features/profile/birth_date.h"
#include "features/profile/product_repository.h"
#include "features/ratings/rating_labels.h"
#include "time/iso_date_time.h"
#include "json/readers.h"

namespace velmarisa {

namespace {

const char* const kAllAwards = "ALL";

// The value's text, or `fallback` when it is absent, null or blank.
QString textOr(const QJsonValue& value, const QString& fallback = {}) {
    // Trimming only tests for blankness: " Anna " comes back with its spaces, while three spaces
    // give the fallback.
    const QString text = valueText(value, QString());
    return text.trimmed().isEmpty() ? fallback : text;
}

QVariantMap sessionArgument(SessionContext* session) {
    return {{QStringLiteral("session"), QVariant::fromValue(session)}};
}

} // namespace

void K4ProfileState::setNavigator(Navigator* navigator) {
    if (m_editing.setNavigator(navigator))
        Q_EMIT configured();
}

void K4ProfileState::setPreferences(ArenaPreferences* preferences) {
    if (m_preferences == preferences)
        return;
    m_preferences = preferences;
    Q_EMIT configured();
}

void K4ProfileState::editingClosed() {
    // A hidden section loads everything anyway once it is shown again.
    if (m_shown)
        loadProfile();
}

void K4ProfileState::setShown(bool shown) {
    if (m_shown == shown)
        return;
    m_shown = shown;
    Q_EMIT configured();
    // Before the first load the section's start loads everything.
    if (shown && m_profileGeneration > 0) {
        loadProfile();
        loadAwards();
    }
}

void K4ProfileState::begin() {
    loadProfile();
    loadAwards();
}

void K4ProfileState::loadProfile() {
    // The new number is taken before the coroutine runs, so an earlier load that is still waiting
    // finds itself out of date when it resumes.
    detached(runProfileLoad(++m_profileGeneration));
}

void K4ProfileState::loadAwards() {
    detached(runAwardsLoad(++m_awardsGeneration));
}

QCoro::Task<> K4ProfileState::runProfileLoad(int generation) {
    // The object can be destroyed during any wait. `self` is therefore tested before a member is
    // touched again, and between the two requests only locals are used.
    QPointer self(this);
    try {
        const auto repository = products();
        const auto ratings = api();
        const QString token = co_await accessToken();
        if (!self)
            co_return;
        // Both requests run at once, and both are awaited before either failure counts.
        auto profileRequest = repository->profile(token);
        auto ageLeaguesRequest = ratings->ageLeagues(token);
        std::exception_ptr failure;
        QJsonObject profile;
        try {
            profile = co_await std::move(profileRequest);
        } catch (...) {
            failure = std::current_exception();
        }
        QJsonObject ageLeagues;
        try {
            ageLeagues = co_await std::move(ageLeaguesRequest);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
        // `self` has to be tested first, because m_profileGeneration is itself a member.
        if (!self || generation != m_profileGeneration)
            co_return;
        // Rethrown only after the generation check, so the failure of an outdated load cannot turn
        // a newer load's Ready into Failed.
        if (failure)
            std::rethrow_exception(failure);
        // Only a JSON true locks: a missing field, null, 1 or the text "true" all differ in type
        // and leave it unlocked.
        m_ageLeagueLocked =
            json::map(ageLeagues.value(QLatin1String("current"))).value(QLatin1String("adminLocked")) ==
            QJsonValue(true);
        // Stored under the key that subtitle() and ratingText() read through part(); a field of
        // that name in the profile answer is overwritten.
        profile.insert(QStringLiteral("ageLeague"), ageLeagues);
        m_profile = profile;
        m_state = State::Ready;
        Q_EMIT changed();
    } catch (...) {
        // A failed token request lands here without having passed the generation check above, so
        // the check is repeated.
        if (!self || generation != m_profileGeneration)
            co_return;
        // m_profile is left alone, so after a failed reload the getters still give the previous
        // content while the state says Failed.
        m_state = State::Failed;
        Q_EMIT changed();
    }
}

QCoro::Task<> K4ProfileState::runAwardsLoad(int generation) {
    QPointer self(this);
    // A failed load leaves no awards: the preview is then absent.
    QList<AwardRow> rows;
    try {
        const auto repository = products();
        const QString token = co_await accessToken();
        if (!self)
            co_return;
        const QJsonObject answer = co_await repository->gamification(token, QString::fromLatin1(kAllAwards));
        for (const QJsonObject& award : json::maps(answer.value(QLatin1String("achievements"))))
            rows.append(awardRowOf(award));
    } catch (...) {
        // An exception partway through the rows leaves an empty list, not half of one.
        rows.clear();
    }
    if (!self || generation != m_awardsGeneration)
        co_return;
    m_awards.update(rows);
    Q_EMIT changed();
}

void K4ProfileState::openEditing(bool choosePhoto) {
    QVariantMap arguments = sessionArgument(session());
    arguments.insert(QStringLiteral("publicProfile"), part("publicProfile").toVariantMap());
    arguments.insert(QStringLiteral("privateAccount"), part("privateAccount").toVariantMap());
    arguments.insert(QStringLiteral("choosePhoto"), choosePhoto);
    arguments.insert(QStringLiteral("ageLeagueLocked"), m_ageLeagueLocked);
    m_editing.open(QStringLiteral("profileEdit"), arguments);
}

void K4ProfileState::openSettings() {
    QVariantMap arguments = sessionArgument(session());
    arguments.insert(QStringLiteral("settings"), part("settings").toVariantMap());
    arguments.insert(QStringLiteral("title"), QStringLiteral("Настройки"));
    arguments.insert(QStringLiteral("preferences"), QVariant::fromValue(m_preferences.data()));
    m_editing.open(QStringLiteral("settings"), arguments);
}

QJsonObject K4ProfileState::part(const char* key) const {
    return json::map(m_profile.value(QLatin1String(key)));
}

QString K4ProfileState::avatarKey() const {
    return textOr(part("publicProfile").value(QLatin1String("avatarKey")));
}

QString K4ProfileState::headerName() const {
    return textOr(part("publicProfile").value(QLatin1String("displayName")), QStringLiteral("Игрок"));
}

// Finds the player's leagueCode among the leagues of the same answer: code "A" with an entry
// {"code": "A", "name": "Юниоры"} gives "Юниоры". The comparison includes the JSON type, so 12
// does not match "12". The first match decides, and if its name is blank the default is used.
QString K4ProfileState::subtitle() const {
    const QJsonObject ageLeague = part("ageLeague");
    const QJsonValue code =
        json::map(ageLeague.value(QLatin1String("current"))).value(QLatin1String("leagueCode"));
    // Two undefined values compare equal, so without this test a player with no code would match a
    // league that has none.
    if (!code.isUndefined() && !code.isNull()) {
        for (const QJsonObject& league : json::maps(ageLeague.value(QLatin1String("leagues")))) {
            if (league.value(QLatin1String("code")) == code)
                return textOr(league.value(QLatin1String("name")), QStringLiteral("Ваш игровой профиль"));
        }
    }
    return QStringLiteral("Ваш игровой профиль");
}

QString K4ProfileState::city() const {
    return textOr(part("privateAccount").value(QLatin1String("city")));
}

QString K4ProfileState::ratingText() const {
    const QJsonValue ageRating =
        json::map(part("ageLeague").value(QLatin1String("current"))).value(QLatin1String("ratingTotal"));
    // Only a missing or null age rating falls through to the profile's; a rating of 0 counts as
    // present and is shown.
    if (!ageRating.isUndefined() && !ageRating.isNull())
        return json::textForm(ageRating);
    return valueText(part("stats").value(QLatin1String("rating")), QStringLiteral("—"));
}

QString K4ProfileState::winsText() const {
    return valueText(part("stats").value(QLatin1String("wins")), QStringLiteral("0"));
}

QString K4ProfileState::tournamentsText() const {
    return valueText(part("stats").value(QLatin1String("tournamentsPlayed")), QStringLiteral("0"));
}

QString K4ProfileState::nameRowText() const {
    return textOr(part("publicProfile").value(QLatin1String("displayName")), QStringLiteral("Укажите имя"));
}

QString K4ProfileState::cityRowText() const {
    return textOr(part("privateAccount").value(QLatin1String("city")), QStringLiteral("Укажите город"));
}

QString K4ProfileState::birthDateText() const {
    const std::optional<QDateTime> parsed =
        parseIsoDateTime(json::textForm(part("privateAccount").value(QLatin1String("dateOfBirth"))));
    if (!parsed)
        return QStringLiteral("Укажите дату рождения");
    // Qualified because the member of the same name, which takes no argument, hides the
    // namespace's function here.
    return velmarisa::birthDateText(parsed->date());
}

} // namespace velmarisa
