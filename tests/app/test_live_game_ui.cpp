// The game screen on screen: number keys and letters (Cyrillic or Latin) choose an option, Enter sends it,
// Escape asks before leaving; the options stay the same items (with their focus) while the game runs.
#include "await_task.h"
#include "dev_service.h"
#include "dev_sign_in.h"
#include "features/gameplay/live_game_session.h"
#include "gui_test_main.h"
#include "network/access_token_provider.h"
#include "scripted_token_provider.h"
#include "test_config.h"
#include "test_session.h"
#include "velmarisa_modules.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace velmarisa;

namespace {
// An item of the visual tree by name (delegates are not QObject children of the view).
QQuickItem* findItem(QQuickItem* item, const QString& name) {
    // The item passed in counts as a match too, and hidden items are found like visible ones. Null
    // means that the name is nowhere in the branch.
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// Key code and text are given separately because they can disagree: a Cyrillic letter may arrive
// with an unknown key code and be recognisable by its text alone.
void type(QQuickWindow& window, Qt::Key key, const QString& text) {
    QTest::sendKeyEvent(QTest::Press, &window, key, text, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, &window, key, text, Qt::NoModifier);
}

// The centre is translated from the item's coordinates to the window's, which is what the mouse
// event expects.
void click(QQuickWindow& window, QQuickItem* item) {
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier,
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

// The signals by which a list model would make its view rebuild or redraw rows.
struct ModelSignals {
    // Counting starts at construction, so the moment at which this is created decides which
    // changes are seen. The model must not be null.
    explicit ModelSignals(QAbstractItemModel* model)
        : reset(model, &QAbstractItemModel::modelReset), inserted(model, &QAbstractItemModel::rowsInserted),
          removed(model, &QAbstractItemModel::rowsRemoved), changed(model, &QAbstractItemModel::dataChanged) {
    }
    // Zero means that the view had no reason to touch its rows. One reset and two dataChanged
    // signals would give 3.
    [[nodiscard]] qsizetype count() const {
        return reset.size() + inserted.size() + removed.size() + changed.size();
    }
    QSignalSpy reset;
    QSignalSpy inserted;
    QSignalSpy removed;
    QSignalSpy changed;
};

// A running two-question game of the demo player on the local service, and the game screen showing it in
// a window.
struct GameScreen {
    // The order matters at the end: members are destroyed in reverse, so the screen goes before
    // its window and engine, then the session context, and the service last. The session pointer
    // belongs to the screen's object tree.
    devservice::DevService service;
    ScriptedTokenProvider tokens;
    std::unique_ptr<SessionContext> context;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
    LiveGameSession* session = nullptr;

    // The screen once its session is live and shows the four options; empty when it did not get there.
    QString open(const QString& title) {
        // Failures are returned as text because the QVERIFY macros leave a function without a
        // value. The caller checks that the text is empty before it uses any member.
        if (service.listen(0) == 0)
            return QStringLiteral("the service does not listen");
        DevHttp http(service.baseUrl());
        // The token has to be in the provider before the session below makes its first request.
        tokens.token = devAccessToken(http);
        // The demo account must exist in the service; the result is used without a check.
        const QString accountId =
            service.accounts().byEmail(QString::fromLatin1(devservice::demo::kPlayerEmail))->id;
        devservice::Tournament tournament;
        tournament.title = title;
        // The start lies 900 seconds ahead and registration closes 60 seconds before it, at 840
        // seconds from now, so registration is open at this moment. The test does not wait for the
        // start, since the game is opened directly below.
        tournament.startAt = service.clock().now().addSecs(900);
        tournament.registrationOpensAt = tournament.startAt.addDays(-1);
        tournament.registrationClosesAt = tournament.startAt.addSecs(-60);
        tournament.questionCount = 2;
        // A minute for the answer is longer than any single wait in these tests, so the question
        // does not run out while one of them is polling.
        tournament.answerSeconds = 60;
        tournament.playerIds = {accountId};
        const QString id = service.tournaments().add(tournament).id;
        if (!service.openTournamentGame(id))
            return QStringLiteral("the game did not open");
        context = testSession(service.port(), tokens);

        engine.addImportPath(QStringLiteral(VELMARISA_QML_DIR));
        window.resize(1100, 820);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return QStringLiteral("the window was not shown");
        QQmlComponent component(&engine);
        component.setData(
            QByteArray("import QtQuick\n") + kVelmarisaImports +
                "Item {\n"
                "  required property SessionContext context\n"
                "  required property var record\n"
                "  anchors.fill: parent\n"
                "  LiveGameScreen { anchors.fill: parent; session: context; activeGame: record }\n"
                "}\n",
            QUrl("qrc:/test/Game.qml"));
        // Both properties are declared as required, so creation fails unless they are supplied
        // here. The record is the service's own description of the game just opened, which tells
        // the screen what to join.
        root.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{"context", QVariant::fromValue(context.get())},
             {"record", service.activeGame(accountId).toVariantMap()}})));
        if (!root)
            return component.errorString();
        // Ownership stays with the unique_ptr; this makes the screen part of the window, and its
        // anchors then give it the window's size.
        root->setParentItem(window.contentItem());
        // An item gets active focus when its window is active, and the keyboard test depends on
        // that focus.
        window.requestActivate();
        session = root->findChild<LiveGameSession*>(QStringLiteral("liveGameSession"));
        if (!session)
            return QStringLiteral("no session");
        if (!QTest::qWaitFor(
                [&] {
                    // Being live is not enough: the options must be there too, or the tests would
                    // look for buttons that have not been made yet.
                    return session->phase() == RealtimePhase::live && session->optionRows()->rowCount() == 4;
                },
                10000))
            return QStringLiteral("the game did not go live with four options");
        return {};
    }

    [[nodiscard]] QQuickItem* item(const QString& name) const { return findItem(root.get(), name); }
    // The letter is Cyrillic, as in the item's name. A Latin letter of the same shape would find
    // nothing.
    [[nodiscard]] QQuickItem* option(const QString& letter) const {
        return item(QStringLiteral("option") + letter);
    }
};
} // namespace

