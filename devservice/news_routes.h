#pragma once

#include "client_gate.h"
#include "dev_clock.h"
#include "dev_router.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

namespace devservice {

// The service's news: the newest items for the home screen, one item by its slug, and their pictures.
class NewsRoutes {
public:
    // The items are dated back from the clock's time at start-up, so the feed always looks recent.
    NewsRoutes(Router& router, ClientGate& gate, const DevClock& clock);

    struct Item {
        QString slug;
        QString title;
        QString excerpt;
        QString body;
        QDateTime publishedAt;
    };

private:
    Reply list(const Call& call);
    Reply detail(const Call& call);
    Reply picture(const Call& call);

    ClientGate& m_gate;
    QList<Item> m_items;                   // newest first
    QHash<QString, QByteArray> m_pictures; // PNG by slug, drawn on first request
};

} // namespace devservice
