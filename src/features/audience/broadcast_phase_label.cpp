/*
 * Maps a phase code to its Russian label through a table built on the first call.
 */
#include "broadcast_phase_label.h"

#include <QHash>

namespace velmarisa {

QString broadcastPhaseLabel(const QJsonValue& phase) {
    static const QHash<QString, QString> labels{
        {QStringLiteral("WAITING"), QStringLiteral("ожидание")},
        {QStringLiteral("QUESTION"), QStringLiteral("идёт вопрос")},
        {QStringLiteral("ACTIVE"), QStringLiteral("идёт вопрос")},
        {QStringLiteral("INTERMISSION"), QStringLiteral("перерыв")},
        {QStringLiteral("FINISHED"), QStringLiteral("завершён")},
    };
    // A phase that is not text, null and missing included, finds no entry and gets the default.
    return labels.value(phase.toString(), QStringLiteral("синхронизация"));
}

} // namespace velmarisa
