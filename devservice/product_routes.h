#pragma once

#include "client_gate.h"
#include "dev_clock.h"
#include "dev_router.h"
#include "league_book.h"
#include "player_profiles.h"
#include "rating_world.h"

#include <QByteArray>
#include <QHash>
#include <QString>

namespace devservice {

// The player's own record, its edits, the interface settings, the own avatar photo and the public avatars.
class ProductRoutes {
public:
    // `avatarPhotos`: pictures by id, served at /v1/public/avatars/<id>.webp; uploads are added to it.
    ProductRoutes(Router& router, ClientGate& gate, PlayerProfileStore& profiles, const LeagueBook& leagues,
                  const RatingWorld& ratings, const DevClock& clock,
                  QHash<QString, QByteArray>& avatarPhotos);

private:
    // One accepted photo upload, kept under its request id so that a repeat is answered as the first.
    struct Upload {
        QString avatarKey;
        QByteArray digest;
    };

    Reply avatar(const Call& call);
    Reply profile(const Call& call);
    Reply updateProfile(const Call& call);
    Reply updateSettings(const Call& call);
    Reply uploadAvatar(const Call& call);
    [[nodiscard]] QJsonObject profileRecord(const Account& account) const;
    [[nodiscard]] QJsonObject statsOf(const QString& accountId) const;

    ClientGate& m_gate;
    PlayerProfileStore& m_profiles;
    const LeagueBook& m_leagues;
    const RatingWorld& m_ratings;
    const DevClock& m_clock;
    QHash<QString, QByteArray>& m_avatarPhotos;
    // By account id, then by request id.
    QHash<QString, QHash<QString, Upload>> m_uploads;
};

} // namespace devservice