// Each test opens its own GameScreen, with a new service and a new game, so an answer locked in
// one cannot affect the other.
class TestLiveGameUi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keysChooseAndSend() {
        GameScreen game;
        const QString failure = game.open(QStringLiteral("Клавиатурный турнир"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QQuickWindow& window = game.window;
        auto* screen = game.root->findChild<QQuickItem*>(QStringLiteral("liveGameScreen"));
        // The first key must wait for this, because the screen itself handles the keys and would
        // miss them without focus.
        QTRY_VERIFY(screen->hasActiveFocus());
        const auto option = [&](const QString& letter) { return game.option(letter); };
        auto* action = game.root->findChild<QQuickItem*>(QStringLiteral("mainAction"));
        QVERIFY(option("А") && option("Г") && action);
        // Nothing is chosen yet, so there is nothing to send.
        QVERIFY(!action->isEnabled());

        // Digits go by position: 3 is the third option, В.
        type(window, Qt::Key_3, QStringLiteral("3"));
        QTRY_VERIFY(option("В")->property("selected").toBool());
        // The Latin letter goes by its place in the alphabet, not its shape: b is second and
        // chooses Б, although it looks like В. Checking that В is no longer selected shows that
        // the choice moved and did not spread.
        type(window, Qt::Key_B, QStringLiteral("b"));
        QTRY_VERIFY(option("Б")->property("selected").toBool());
        QVERIFY(!option("В")->property("selected").toBool());
        // With an unknown key code the text alone has to be enough to choose Г.
        type(window, Qt::Key_unknown, QStringLiteral("г"));
        QTRY_VERIFY(option("Г")->property("selected").toBool());
        QVERIFY(action->isEnabled());

        type(window, Qt::Key_Return, QStringLiteral("\r"));
        // The label changes when the service has accepted the answer, so this waits for a round
        // trip.
        QTRY_COMPARE_WITH_TIMEOUT(action->property("label").toString(), QStringLiteral("Ответ принят"),
                                  10000);
        // Acceptance locks the action and the other options too, so neither a second answer nor a
        // different one can be given.
        QVERIFY(!action->isEnabled());
        QVERIFY(!option("А")->isEnabled());
        QCOMPARE(option("Г")->property("text").toString(), QStringLiteral("Урал"));
        // Keys do nothing once the answer is locked.
        type(window, Qt::Key_1, QStringLiteral("1"));
        // The key event was delivered synchronously, so a change of choice would already be
        // visible here without waiting.
        QVERIFY(option("Г")->property("selected").toBool());

        // Escape has to work even now that the other keys are ignored. It asks first; the dialog
        // opening is what is checked, not the leaving.
        type(window, Qt::Key_Escape, QString());
        auto* dialog = game.root->findChild<QObject*>(QStringLiteral("leaveDialog"));
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
    }

    // The chosen option keeps its button, and with it the keyboard and screen-reader focus, while the
    // clock ticks and the state is read again; once the service accepts the answer that same button shows
    // the lock and says so.
    void theChosenOptionKeepsItsFocusAndShowsTheLock() {
        GameScreen game;
        const QString failure = game.open(QStringLiteral("Турнир без суеты"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // A QPointer becomes null when its item is destroyed. The later checks of this variable
        // therefore notice a rebuilt button even if a new one has taken its name and place.
        QPointer<QQuickItem> chosen = game.option(QStringLiteral("В"));
        QVERIFY(chosen);
        click(game.window, chosen);
        // Choosing is itself a change: the button that was clicked stays.
        QTRY_VERIFY(game.session->selectedOptionKey() == QStringLiteral("c"));
        QVERIFY(chosen);
        QVERIFY(chosen->property("selected").toBool());
        QVERIFY(chosen->hasActiveFocus());

        auto* panel = game.item(QStringLiteral("standingsPanel"));
        QVERIFY(panel);
        auto* standingsState = panel->property("standingsState").value<QObject*>();
        QVERIFY(standingsState);
        auto* standingsRows = standingsState->property("shownRows").value<QAbstractItemModel*>();
        // The standings must have rows; an empty model would stay silent anyway and prove nothing
        // below.
        QVERIFY(standingsRows && standingsRows->rowCount() > 0);
        // Created after the click, so the change made by choosing the option is not counted
        // against the quiet period that follows.
        ModelSignals options(game.session->optionRows());
        ModelSignals standings(standingsRows);
        QSignalSpy ticked(game.session, &LiveGameSession::ticked);
        auto* timer = game.item(QStringLiteral("timerBadge"));
        QVERIFY(timer);
        // Kept to show later that the countdown really moved while the rows did not.
        const int secondsBefore = timer->property("seconds").toInt();

        // The ticks are called by hand, and the short wait after each one lets bindings and queued
        // events run before the next.
        for (int i = 0; i < 3; ++i) {
            game.session->tick();
            QTest::qWait(20);
        }
        // The screen's own timer as well: the countdown moves on, the buttons stay.
        QTRY_VERIFY_WITH_TIMEOUT(ticked.size() >= 4, 3000);
        // Waits until the state has been read again; otherwise the counts below could be taken
        // before the refresh had touched the models.
        testing::awaitTask(game.session->refresh());
        QTRY_VERIFY(timer->property("seconds").toInt() < secondsBefore);

        QVERIFY(chosen);
        // Being alive is not enough: the old button could linger while a new one is shown. The
        // lookup has to return the very same item.
        QCOMPARE(game.option(QStringLiteral("В")), chosen.data());
        QVERIFY(chosen->hasActiveFocus());
        QVERIFY(chosen->property("selected").toBool());
        // The same state read again must not be announced as a change, or the view would redraw
        // rows for nothing.
        QCOMPARE(options.count(), 0);
        QCOMPARE(standings.count(), 0);

        auto* action = game.item(QStringLiteral("mainAction"));
        QVERIFY(action && action->isEnabled());
        click(game.window, action);
        QTRY_COMPARE_WITH_TIMEOUT(action->property("label").toString(), QStringLiteral("Ответ принят"),
                                  10000);
        // The lock changed the chosen row in place: the same button shows it.
        QVERIFY(chosen);
        QCOMPARE(game.option(QStringLiteral("В")), chosen.data());
        // The total is no longer expected to be zero, because the lock is a real change to the
        // row. A reset is still ruled out, since it would rebuild the buttons and lose the focus.
        QCOMPARE(options.reset.size(), 0);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(chosen);
        QVERIFY(accessible);
        // The lock is added at the end of the accessible name, so a screen reader still says the
        // option itself first.
        QVERIFY2(accessible->text(QAccessible::Name).endsWith(QStringLiteral(", ответ принят")),
                 qPrintable(accessible->text(QAccessible::Name)));
        QAccessibleInterface* other = QAccessible::queryAccessibleInterface(game.option(QStringLiteral("А")));
        // The option that was not chosen must not claim to be accepted.
        QVERIFY(other && !other->text(QAccessible::Name).contains(QStringLiteral("ответ принят")));
        auto* mark = findItem(chosen, QStringLiteral("optionMark"));
        QVERIFY(mark);
        QCOMPARE(mark->property("text").toString(), QStringLiteral("lock"));
        // The text is set at once, but the opacity may still be rising, so full opacity is polled.
        QTRY_COMPARE(mark->opacity(), 1.0);
        QVERIFY(mark->isVisible());
        // The views read the answer's state by its enumerators' names.
        QQmlExpression locked(qmlContext(game.item(QStringLiteral("liveGameScreen"))),
                              game.item(QStringLiteral("liveGameScreen")),
                              QStringLiteral("model.answerState === AnswerUiState.Locked && "
                                             "AnswerUiState.Ready !== AnswerUiState.Sending"));
        // An undefined result is reported apart from an error, so both are ruled out before the
        // value is compared with true.
        bool undefinedResult = false;
        const QVariant lockedValue = locked.evaluate(&undefinedResult);
        QVERIFY2(!locked.hasError(), qPrintable(locked.error().toString()));
        QVERIFY(!undefinedResult);
        QCOMPARE(lockedValue, QVariant(true));
    }
};

VELMARISA_GUI_TEST_MAIN(TestLiveGameUi)
#include "test_live_game_ui.moc"
