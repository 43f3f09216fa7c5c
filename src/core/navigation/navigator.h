#pragma once

#include "diagnostics/qa_navigation_observer.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace velmarisa {

// The stack of pages above the first one, by route name: an area opens another's screen by naming its route
// and giving its arguments, never by the address of a file. The view (a StackView) only displays what the
// navigator asks for. Each page it opens receives the navigator as its "navigator" argument. Every push and
// replacement is reported to diagnostics; an unknown route is refused with a warning.
class Navigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application state")
    /// Pages on the stack, the first page included.
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged)

public:
    explicit Navigator(QObject* parent = nullptr);

    // The page a route opens; a route added again points at the new page.
    void addRoute(const QString& name, const QUrl& page);
    [[nodiscard]] QUrl page(const QString& name) const { return m_routes.value(name); }
    [[nodiscard]] int depth() const { return m_depth; }

    // Puts the route's page on top. False for an unknown route.
    Q_INVOKABLE bool open(const QString& route, const QVariantMap& arguments = {});
    // The route's page takes the place of the top page (a detail page becoming its lobby).
    Q_INVOKABLE bool replace(const QString& route, const QVariantMap& arguments = {});
    // Closes the top page; nothing when only the first page is left.
    Q_INVOKABLE void back();
    // Closes every page above the first one.
    Q_INVOKABLE void backToFirst();
    // Asks the owner of the session to sign out: the one way for any page, above the shell or in it.
    Q_INVOKABLE void requestSignOut() { Q_EMIT signOutRequested(); }

Q_SIGNALS:
    void depthChanged();
    void pushRequested(const QUrl& page, const QVariantMap& arguments);
    void replaceRequested(const QUrl& page, const QVariantMap& arguments);
    // `toFirst`: every page above the first one.
    void popRequested(bool toFirst);
    // A game opened above the shell was finished from its result: the shell moves on to the rating section.
    void gameResultFinished();
    // A page asked to sign out.
    void signOutRequested();

private:
    [[nodiscard]] QVariantMap withNavigator(QVariantMap arguments);
    void setDepth(int depth);

    QaNavigationObserver m_observer;
    QHash<QString, QUrl> m_routes;
    int m_depth = 1;
};

} // namespace velmarisa
