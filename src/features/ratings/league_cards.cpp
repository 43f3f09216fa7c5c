/*
 * Turns a league answer into cards of one kind, with wording, badge and possible action decided up
 * front. leagueCardsOf() filters by kind and passes the player's rating total to leagueCardOf(),
 * which takes one of two paths. A STANDARD league is described by its rating range and the points
 * still lacking, the others by their join policy and the state of the player's application.
 */
#include "league_cards.h"

#include "format/league_badges.h"
#include "rating_labels.h"
#include "json/readers.h"

#include <QJsonArray>
#include <QLocale>

namespace velmarisa {

namespace {

// Keeps an absent value apart from an empty text for the badge lookup.
std::optional<QString> optionalText(const QJsonValue& value) {
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return json::textForm(value);
}

QString joinPolicyText(const QJsonValue& policy) {
    const QString value = policy.toString();
    if (value == QLatin1String("APPLICATION"))
        return QStringLiteral("Вступление по заявке");
    if (value == QLatin1String("ADMIN_ONLY"))
        return QStringLiteral("По приглашению организатора");
    // Reached by any other policy, a missing one included; leagueCardOf() sets no offer for these.
    return QStringLiteral("Автоматическое вступление");
}

} // namespace

QHash<int, QByteArray> LeagueCardRow::roleNames() {
    return {{CodeRole, "code"},
            {NameRole, "name"},
            {BadgeAssetRole, "badgeAsset"},
            {DescriptionRole, "description"},
            {MemberRole, "member"},
            {TermsRole, "terms"},
            {RemainingRole, "remaining"},
            {OfferRole, "offer"},
            {ApplyLabelRole, "applyLabel"},
            {ApplicationIdRole, "applicationId"},
            {DialogTitleRole, "dialogTitle"},
            {BusyRole, "busy"}};
}

QVariant LeagueCardRow::value(int role) const {
    switch (role) {
    case CodeRole:
        return code;
    case NameRole:
        return name;
    case BadgeAssetRole:
        return badgeAsset;
    case DescriptionRole:
        return description;
    case MemberRole:
        return member;
    case TermsRole:
        return terms;
    case RemainingRole:
        return remaining;
    case OfferRole:
        return offerKey();
    case ApplyLabelRole:
        return applyLabel;
    case ApplicationIdRole:
        return applicationId;
    case DialogTitleRole:
        return dialogTitle;
    case BusyRole:
        return busy;
    default:
        return {};
    }
}

QString LeagueCardRow::offerKey() const {
    switch (offer) {
    case Offer::Withdraw:
        return QStringLiteral("withdraw");
    case Offer::Apply:
        return QStringLiteral("apply");
    case Offer::OrganiserOnly:
        return QStringLiteral("organiser");
    case Offer::Nothing:
        // Leaves the switch for the empty key below, so the view gets no action word.
        break;
    }
    return {};
}

double leagueNumber(const QJsonValue& value) {
    // JSON numbers, whole or not, take this branch and keep their fraction; only other kinds of
    // value go through json::toInt().
    if (value.isDouble())
        return value.toDouble();
    return static_cast<double>(json::toInt(value));
}

QString leagueNumberText(double value) {
    // Gives the shortest digits that read back as the same double: 12.5 becomes "12.5", with a
    // point whatever the user's locale.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

LeagueCardRow leagueCardOf(const QJsonObject& league, const QJsonValue& ratingTotal,
                           const QString& busyCode) {
    LeagueCardRow row;
    const QJsonValue code = league.value(QLatin1String("code"));
    row.code = valueText(code, QString());
    row.name = valueText(league.value(QLatin1String("name")), QString());
    row.badgeAsset =
        leagueBadgeAsset(optionalText(league.value(QLatin1String("badgeKey"))), optionalText(code))
            .value_or(QString());
    row.description = valueText(league.value(QLatin1String("description")), QString());
    row.member = league.value(QLatin1String("membership")).isObject();
    row.dialogTitle = QStringLiteral("Заявка в «") + row.name + QStringLiteral("»");
    // The first test matters for a league without a code: its empty code would equal an empty
    // busyCode, and the card would look busy with no request running.
    row.busy = !busyCode.isEmpty() && busyCode == row.code;

    const bool standard = league.value(QLatin1String("kind")).toString() == QLatin1String("STANDARD");
    if (standard) {
        const QJsonValue maxRating = league.value(QLatin1String("maxRating"));
        const double minRating = leagueNumber(league.value(QLatin1String("minRating")));
        const QString from = leagueNumberText(minRating);
        // minRating 1200 with maxRating 1499 gives "1200–1499 рейтинга"; without an upper bound it
        // reads "от 1200 рейтинга".
        row.terms = maxRating.isUndefined() || maxRating.isNull()
                        ? QStringLiteral("от ") + from + QStringLiteral(" рейтинга")
                        : from + QStringLiteral("–") + leagueNumberText(leagueNumber(maxRating)) +
                              QStringLiteral(" рейтинга");
        const double total = leagueNumber(ratingTotal);
        // For minRating 1200 and a total of 1150 this says "Осталось набрать 50". A total equal to
        // the minimum adds no such line.
        if (!row.member && total < minRating)
            row.remaining = QStringLiteral("Осталось набрать ") + leagueNumberText(minRating - total);
        // Standard leagues return before the offers, so a joinPolicy in their data has no effect.
        return row;
    }

    const QJsonValue policy = league.value(QLatin1String("joinPolicy"));
    row.terms = joinPolicyText(policy);
    // A member's card keeps the terms but gets no offer, whatever application the data holds.
    if (row.member)
        return row;
    if (policy.toString() == QLatin1String("APPLICATION")) {
        const QJsonObject application = json::map(league.value(QLatin1String("application")));
        const QString status = application.value(QLatin1String("status")).toString();
        if (status == QLatin1String("PENDING")) {
            row.offer = LeagueCardRow::Offer::Withdraw;
            // Filled only for a pending application, the one state that can be withdrawn.
            row.applicationId = valueText(application.value(QLatin1String("id")), QString());
        } else {
            // A missing application and any status but PENDING end here; only REJECTED changes the
            // label.
            row.offer = LeagueCardRow::Offer::Apply;
            row.applyLabel = status == QLatin1String("REJECTED") ? QStringLiteral("Подать повторно")
                                                                 : QStringLiteral("Подать заявку");
        }
    } else if (policy.toString() == QLatin1String("ADMIN_ONLY")) {
        row.offer = LeagueCardRow::Offer::OrganiserOnly;
    }
    return row;
}

QList<LeagueCardRow> leagueCardsOf(const QJsonObject& answer, const QString& kind, const QString& busyCode) {
    QList<LeagueCardRow> rows;
    // Read once and handed to each card as raw JSON; only the standard path converts it to a
    // number.
    const QJsonValue ratingTotal = answer.value(QLatin1String("ratingTotal"));
    for (const QJsonObject& league : json::maps(answer.value(QLatin1String("leagues")))) {
        if (league.value(QLatin1String("kind")).toString() == kind)
            rows.append(leagueCardOf(league, ratingTotal, busyCode));
    }
    return rows;
}

} // namespace velmarisa
