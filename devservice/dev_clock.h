#pragma once

#include <QDateTime>

namespace devservice {

// Wall time of the service. Tests move it forward to reach expiry without waiting.
class DevClock {
public:
    [[nodiscard]] QDateTime now() const { return QDateTime::currentDateTimeUtc().addSecs(m_offsetSeconds); }
    void advance(qint64 seconds) { m_offsetSeconds += seconds; }

private:
    qint64 m_offsetSeconds = 0;
};

} // namespace devservice
