#pragma once

#include "client_gate.h"
#include "dev_router.h"
#include "player_profiles.h"

#include <QByteArray>
#include <QHash>
#include <QString>

namespace devservice {

// The player's own record and the public avatar photos.
class ProductRoutes {
public:
    // `avatarPhotos`: WebP photos by id, served at /v1/public/avatars/<id>.webp.
    ProductRoutes(Router& router, ClientGate& gate, const PlayerProfileStore& profiles,
                  const QHash<QString, QByteArray>& avatarPhotos);

private:
    Reply avatar(const Call& call);
    Reply profile(const Call& call);

    ClientGate& m_gate;
    const PlayerProfileStore& m_profiles;
    const QHash<QString, QByteArray>& m_avatarPhotos;
};

} // namespace devservice
