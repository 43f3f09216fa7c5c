#pragma once

#include "models/row_list_model.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QVariant>

namespace velmarisa {

// One signed-in device of "Активные устройства".
struct SessionRow {
    enum Role { SessionIdRole = Qt::UserRole + 1, CurrentRole, LabelRole, DetailRole };

    QString sessionId;
    bool current = false;
    QString label;  // "Компьютер Windows", or the device's own label
    QString detail; // "Windows · версия 1.1.7"

    bool operator==(const SessionRow&) const = default;
    [[nodiscard]] static QHash<int, QByteArray> roleNames();
    [[nodiscard]] QVariant value(int role) const;
};

// One sign-in e-mail address.
struct EmailRow {
    enum Role { AddressRole = Qt::UserRole + 1, VerifiedRole, StatusRole };

    QString address;
    bool verified = false;
    QString status; // "Почта подтверждена" or "Почта не подтверждена"

    bool operator==(const EmailRow&) const = default;
    [[nodiscard]] static QHash<int, QByteArray> roleNames();
    [[nodiscard]] QVariant value(int role) const;
};

// One identifier of the private account (a phone number or an address), shown by its hint only.
struct IdentifierRow {
    enum Role { PhoneRole = Qt::UserRole + 1, HintRole, VerifiedRole, StatusRole };

    bool phone = false;
    QString hint;
    bool verified = false;
    QString status; // "Подтверждено" or "Не подтверждено"

    bool operator==(const IdentifierRow&) const = default;
    [[nodiscard]] static QHash<int, QByteArray> roleNames();
    [[nodiscard]] QVariant value(int role) const;
};

using SessionRows = RowListModel<SessionRow>;
using EmailRows = RowListModel<EmailRow>;
using IdentifierRows = RowListModel<IdentifierRow>;

// "iOS", "Android" or "Windows" for those platforms in any letter case; any other platform as it is.
[[nodiscard]] QString platformName(const QString& platform);
// The device's own label, trimmed, unless it is empty or merely the platform's name; else a label made
// from the platform.
[[nodiscard]] QString deviceLabel(const QString& label, const QString& platform);
// "Подключено: Google, Apple"; empty without providers.
[[nodiscard]] QString providersText(const QStringList& providers);

// The rows of the answers, in the order given; entries that are not objects are skipped.
[[nodiscard]] QList<SessionRow> sessionRowsOf(const QJsonObject& sessions);
[[nodiscard]] QList<EmailRow> emailRowsOf(const QJsonObject& access);
[[nodiscard]] QList<IdentifierRow> identifierRowsOf(const QJsonObject& profile);

} // namespace velmarisa
