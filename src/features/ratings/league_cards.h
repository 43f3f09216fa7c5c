#pragma once

#include "models/row_list_model.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>

namespace velmarisa {

// One league of the standard catalogue as its card draws it.
struct LeagueCardRow {
    // What the card offers under its lines; the view reads it as "", "withdraw", "apply" or "organiser".
    enum class Offer {
        Nothing,
        Withdraw, // an application under review: "Заявка рассматривается" and "Отозвать"
        Apply,         // "Подать заявку" or "Подать повторно"
        OrganiserOnly, // "Вступление назначает организатор"
    };

    enum Role {
        CodeRole = Qt::UserRole + 1,
        NameRole,
        BadgeAssetRole,
        DescriptionRole,
        MemberRole,
        TermsRole,
        RemainingRole,
        OfferRole,
        ApplyLabelRole,
        ApplicationIdRole,
        DialogTitleRole,
        BusyRole
    };

    QString code;
    QString name;
    QString badgeAsset;  // empty: no picture, the outlined hexagon stands instead
    QString description; // empty when absent
    bool member = false;
    QString terms;     // the rating range of a standard league, the join policy of any other
    QString remaining; // "Осталось набрать N", or empty
    Offer offer = Offer::Nothing;
    QString applyLabel;
    QString applicationId;
    QString dialogTitle; // the application dialog's title
    bool busy = false;   // this league's application or withdrawal is being sent

    bool operator==(const LeagueCardRow&) const = default;
    [[nodiscard]] QString offerKey() const;
    [[nodiscard]] static QHash<int, QByteArray> roleNames();
    [[nodiscard]] QVariant value(int role) const;
};

using LeagueCards = RowListModel<LeagueCardRow>;

// A loosely typed number of the league answers; absent and unreadable values count as 0.
[[nodiscard]] double leagueNumber(const QJsonValue& value);
// A number as the league screens print it: 1000, 12.5.
[[nodiscard]] QString leagueNumberText(double value);

// The card of one league of the answer to `leagues`, for a player with `ratingTotal`, while `busyCode` is
// the league whose request is being sent.
[[nodiscard]] LeagueCardRow leagueCardOf(const QJsonObject& league, const QJsonValue& ratingTotal,
                                         const QString& busyCode);
// The cards of the answer's leagues of one kind (STANDARD or SPECIAL), in the order received.
[[nodiscard]] QList<LeagueCardRow> leagueCardsOf(const QJsonObject& answer, const QString& kind,
                                                 const QString& busyCode);

} // namespace velmarisa
