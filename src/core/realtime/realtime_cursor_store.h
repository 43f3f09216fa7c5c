#pragma once

#include <QHash>
#include <QString>

namespace velmarisa {

// Last accepted sequences per owner and stream, in memory. Each screen makes a fresh store, so cursors
// outlive reconnections within a screen but not the screen.
class MemoryRealtimeCursorStore {
public:
    // A copy of the owner's cursors (stream id → sequence); empty for an unknown owner.
    [[nodiscard]] QHash<QString, qint64> load(const QString& ownerKey) const {
        return m_cursors.value(ownerKey);
    }
    void save(const QString& ownerKey, const QString& streamId, qint64 sequence) {
        m_cursors[ownerKey].insert(streamId, sequence);
    }

private:
    QHash<QString, QHash<QString, qint64>> m_cursors;
};

} // namespace velmarisa
