/*
 * Keeps the route table and the page count, and turns each navigation call into a signal for the
 * view. A call first checks the route or the depth, then updates the depth, and emits its request
 * last, so whoever listens to depthChanged() runs before the view is asked to push or pop.
 */
#include "navigator.h"

#include <QtDebug>

namespace velmarisa {

namespace {

// The file name up to its first dot: "pages/Lobby.qml" gives "Lobby".
QString typeName(const QUrl& page) {
    return page.fileName().section(QLatin1Char('.'), 0, 0);
}

} // namespace

Navigator::Navigator(QObject* parent) : QObject(parent) {}

void Navigator::addRoute(const QString& name, const QUrl& page) {
    m_routes.insert(name, page);
}

QVariantMap Navigator::withNavigator(QVariantMap arguments) {
    // insert() overwrites, so an argument that the caller named "navigator" is lost.
    arguments.insert(QStringLiteral("navigator"), QVariant::fromValue<QObject*>(this));
    return arguments;
}

bool Navigator::open(const QString& route, const QVariantMap& arguments) {
    const QUrl page = m_routes.value(route);
    if (page.isEmpty()) {
        qWarning() << "No page for the route" << route;
        return false;
    }
    m_observer.didPush(route, typeName(page));
    setDepth(m_depth + 1);
    Q_EMIT pushRequested(page, withNavigator(arguments));
    return true;
}

bool Navigator::replace(const QString& route, const QVariantMap& arguments) {
    const QUrl page = m_routes.value(route);
    if (page.isEmpty()) {
        qWarning() << "No page for the route" << route;
        return false;
    }
    m_observer.didReplace(route, typeName(page));
    // The depth stays as it is, because one page takes the place of another.
    Q_EMIT replaceRequested(page, withNavigator(arguments));
    return true;
}

void Navigator::back() {
    if (m_depth <= 1)
        return;
    setDepth(m_depth - 1);
    Q_EMIT popRequested(false);
}

void Navigator::backToFirst() {
    if (m_depth <= 1)
        return;
    setDepth(1);
    Q_EMIT popRequested(true);
}

void Navigator::setDepth(int depth) {
    if (depth == m_depth)
        return;
    m_depth = depth;
    Q_EMIT depthChanged();
}

} // namespace velmarisa
