// The game screen on screen: number keys and letters (Cyrillic or Latin) choose an option, Enter sends it,
// Escape asks before leaving.
#include "dev_service.h"
#include "dev_sign_in.h"
#include "features/gameplay/live_game_session.h"
#include "network/access_token_provider.h"
#include "scripted_token_provider.h"
#include "test_config.h"
#include "test_session.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace velmarisa;

namespace {
// An item of the visual tree by name (delegates are not QObject children of the view).
QQuickItem* findItem(QQuickItem* item, const QString& name) {
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

void type(QQuickWindow& window, Qt::Key key, const QString& text) {
    QTest::sendKeyEvent(QTest::Press, &window, key, text, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, &window, key, text, Qt::NoModifier);
}
} // namespace

class TestLiveGameUi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keysChooseAndSend() {
        devservice::DevService service;
        QVERIFY(service.listen(0) != 0);
        DevHttp http(service.baseUrl());
        ScriptedTokenProvider tokens;
        tokens.token = devAccessToken(http);
        const QString accountId =
            service.accounts().byEmail(QString::fromLatin1(devservice::demo::kPlayerEmail))->id;
        devservice::Tournament tournament;
        tournament.title = QStringLiteral("Клавиатурный турнир");
        tournament.startAt = service.clock().now().addSecs(900);
        tournament.registrationOpensAt = tournament.startAt.addDays(-1);
        tournament.registrationClosesAt = tournament.startAt.addSecs(-60);
        tournament.questionCount = 2;
        tournament.answerSeconds = 60;
        tournament.playerIds = {accountId};
        const QString id = service.tournaments().add(tournament).id;
        QVERIFY(service.openTournamentGame(id));
        const auto context = testSession(service.port(), tokens);

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral(VELMARISA_QML_DIR));
        QQuickWindow window;
        window.resize(1100, 820);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Velmarisa\nItem {\n"
                          "  required property SessionContext context\n"
                          "  required property var record\n"
                          "  anchors.fill: parent\n"
                          "  LiveGameScreen { anchors.fill: parent; session: context; activeGame: record }\n"
                          "}\n",
                          QUrl("qrc:/test/Game.qml"));
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{"context", QVariant::fromValue(context.get())},
             {"record", service.activeGame(accountId).toVariantMap()}})));
        QVERIFY2(root, qPrintable(component.errorString()));
        root->setParentItem(window.contentItem());
        window.requestActivate();

        auto* session = root->findChild<LiveGameSession*>(QStringLiteral("liveGameSession"));
        QVERIFY(session);
        QTRY_VERIFY_WITH_TIMEOUT(session->phase() == RealtimePhase::live && session->options().size() == 4,
                                 10000);
        auto* screen = root->findChild<QQuickItem*>(QStringLiteral("liveGameScreen"));
        QTRY_VERIFY(screen->hasActiveFocus());
        const auto option = [&](const QString& letter) {
            return findItem(root.get(), QStringLiteral("option") + letter);
        };
        auto* action = root->findChild<QQuickItem*>(QStringLiteral("mainAction"));
        QVERIFY(option("А") && option("Г") && action);
        QVERIFY(!action->isEnabled());

        type(window, Qt::Key_3, QStringLiteral("3"));
        QTRY_VERIFY(option("В")->property("selected").toBool());
        type(window, Qt::Key_B, QStringLiteral("b"));
        QTRY_VERIFY(option("Б")->property("selected").toBool());
        QVERIFY(!option("В")->property("selected").toBool());
        type(window, Qt::Key_unknown, QStringLiteral("г"));
        QTRY_VERIFY(option("Г")->property("selected").toBool());
        QVERIFY(action->isEnabled());

        type(window, Qt::Key_Return, QStringLiteral("\r"));
        QTRY_COMPARE_WITH_TIMEOUT(action->property("label").toString(), QStringLiteral("Ответ принят"),
                                  10000);
        QVERIFY(!action->isEnabled());
        QVERIFY(!option("А")->isEnabled());
        QCOMPARE(option("Г")->property("text").toString(), QStringLiteral("Урал"));
        // Keys do nothing once the answer is locked.
        type(window, Qt::Key_1, QStringLiteral("1"));
        QVERIFY(option("Г")->property("selected").toBool());

        type(window, Qt::Key_Escape, QString());
        auto* dialog = root->findChild<QObject*>(QStringLiteral("leaveDialog"));
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
    }
};

QTEST_MAIN(TestLiveGameUi)
#include "test_live_game_ui.moc"
