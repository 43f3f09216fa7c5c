/*
 * Turns raw rating values (scope codes, hundredths of a per cent, deltas, loose JSON values) into
 * the strings the screens print, without keeping any state besides a constant label table.
 */
#include "rating_labels.h"

#include "json/readers.h"

#include <QHash>

namespace velmarisa {

QString scopeLabel(const QString& scopeType) {
    static const QHash<QString, QString> labels{
        {QStringLiteral("GLOBAL"), QStringLiteral("Общий")},
        {QStringLiteral("LEAGUE"), QStringLiteral("Лига")},
        {QStringLiteral("SEASON"), QStringLiteral("Сезон")},
        {QStringLiteral("SEASON_GLOBAL"), QStringLiteral("Сезон")},
        {QStringLiteral("SEASON_LEAGUE"), QStringLiteral("Сезон · лига")},
    };
    // A scope type missing from the table still gets the generic label, so the result is not
    // empty.
    return labels.value(scopeType, QStringLiteral("Рейтинг"));
}

QString accuracyText(const QJsonValue& basisPoints) {
    if (!basisPoints.isDouble())
        return {};
    // QString::number with the shortest representation prints 87.5 as "87.5" and 90 as "90".
    QString text = QString::number(basisPoints.toDouble() / 100.0, 'g', QLocale::FloatingPointShortest);
    // Whole per cents come out without a point, so 9000 becomes "90" and then "90.0". The checks
    // for "e" and "n" keep the suffix off exponent forms, inf and nan.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) &&
        !text.contains(QLatin1Char('n')))
        text += QStringLiteral(".0");
    return text;
}

QString signedDelta(qint64 delta) {
    return delta >= 0 ? QLatin1Char('+') + QString::number(delta) : QString::number(delta);
}

QString valueText(const QJsonValue& value, const QString& absent) {
    if (value.isUndefined() || value.isNull())
        return absent;
    return json::textForm(value);
}

} // namespace velmarisa
