/*
 * Maps league codes to the short labels of the standings chips through a constant table built on
 * the first call.
 */
#include "league_short_name.h"

#include <QHash>

namespace velmarisa {

QString shortLeagueName(const QString& code) {
    static const QHash<QString, QString> names{
        {QStringLiteral("children"), QStringLiteral("ДЛ")},
        {QStringLiteral("school"), QStringLiteral("ШЛ")},
        {QStringLiteral("youth"), QStringLiteral("ЮЛ")},
        {QStringLiteral("student"), QStringLiteral("СЛ")},
        {QStringLiteral("young_adult"), QStringLiteral("МЛ")},
        {QStringLiteral("higher"), QStringLiteral("ВЛ")},
        {QStringLiteral("premier_b"), QStringLiteral("ПЛ-Б")},
        {QStringLiteral("premier_a"), QStringLiteral("ПЛ-А")},
        {QStringLiteral("super"), QStringLiteral("Супер")},
        {QStringLiteral("masters"), QStringLiteral("ЛМ")},
    };
    // The code serves as both key and default. The lookup is case-sensitive, so "school" gives the
    // short label while "School" comes back unchanged.
    return names.value(code, code);
}

} // namespace velmarisa
