#pragma once

#include "k4_favorite_store.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace velmarisa {

// The favourite marks for the views: the ids last read from the favourite store, re-read on demand and
// after every toggle. One instance per storage (that is, per session) is shared by every screen, so a heart
// set on one screen shows on all of them. Storage failures leave the shown marks as they were.
class K4Favorites : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a tournament screen")
    /// The favourite tournament ids, in the order of adding; empty until the first read completes.
    Q_PROPERTY(QStringList ids READ ids NOTIFY idsChanged)

public:
    explicit K4Favorites(std::shared_ptr<SecureStorage> storage, QObject* parent = nullptr);

    // The marks of this storage, shared with every other screen that asks for them while one holds them.
    [[nodiscard]] static std::shared_ptr<K4Favorites> shared(const std::shared_ptr<SecureStorage>& storage);

    [[nodiscard]] const QStringList& ids() const { return m_ids; }
    Q_INVOKABLE [[nodiscard]] bool contains(const QString& tournamentId) const {
        return m_ids.contains(tournamentId);
    }

    // Reads the store again.
    Q_INVOKABLE void reload();
    // Flips the mark of one tournament; toggled tells the new state once it is stored.
    Q_INVOKABLE void toggle(const QString& tournamentId);

    [[nodiscard]] QCoro::Task<> reloadNow();
    [[nodiscard]] QCoro::Task<bool> toggleNow(QString tournamentId);

Q_SIGNALS:
    void idsChanged();
    void toggled(const QString& tournamentId, bool favorite);

private:
    void setIds(QStringList ids);

    K4FavoriteStore m_store;
    QStringList m_ids;
};

} // namespace velmarisa
