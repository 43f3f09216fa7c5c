// The league catalogue on screen: a player applies to a special league with a comment and sees the
// application under review once the catalogue has loaded again.
#include "gui_test_main.h"
#include "navigation/navigator.h"
#include "screen_routes.h"
#include "scripted_token_provider.h"
#include "stub_service.h"
#include "test_session.h"
#include "velmarisa_modules.h"

#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace velmarisa;

namespace {

// Builds the reply of the catalogue endpoint. With an empty status the club has no application key
// at all, which stands for a player who has not applied; with "PENDING" it carries application
// app-1 in that state.
QJsonObject catalogue(const QString& clubStatus) {
    QJsonObject club{
        {"code", "club"}, {"kind", "SPECIAL"}, {"name", "Клуб знатоков"}, {"joinPolicy", "APPLICATION"}};
    if (!clubStatus.isEmpty())
        club.insert("application", QJsonObject{{"id", "app-1"}, {"status", clubStatus}});
    // The total of 640 lies inside the bronze range of 0 to 999, so the standard league matches
    // the player's rating.
    return {{"ratingTotal", 640},
            {"leagues", QJsonArray{QJsonObject{{"code", "bronze"},
                                               {"kind", "STANDARD"},
                                               {"name", "Бронзовая"},
                                               {"minRating", 0},
                                               {"maxRating", 999},
                                               {"membership", QJsonObject{}}},
                                   club}}};
}

// The first shown item of that name in the visual tree (repeated delegates and popups included).
QQuickItem* visibleItem(QQuickItem* root, const QString& name) {
    // A hidden item ends the search of its whole branch. A null root gives null, so the result of
    // one lookup can be passed to the next without a check between them.
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = visibleItem(child, name))
            return found;
    }
    return nullptr;
}

// Types the text into the focused item as a keyboard does, one character at a time.
void type(QQuickWindow& window, const QString& text) {
    // The key code is unknown and the character travels as the event's text, which is what a text
    // field inserts. sendEvent delivers at once, so the field has its new content when this
    // function returns.
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(&window, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(&window, &release);
    }
}

void click(QQuickWindow& window, QQuickItem* item) {
    // The mouse event needs window coordinates, not the item's own. An unscaled item of 100 by 40
    // placed at (20, 300) is clicked at (70, 320).
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
}

} // namespace

// Scripted replies stand in for the service, so the test decides when the catalogue changes: it
// shows the club without an application, and switches to one under review when the application is
// posted.
class TestLeagueCatalogUi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void applyWithACommentAndSeeItUnderReview() {
        // The locals are destroyed in reverse order: the view goes first, then the navigator,
        // window and engine, and last the session, its tokens and the service.
        StubService service;
        ScriptedTokenProvider tokens;
        auto session = testSession(service.port(), tokens);
        // The age leagues answer 404, and the catalogue still has to show the club.
        service.on("/v1/player/age-leagues", StubService::Reply::json(404, {}));
        service.on("/v1/player/leagues", StubService::Reply::json(200, catalogue({})));
        const QString applications = QStringLiteral("/v1/player/leagues/club/applications");
        // The catalogue reply is replaced inside the handler, so a catalogue read before the
        // application arrives cannot contain it. The pending state on screen therefore proves a
        // second load.
        service.on(applications, [&service](const StubService::Request&) {
            service.on("/v1/player/leagues", StubService::Reply::json(200, catalogue("PENDING")));
            return StubService::Reply::json(201, {{"id", "app-1"}});
        });

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral(VELMARISA_QML_DIR));
        QQuickWindow window;
        window.resize(900, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        Navigator navigator;
        addScreenRoutes(navigator);
        QQmlComponent component(&engine);
        component.setData(QByteArray("import QtQuick\n") + kVelmarisaImports +
                              "NavigatorView { objectName: \"stack\"; anchors.fill: parent }\n",
                          QUrl("qrc:/test/Leagues.qml"));
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{"navigator", QVariant::fromValue(&navigator)}})));
        QVERIFY2(root, qPrintable(component.errorString()));
        root->setParentItem(window.contentItem());
        root->setSize(window.size());
        // The page is opened by its route name, so the routes and the view bound to this navigator
        // must be in place first.
        QVERIFY(navigator.open("leagueCatalog", {{"session", QVariant::fromValue(session.get())}}));

        QQuickItem* clubCard = nullptr;
        // The card appears after the catalogue reply, hence the polling. The lookups below start
        // from this card, so a button in another card cannot be mistaken for the club's.
        QTRY_VERIFY((clubCard = visibleItem(window.contentItem(), "leagueCard_club")));
        QQuickItem* apply = visibleItem(clubCard, "applyButton");
        QVERIFY(apply);
        QCOMPARE(apply->property("label").toString(), QStringLiteral("Подать заявку"));
        QCOMPARE(visibleItem(clubCard, "leagueTerms")->property("text").toString(),
                 QStringLiteral("Вступление по заявке"));
        QVERIFY(visibleItem(window.contentItem(), "noSpecialLeagues") == nullptr);
        click(window, apply);

        QQuickItem* field = nullptr;
        // The dialog is looked up from the window's content item because a popup is placed outside
        // the view that opens it. Typing has to wait for active focus, or the first characters
        // would go to another item.
        QTRY_VERIFY((field = visibleItem(window.contentItem(), "applyComment")) && field->hasActiveFocus());
        QCOMPARE(visibleItem(window.contentItem(), "applyDialogTitle")->property("text").toString(),
                 QStringLiteral("Заявка в «Клуб знатоков»"));
        type(window, QStringLiteral("  Играем по средам  "));
        // The counter takes the text as typed: two spaces, sixteen characters and two more spaces
        // make 20. No polling is needed because the key events were delivered synchronously.
        QCOMPARE(visibleItem(window.contentItem(), "applyCommentCounter")->property("text").toString(),
                 QStringLiteral("20/1000"));
        click(window, visibleItem(window.contentItem(), "applySend"));

        QQuickItem* withdraw = nullptr;
        // The search starts from the card found before the application, so it relies on the reload
        // updating that card in place.
        QTRY_VERIFY((withdraw = visibleItem(clubCard, "withdrawButton")));
        QCOMPARE(withdraw->property("text").toString(), QStringLiteral("Отозвать"));
        QVERIFY(!visibleItem(clubCard, "applyButton"));
        // The dialog has closed as well; a hidden field counts as gone for visibleItem.
        QVERIFY(!visibleItem(window.contentItem(), "applyComment"));
        QCOMPARE(service.requests(applications).size(), 1);
        // The spaces at both ends are removed before sending: of the 20 characters typed, 16
        // arrive.
        QCOMPARE(service.requests(applications).first().json().value("message").toString(),
                 QStringLiteral("Играем по средам"));
        // One load when the page opened and one after the application. A third would mean that
        // something reloads needlessly.
        QCOMPARE(service.requests("/v1/player/leagues").size(), 2);
    }
};

VELMARISA_GUI_TEST_MAIN(TestLeagueCatalogUi)
#include "test_league_catalog_ui.moc"
