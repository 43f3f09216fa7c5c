/*
 * Resolves league codes to badge pictures and display names through fixed tables built on first
 * use. A badge is sought first by the badge key, then by reading the league code itself as a badge
 * name, and last through the table from codes to badges. A new league code needs an entry in both
 * the badge table and the name table.
 */
#include "league_badges.h"

#include "json/readers.h"

#include <QHash>
#include <QSet>

namespace velmarisa {

std::optional<QString> leagueBadgeAsset(const std::optional<QString>& badgeKey,
                                        const std::optional<QString>& leagueCode) {
    static const QSet<QString> badges{
        QStringLiteral("novice"),    QStringLiteral("bronze"), QStringLiteral("silver"),
        QStringLiteral("gold"),      QStringLiteral("elite"),  QStringLiteral("diamond"),
        QStringLiteral("legendary"),
    };
    // Several leagues share a badge, as "super" and "masters" do. The values are not checked
    // against the set above, so each must match the file name of a picture.
    static const QHash<QString, QString> badgeOfLeague{
        {QStringLiteral("children"), QStringLiteral("novice")},
        {QStringLiteral("school"), QStringLiteral("bronze")},
        {QStringLiteral("youth"), QStringLiteral("silver")},
        {QStringLiteral("student"), QStringLiteral("gold")},
        {QStringLiteral("young_adult"), QStringLiteral("elite")},
        {QStringLiteral("higher"), QStringLiteral("diamond")},
        {QStringLiteral("premier_b"), QStringLiteral("elite")},
        {QStringLiteral("premier_a"), QStringLiteral("diamond")},
        {QStringLiteral("super"), QStringLiteral("legendary")},
        {QStringLiteral("masters"), QStringLiteral("legendary")},
    };
    // A missing key becomes an empty string, which is not in the set, so the choice falls to the
    // league code.
    QString key = badgeKey.value_or(QString()).trimmed();
    // 7 is the length of "league-", so " league-gold " is trimmed and cut to "gold". The league
    // code gets neither step and must match exactly.
    const qsizetype prefix = key.indexOf(QLatin1String("league-"));
    if (prefix >= 0)
        key.remove(prefix, 7);
    const QString code = leagueCode.value_or(QString());
    QString badge;
    if (badges.contains(key))
        badge = key;
    else if (badges.contains(code))
        badge = code;
    else
        badge = badgeOfLeague.value(code);
    // The table returns an empty string for an unknown code; without this check the path would be
    // "assets/league_badges/.png".
    if (badge.isEmpty())
        return std::nullopt;
    return QStringLiteral("assets/league_badges/") + badge + QStringLiteral(".png");
}

QString publicLeagueName(const QJsonValue& code) {
    static const QHash<QString, QString> names{
        {QStringLiteral("children"), QStringLiteral("Детская лига")},
        {QStringLiteral("school"), QStringLiteral("Школьная лига")},
        {QStringLiteral("youth"), QStringLiteral("Юношеская лига")},
        {QStringLiteral("student"), QStringLiteral("Студенческая лига")},
        {QStringLiteral("young_adult"), QStringLiteral("Молодёжная лига")},
        {QStringLiteral("higher"), QStringLiteral("Высшая лига")},
        {QStringLiteral("premier_b"), QStringLiteral("Премьер-лига «Б»")},
        {QStringLiteral("premier_a"), QStringLiteral("Премьер-лига «А»")},
        {QStringLiteral("super"), QStringLiteral("Суперлига")},
        {QStringLiteral("masters"), QStringLiteral("Лига мастеров")},
    };
    return names.value(json::textForm(code), QStringLiteral("Лига"));
}

} // namespace velmarisa
