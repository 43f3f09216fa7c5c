#pragma once

#include "navigator.h"

#include <QPointer>

#include <functional>
#include <optional>

namespace velmarisa {

// A page that a screen opens and wants to hear about once it is closed (to load again what the page may
// have changed): once the navigator is back at the depth the page was opened from, `onClosed` runs, once.
// Lives inside its owner, whose lifetime bounds the connection to the navigator.
class PageReturn {
public:
    PageReturn(QObject* owner, std::function<void()> onClosed)
        : m_owner(owner), m_onClosed(std::move(onClosed)) {}
    ~PageReturn() { QObject::disconnect(m_connection); }
    PageReturn(const PageReturn&) = delete;
    PageReturn& operator=(const PageReturn&) = delete;

    [[nodiscard]] Navigator* navigator() const { return m_navigator; }
    // False when it is the navigator already set.
    bool setNavigator(Navigator* navigator);
    // Opens the route's page; nothing is awaited without a navigator or for an unknown route.
    void open(const QString& route, const QVariantMap& arguments);

private:
    QObject* m_owner;
    std::function<void()> m_onClosed;
    QPointer<Navigator> m_navigator;
    QMetaObject::Connection m_connection;
    // The navigator's depth below the opened page; none while no page of ours is open.
    std::optional<int> m_returnDepth;
};

} // namespace velmarisa
