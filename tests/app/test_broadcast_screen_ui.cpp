// The spectator screen on screen: opened from the detail page's watch button, it shows the running game
// as the spectator stream tells it.
#include "config/app_dependencies.h"
#include "demo_questions.h"
#include "dev_service.h"
#include "dev_sign_in.h"
#include "network/access_token_provider.h"
#include "test_config.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace velmarisa;

namespace {
class FixedTokens final : public QObject, public AccessTokenProvider {
public:
    QString token;
    QCoro::Task<QString> validAccessToken() override { co_return QString(token); }
};

QQuickItem* findByName(QQuickItem* root, const QString& name) {
    return root->findChild<QQuickItem*>(name);
}

QString textOf(QQuickItem* root, const QString& name) {
    QQuickItem* item = findByName(root, name);
    return item ? item->property("text").toString() : QString();
}
} // namespace

class TestBroadcastScreenUi : public QObject {
    Q_OBJECT

    devservice::DevService m_service;
    FixedTokens m_tokens;
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<AppDependencies> m_dependencies;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_service.listen(0) != 0);
        DevHttp http(m_service.baseUrl());
        m_tokens.token = devAccessToken(http);
        QVERIFY(!m_tokens.token.isEmpty());
        m_dependencies = std::make_unique<AppDependencies>(localConfig(m_service.port()));
        m_engine.addImportPath(QStringLiteral(VELMARISA_QML_DIR));
        m_window.resize(1100, 900);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    void watchARunningGameFromTheDetailPage() {
        const QDateTime now = m_service.clock().now();
        devservice::Tournament tournament;
        tournament.id = QStringLiteral("trn-ui-watch");
        tournament.title = QStringLiteral("Турнир для зрителей");
        tournament.startAt = now.addSecs(120);
        tournament.registrationOpensAt = now.addSecs(-3600);
        tournament.registrationClosesAt = now.addSecs(60);
        tournament.spectatorsAllowed = true;
        tournament.bots = {{"Бот Аркадий", {}}, {"Бот Вера", {}}};
        m_service.tournaments().add(tournament);
        QVERIFY(m_service.openTournamentGame(tournament.id));

        QQmlComponent component(&m_engine);
        component.setData(
            "import QtQuick\nimport QtQuick.Controls\nimport Velmarisa\nItem {\n"
            "  required property var scope\n"
            "  anchors.fill: parent\n"
            "  Binding { target: DependenciesScope; property: \"dependencies\"; value: scope }\n"
            "  StackView { id: stack; objectName: \"stack\"; anchors.fill: parent }\n"
            "  Component { id: detailPage; TournamentDetailPage {} }\n"
            "  function openDetail(tokens, id) {\n"
            "    stack.push(detailPage, { controller: tokens, tournamentId: id })\n"
            "  }\n"
            "}\n",
            QUrl("qrc:/test/Detail.qml"));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{"scope", QVariant::fromValue(m_dependencies.get())}})));
        QVERIFY2(root, qPrintable(component.errorString()));
        root->setParentItem(m_window.contentItem());
        QVERIFY(QMetaObject::invokeMethod(root.get(), "openDetail",
                                          Q_ARG(QVariant, QVariant::fromValue<QObject*>(&m_tokens)),
                                          Q_ARG(QVariant, tournament.id)));

        QQuickItem* watch = nullptr;
        QTRY_VERIFY((watch = findByName(root.get(), "spectatorButton")) && watch->isVisible());
        QVERIFY(QMetaObject::invokeMethod(watch, "clicked"));
        QQuickItem* stack = findByName(root.get(), "stack");
        QTRY_COMPARE(stack->property("currentItem").value<QQuickItem*>()->objectName(),
                     QStringLiteral("spectatorScreen"));
        QQuickItem* screen = stack->property("currentItem").value<QQuickItem*>();

        QTRY_COMPARE(textOf(screen, "connectionText"), QStringLiteral("Синхронизировано"));
        QTRY_COMPARE(textOf(screen, "phaseLabel"), QStringLiteral("ИДЁТ ВОПРОС"));
        QCOMPARE(textOf(screen, "broadcastTitle"), QStringLiteral("Трансляция турнира"));
        QCOMPARE(textOf(screen, "questionText"), devservice::demoQuestions().at(0).text);
        QVERIFY(!findByName(screen, "waitingStage")->isVisible());
        QVERIFY(findByName(screen, "leadersTitle")->isVisible());
        QCOMPARE(findByName(screen, "leaders")->property("count").toInt(), 2);
        QVERIFY(!findByName(screen, "resultCard")->isVisible());
        QQuickItem* content = findByName(screen, "spectatorContent");
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(content);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Режим зрителя, только просмотр"));
        QVERIFY(accessible->text(QAccessible::Description).contains(QStringLiteral("ИДЁТ ВОПРОС")));
    }
};

QTEST_MAIN(TestBroadcastScreenUi)
#include "test_broadcast_screen_ui.moc"
