/*
 * Decides from an award's JSON which picture it gets and whether it is done. The path joins an
 * identity, taken from the first source that gives a known one, with a suffix that depends on
 * completion. Completion has three signs tried in turn, the last being progress at its target. The
 * functions keep no state beyond constant tables built on first use.
 */
#include "award_rules.h"

#include "json/readers.h"

#include <QHash>
#include <QSet>

namespace velmarisa {

namespace {

// Identities that may go into a picture path as they stand. A badge key or stable code outside
// this set isn't used directly, so a new picture needs its name here first.
const QSet<QString>& knownIdentities() {
    static const QSet<QString> identities{
        QStringLiteral("first_flight"),  QStringLiteral("first_victory"),  QStringLiteral("tournament_10"),
        QStringLiteral("tournament_50"), QStringLiteral("wins_10"),        QStringLiteral("wins_50"),
        QStringLiteral("podium_10"),     QStringLiteral("correct_100"),    QStringLiteral("correct_500"),
        QStringLiteral("correct_1000"),  QStringLiteral("accuracy_80"),    QStringLiteral("accuracy_100"),
        QStringLiteral("streak_5"),      QStringLiteral("streak_10"),      QStringLiteral("rating_1000"),
        QStringLiteral("rating_2500"),   QStringLiteral("marathon_first"), QStringLiteral("marathon_25"),
    };
    return identities;
}

QString text(const QJsonValue& value) {
    return value.isString() ? value.toString() : QString();
}

// A stored 0 stays 0 and doesn't become the default, which matters for "target", where the default
// is 1.
double number(const QJsonValue& value, double absent) {
    if (value.isDouble())
        return value.toDouble();
    if (value.isUndefined() || value.isNull())
        return absent;
    return double(json::toInt(value));
}

} // namespace

QString awardIdentity(const QJsonObject& award) {
    // Older awards name their picture by a badge key of their own.
    static const QHash<QString, QString> olderBadgeKeys{
        {QStringLiteral("badge-wins"), QStringLiteral("first_victory")},
        {QStringLiteral("qa-first-win"), QStringLiteral("first_victory")},
        {QStringLiteral("badge-accuracy"), QStringLiteral("accuracy_80")},
        {QStringLiteral("badge-scholar"), QStringLiteral("correct_100")},
        {QStringLiteral("badge-marathon"), QStringLiteral("marathon_first")},
        {QStringLiteral("badge-expert"), QStringLiteral("rating_1000")},
        {QStringLiteral("badge-speed"), QStringLiteral("streak_5")},
    };
    // A key or code that isn't a string becomes empty and matches none of the tests below.
    QString key = text(json::map(award.value(QLatin1String("badge"))).value(QLatin1String("key")));
    QString code = text(award.value(QLatin1String("stableCode")));
    // The order of the tests is the precedence. Key "badge-wins" with code "wins_10" gives
    // wins_10, because a known code beats an older key; with an unknown code the same key gives
    // first_victory.
    if (knownIdentities().contains(key))
        return key;
    if (knownIdentities().contains(code))
        return code;
    if (const auto older = olderBadgeKeys.constFind(key); older != olderBadgeKeys.cend())
        return *older;
    if (code == QLatin1String("iphone_qa_first_win"))
        return QStringLiteral("first_victory");
    return QStringLiteral("first_flight");
}

bool awardReached(const QJsonObject& award) {
    // Without any progress this compares 0 with 1 and gives false; 5 of 5 gives true, since
    // equality is enough.
    const QJsonObject progress = json::map(award.value(QLatin1String("progress")));
    return number(progress.value(QLatin1String("current")), 0) >=
           number(progress.value(QLatin1String("target")), 1);
}

bool awardComplete(const QJsonObject& award) {
    const QJsonValue earnedAt = award.value(QLatin1String("earnedAt"));
    // The value isn't parsed: anything except null or a missing key counts as earned.
    if (!earnedAt.isUndefined() && !earnedAt.isNull())
        return true;
    if (json::map(award.value(QLatin1String("progress"))).value(QLatin1String("completed")).toBool())
        return true;
    return awardReached(award);
}

QString arenaAwardAsset(const QJsonObject& award) {
    QString suffix;
    if (!awardComplete(award)) {
        // Either sign is enough for "_secret". With identity wins_10 at 3 of 10 the file is
        // wins_10_locked.png, or wins_10_secret.png for a hidden award, and wins_10.png once
        // complete.
        const bool secret =
            award.value(QLatin1String("visibility")).toString() == QLatin1String("HIDDEN_UNTIL_EARNED") ||
            award.value(QLatin1String("title")).toString() == QStringLiteral("Секретное достижение");
        suffix = secret ? QStringLiteral("_secret") : QStringLiteral("_locked");
    }
    return QStringLiteral("assets/production_visuals/achievements/v2/") + awardIdentity(award) + suffix +
           QStringLiteral(".png");
}

} // namespace velmarisa
