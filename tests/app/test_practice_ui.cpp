// Practice from the sign-in page against the local service: "Тренировка без аккаунта" opens the round, the
// player answers eight questions with the mouse and sees the score; closing the screen keeps the round, so
// practice opened again shows the same finish.
#include "client_window.h"
#include "dev_service.h"
#include "features/practice/practice_screen_state.h"
#include "gui_test_main.h"

#include <QtTest>

using namespace velmarisa;

class TestPracticeUi : public QObject {
    Q_OBJECT

    devservice::DevService m_service;

    // Clicks the control once it stands still (a page pushed or a view swapped may still be moving).
    static void click(ClientWindow& client, const QString& name) {
        QTest::qWait(400);
        auto* item = client.find<QQuickItem>(name);
        QVERIFY2(item && item->isVisible() && item->isEnabled(), qPrintable(name));
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(client.window(), Qt::LeftButton, {}, centre.toPoint());
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen() != 0); }

    void roundPlaysFromTheSignInPage() {
        ClientWindow client(m_service.port());
        QVERIFY(client.window());
        client.window()->resize(1366, 820);
        QTRY_VERIFY_WITH_TIMEOUT(client.find<QQuickItem>(QStringLiteral("practiceButton")) &&
                                     client.find<QQuickItem>(QStringLiteral("practiceButton"))->isVisible(),
                                 ClientWindow::kWait);
        click(client, QStringLiteral("practiceButton"));
        QTRY_VERIFY(client.find<PracticeScreenState>(QStringLiteral("practiceModel")));
        auto* practice = client.find<PracticeScreenState>(QStringLiteral("practiceModel"));

        QString lastNext;
        for (int index = 0; index < 8; ++index) {
            QTRY_COMPARE(practice->display(), PracticeScreenState::Display::Question);
            QCOMPARE(practice->progressText(), QStringLiteral("Вопрос %1 из 8").arg(index + 1));
            QTRY_VERIFY(client.find<QQuickItem>(QStringLiteral("practiceOption_a")));
            click(client,
                  index % 2 ? QStringLiteral("practiceOption_b") : QStringLiteral("practiceOption_a"));
            QTRY_COMPARE(practice->display(), PracticeScreenState::Display::Reveal);
            QVERIFY(practice->selectedLine().startsWith(QStringLiteral("Ваш ответ: ")));
            lastNext = practice->nextLabel();
            QTRY_VERIFY(client.find<QQuickItem>(QStringLiteral("practiceNext")));
            click(client, QStringLiteral("practiceNext"));
        }
        QCOMPARE(lastNext, QStringLiteral("Посмотреть итог"));
        QTRY_COMPARE(practice->display(), PracticeScreenState::Display::Finished);
        const int correct = m_service.practice().sessions().constLast()->correct;
        QCOMPARE(practice->scoreText(), QStringLiteral("%1 из 8").arg(correct));
        QTRY_VERIFY(client.find<QQuickItem>(QStringLiteral("practiceDone")));

        // "Завершить тренировку" closes the screen; the finished round is still the one practice shows.
        click(client, QStringLiteral("practiceDone"));
        QTRY_VERIFY(!client.find<PracticeScreenState>(QStringLiteral("practiceModel")));
        click(client, QStringLiteral("practiceButton"));
        QTRY_VERIFY(client.find<PracticeScreenState>(QStringLiteral("practiceModel")));
        practice = client.find<PracticeScreenState>(QStringLiteral("practiceModel"));
        QTRY_COMPARE(practice->display(), PracticeScreenState::Display::Finished);
        QCOMPARE(practice->scoreText(), QStringLiteral("%1 из 8").arg(correct));
        QCOMPARE(m_service.practice().sessions().size(), 1);
    }
};

VELMARISA_GUI_TEST_MAIN(TestPracticeUi)
#include "test_practice_ui.moc"
