/*
 * Remembers the depth at which a page was opened and calls back when the navigator returns to it.
 */
#include "page_return.h"

namespace velmarisa {

bool PageReturn::setNavigator(Navigator* navigator) {
    if (m_navigator == navigator)
        return false;
    QObject::disconnect(m_connection);
    m_navigator = navigator;
    m_returnDepth.reset();
    if (navigator) {
        m_connection = QObject::connect(navigator, &Navigator::depthChanged, m_owner, [this] {
            // Opened from depth 2, the page sits at 3. Going from 4 back to 3 is ignored; 2
            // counts, and so does 1 after backToFirst().
            if (!m_returnDepth || !m_navigator || m_navigator->depth() > *m_returnDepth)
                return;
            // Cleared before the callback, which may itself open a page and set a new depth.
            m_returnDepth.reset();
            m_onClosed();
        });
    }
    return true;
}

void PageReturn::open(const QString& route, const QVariantMap& arguments) {
    if (!m_navigator)
        return;
    // Read before opening, since a successful open() raises the depth.
    const int depth = m_navigator->depth();
    if (m_navigator->open(route, arguments))
        m_returnDepth = depth;
}

} // namespace velmarisa
