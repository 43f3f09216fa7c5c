#pragma once

#include <QObject>

namespace velmarisa::detail {

// Tells awaiting coroutines that an outcome they wait for is now known.
class Settlement : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void settled();
};

} // namespace velmarisa::detail
