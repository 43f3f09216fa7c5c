/*
 * Maps raw values of a tournament record to Russian display texts and a trophy path, falling back
 * to a default for what it doesn't recognise. Values are brought to text with json::textForm
 * before they are looked up in function-local static tables. leaguesOf reads the league list and
 * leagueNamesOf builds on it the hash that tournamentLeagueLabel takes; eligibilityReasonCodes
 * likewise produces the set that eligibility takes.
 */
#include "tournament_labels.h"

#include "json/readers.h"

#include <QJsonArray>
#include <QStringList>

#include <array>
#include <utility>

namespace velmarisa {

namespace {

bool absent(const QJsonValue& value) {
    return value.isUndefined() || value.isNull();
}

// The static tables below copy these on their first call, so the label functions must not be
// called from another file's static initialiser, where these may not be set up yet.
const QString kLive = QStringLiteral("СЕЙЧАС В ЭФИРЕ");
const QString kFinished = QStringLiteral("ЗАВЕРШЁН");
const QString kMarathon = QStringLiteral("Эрудит-лото (марафон)");
const QString kQuickChoice = QStringLiteral("Быстрый выбор");

} // namespace

QString tournamentStatus(const QJsonObject& record) {
    static const QHash<QString, QString> labels{
        {QStringLiteral("RUNNING"), kLive},
        {QStringLiteral("IN_PROGRESS"), kLive},
        {QStringLiteral("LIVE"), kLive},
        {QStringLiteral("FINISHED"), kFinished},
        {QStringLiteral("COMPLETED"), kFinished},
        {QStringLiteral("LOBBY_OPEN"), QStringLiteral("ЛОББИ ОТКРЫТО")},
        {QStringLiteral("REGISTRATION_OPEN"), QStringLiteral("РЕГИСТРАЦИЯ")},
    };
    QJsonValue status = record.value(QLatin1String("status"));
    // "state" counts only when "status" is absent or null, not when it is merely unknown: status
    // "DRAFT" with state "LIVE" reads "СКОРО".
    if (absent(status))
        status = record.value(QLatin1String("state"));
    const QString key = absent(status) ? QString() : json::textForm(status).toUpper();
    return labels.value(key, QStringLiteral("СКОРО"));
}

QString gameMode(const QJsonValue& value) {
    static const QHash<QString, QString> labels{
        {QStringLiteral("individual"), QStringLiteral("Личный зачёт")},
        {QStringLiteral("team"), QStringLiteral("Командный")},
        {QStringLiteral("erudit-marathon"), kMarathon},
        {QStringLiteral("erudit_marathon"), kMarathon},
        {QStringLiteral("quick-choice"), kQuickChoice},
        {QStringLiteral("quick_choice"), kQuickChoice},
        {QString(), QStringLiteral("Эрудит")},
    };
    const QString key = absent(value) ? QString() : json::textForm(value).toLower();
    // The key is also the default, so "Blitz" comes back as "blitz", while an absent value finds
    // the QString() entry and reads "Эрудит".
    return labels.value(key, key);
}

QString eligibility(const QSet<QString>& reasonCodes) {
    // An array and not a hash, because its order is the priority: with REGISTRATION_CLOSED and
    // CAPACITY_REACHED both present, the first match gives "Регистрация закрыта". The size must
    // follow the list, since a missing entry would become a pair of empty strings.
    static const std::array<std::pair<QString, QString>, 6> messages{{
        {QStringLiteral("AUTHOR_PARTICIPATION_FORBIDDEN"),
         QStringLiteral("Вы автор этого турнира. Участие может разрешить администратор.")},
        {QStringLiteral("UPGRADE_REQUIRED"),
         QStringLiteral("Для этого турнира обновите Велмарису до последней версии")},
        {QStringLiteral("PROFILE_INCOMPLETE"),
         QStringLiteral("Для участия заполните в профиле имя, фамилию, город и дату рождения")},
        {QStringLiteral("REGISTRATION_CLOSED"), QStringLiteral("Регистрация закрыта")},
        {QStringLiteral("CAPACITY_REACHED"), QStringLiteral("Все места заняты")},
        {QStringLiteral("AGE_RESTRICTED"), QStringLiteral("Турнир недоступен для вашей возрастной группы")},
    }};
    for (const auto& [code, message] : messages) {
        if (reasonCodes.contains(code))
            return message;
    }
    return QStringLiteral("Участие сейчас недоступно");
}

QString tournamentLeagueLabel(const QJsonValue& allowedLeagueCodes,
                              const QHash<QString, QString>& leagueNames) {
    const QJsonArray codes = allowedLeagueCodes.toArray();
    if (!allowedLeagueCodes.isArray() || codes.isEmpty())
        return QStringLiteral("Все лиги");
    QStringList names;
    for (const QJsonValue code : codes) {
        const auto name = leagueNames.constFind(json::textForm(code));
        // One unknown or blank name replaces the whole list: if only the first of two codes is
        // known, its name is not shown alone, which would hide the other league.
        if (name == leagueNames.cend() || name->trimmed().isEmpty())
            return QStringLiteral("Для участников выбранных лиг");
        // Different codes may share a name; it is listed once, at its first place.
        if (!names.contains(*name))
            names.append(*name);
    }
    return names.join(QStringLiteral(" · "));
}

QString tournamentTrophyAsset(const QJsonValue& trophyKey) {
    static const QSet<QString> keys = [] {
        QSet<QString> all;
        // Gives "trophy-01" to "trophy-10", padded to two digits. Only a key from this set enters
        // the path, so arbitrary record text never does.
        for (int i = 1; i <= 10; ++i)
            all.insert(QStringLiteral("trophy-%1").arg(i, 2, 10, QLatin1Char('0')));
        return all;
    }();
    const QString text = json::textForm(trophyKey);
    const QString key = keys.contains(text) ? text : QStringLiteral("trophy-01");
    return QStringLiteral("assets/production_visuals/v4/trophies/") + key + QStringLiteral(".webp");
}

QSet<QString> eligibilityReasonCodes(const QJsonObject& record) {
    QSet<QString> codes;
    const QJsonObject eligibility = json::map(record.value(QLatin1String("eligibility")));
    // A missing or non-array value gives an empty array and so an empty set, for which eligibility
    // returns its general message.
    for (const QJsonValue code : eligibility.value(QLatin1String("reasonCodes")).toArray())
        codes.insert(json::textForm(code));
    return codes;
}

QList<std::pair<QString, QString>> leaguesOf(const QJsonObject& leagues) {
    QList<std::pair<QString, QString>> entries;
    for (const QJsonValue value : leagues.value(QLatin1String("leagues")).toArray()) {
        // An element that isn't an object becomes an empty one, so each array element still yields
        // exactly one pair.
        const QJsonObject league = value.toObject();
        entries.append({json::textForm(league.value(QLatin1String("code"))),
                        json::textForm(league.value(QLatin1String("name")))});
    }
    return entries;
}

QHash<QString, QString> leagueNamesOf(const QJsonObject& leagues) {
    QHash<QString, QString> names;
    // When a code occurs twice, the later name replaces the earlier one.
    for (const auto& [code, name] : leaguesOf(leagues))
        names.insert(code, name);
    return names;
}

} // namespace velmarisa
