/*
 * Turns JSON answers about sessions, e-mail addresses and account identifiers into rows for list
 * models. The sessionRowsOf(), emailRowsOf() and identifierRowsOf() functions read the fields,
 * work out the display texts once and store them in the row. A model then asks a row for its role
 * names and for the value of a role, so views receive finished strings. Nothing here keeps state
 * between calls.
 */
#include "security_rows.h"

#include "json/readers.h"

namespace velmarisa {

namespace {

// Compares type as well as value: the text "true", the number 1, null and a missing key all give
// false.
bool isTrue(const QJsonValue& value) {
    return value == QJsonValue(true);
}

} // namespace

// These names are what a QML delegate binds to. A new role needs an entry here and a case in
// value(), otherwise it is either unreachable by name or yields an invalid QVariant.
QHash<int, QByteArray> SessionRow::roleNames() {
    return {
        {SessionIdRole, "sessionId"}, {CurrentRole, "current"}, {LabelRole, "label"}, {DetailRole, "detail"}};
}

QVariant SessionRow::value(int role) const {
    switch (role) {
    case SessionIdRole:
        return sessionId;
    case CurrentRole:
        return current;
    case LabelRole:
        return label;
    case DetailRole:
        return detail;
    // Roles outside the enum, such as Qt::DisplayRole, get an invalid QVariant.
    default:
        return {};
    }
}

QHash<int, QByteArray> EmailRow::roleNames() {
    return {{AddressRole, "address"}, {VerifiedRole, "verified"}, {StatusRole, "status"}};
}

QVariant EmailRow::value(int role) const {
    switch (role) {
    case AddressRole:
        return address;
    case VerifiedRole:
        return verified;
    case StatusRole:
        return status;
    default:
        return {};
    }
}

QHash<int, QByteArray> IdentifierRow::roleNames() {
    return {{PhoneRole, "phone"}, {HintRole, "hint"}, {VerifiedRole, "verified"}, {StatusRole, "status"}};
}

QVariant IdentifierRow::value(int role) const {
    switch (role) {
    case PhoneRole:
        return phone;
    case HintRole:
        return hint;
    case VerifiedRole:
        return verified;
    case StatusRole:
        return status;
    default:
        return {};
    }
}

QString platformName(const QString& platform) {
    const QString lower = platform.toLower();
    if (lower == QLatin1String("ios"))
        return QStringLiteral("iOS");
    if (lower == QLatin1String("android"))
        return QStringLiteral("Android");
    if (lower == QLatin1String("windows"))
        return QStringLiteral("Windows");
    // Returns the original and not the lowered copy, so "Linux" keeps its capital letter.
    return platform;
}

QString deviceLabel(const QString& label, const QString& platform) {
    QString trimmed = label.trimmed();
    // A label that only repeats the platform tells the user nothing, so it falls through to the
    // made-up ones: " windows " with platform "WINDOWS" trims to "windows", matches without regard
    // to case and becomes "Компьютер Windows". Only the label is trimmed before comparing, not the
    // platform.
    if (!trimmed.isEmpty() && trimmed.compare(platform, Qt::CaseInsensitive) != 0)
        return trimmed;
    const QString lower = platform.toLower();
    if (lower == QLatin1String("ios"))
        return QStringLiteral("iPhone");
    if (lower == QLatin1String("android"))
        return QStringLiteral("Android-смартфон");
    if (lower == QLatin1String("windows"))
        return QStringLiteral("Компьютер Windows");
    // Reached when the label is of no use and the platform is empty or unknown.
    return QStringLiteral("Устройство");
}

QString providersText(const QStringList& providers) {
    if (providers.isEmpty())
        return {};
    QStringList names;
    // Matching is exact in letter case and unknown providers pass through unchanged, in the order
    // given: "google" and "other" give "Подключено: Google, other".
    for (const QString& provider : providers) {
        if (provider == QLatin1String("apple"))
            names.append(QStringLiteral("Apple"));
        else if (provider == QLatin1String("google"))
            names.append(QStringLiteral("Google"));
        else
            names.append(provider);
    }
    return QStringLiteral("Подключено: ") + names.join(QStringLiteral(", "));
}

QList<SessionRow> sessionRowsOf(const QJsonObject& sessions) {
    QList<SessionRow> rows;
    for (const QJsonObject& session : json::maps(sessions.value(QLatin1String("sessions")))) {
        const QString platform = json::textOrEmpty(session.value(QLatin1String("platform")));
        // The braces fill SessionRow by position: id, current, label, detail. Swapping two QString
        // members in the struct would still compile but mix up the texts. Platform "IOS" with
        // version "2.0" gives the detail "iOS · версия 2.0".
        rows.append({json::textOrEmpty(session.value(QLatin1String("sessionId"))),
                     isTrue(session.value(QLatin1String("current"))),
                     deviceLabel(json::textOrEmpty(session.value(QLatin1String("deviceLabel"))), platform),
                     platformName(platform) + QStringLiteral(" · версия ") +
                         json::textOrEmpty(session.value(QLatin1String("appVersion")))});
    }
    return rows;
}

QList<EmailRow> emailRowsOf(const QJsonObject& access) {
    QList<EmailRow> rows;
    for (const QJsonObject& email : json::maps(access.value(QLatin1String("emails")))) {
        // Read once so that the flag and the status text of a row cannot disagree.
        const bool verified = isTrue(email.value(QLatin1String("verified")));
        rows.append(
            {json::textOrEmpty(email.value(QLatin1String("address"))), verified,
             verified ? QStringLiteral("Почта подтверждена") : QStringLiteral("Почта не подтверждена")});
    }
    return rows;
}

QList<IdentifierRow> identifierRowsOf(const QJsonObject& profile) {
    QList<IdentifierRow> rows;
    const QJsonObject account = json::map(profile.value(QLatin1String("privateAccount")));
    for (const QJsonObject& identifier : json::maps(account.value(QLatin1String("identifiers")))) {
        const QJsonValue verifiedAt = identifier.value(QLatin1String("verifiedAt"));
        // A missing key reads as undefined and an explicit null as null; both mean not verified.
        // Any other value counts as verified, since its content is not examined.
        const bool verified = !verifiedAt.isUndefined() && !verifiedAt.isNull();
        // Only the exact text "PHONE" sets the phone flag; any other kind, or none, leaves it
        // false.
        rows.append({identifier.value(QLatin1String("kind")) == QJsonValue(QStringLiteral("PHONE")),
                     json::textOrEmpty(identifier.value(QLatin1String("displayHint"))), verified,
                     verified ? QStringLiteral("Подтверждено") : QStringLiteral("Не подтверждено")});
    }
    return rows;
}

} // namespace velmarisa
