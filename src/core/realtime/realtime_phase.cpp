/*
 * Looks up phase names in the meta-enum that Q_ENUM_NS registers in the header.
 */
#include "realtime_phase.h"

#include <QMetaEnum>

namespace velmarisa {

QString realtimePhaseName(RealtimePhase phase) {
    return QString::fromLatin1(QMetaEnum::fromType<RealtimePhase>().valueToKey(static_cast<int>(phase)));
}

} // namespace velmarisa
