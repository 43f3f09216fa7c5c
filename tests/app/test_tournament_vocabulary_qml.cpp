// The views reach the tournament and league vocabularies through the modules' singletons, with JS values as
// input.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "gui_test_main.h"
#include "qml_snippet.h"

// Checks from QML what the vocabularies answer and which picture a league badge shows. The first
// test binds each call to a string property of a plain object and reads the results back in C++.
// The second creates a LeagueBadge for each data row and compares which of its two children is
// visible. Each run builds its own engine, so nothing carries over between them.
class TestTournamentVocabularyQml : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void singletonAnswersFromQml() {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral(VELMARISA_QML_DIR));
        QQmlComponent component(&engine);
        // The calls pass what views may really hold: undefined, null, plain objects and arrays. A
        // result that is no string would be converted or rejected by the typed property.
        component.setData(R"(
            import QtQml
            import Velmarisa
            import Velmarisa.Tournaments
            import Velmarisa.Ratings
            QtObject {
                property string league: LeagueVocabulary.publicLeagueName("premier_b")
                property string mode: TournamentVocabulary.gameMode(undefined)
                property string status: TournamentVocabulary.tournamentStatus({ state: "live" })
                property string badge: LeagueVocabulary.leagueBadgeAsset(null, "school")
                property string noBadge: LeagueVocabulary.leagueBadgeAsset(undefined, "legends")
                property string leagues: TournamentVocabulary.tournamentLeagueLabel(["school", "school"],
                                                                                   { school: "Школьная лига" })
                property string message: TournamentVocabulary.eligibility({ eligibility: { reasonCodes: [] } })
            })",
                          QUrl());
        // The bindings are evaluated during creation, so the answers can be read at once.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("league").toString(), QStringLiteral("Премьер-лига «Б»"));
        // An undefined mode still gets a name, so a view needs no check of its own.
        QCOMPARE(object->property("mode").toString(), QStringLiteral("Эрудит"));
        QCOMPARE(object->property("status").toString(), QStringLiteral("СЕЙЧАС В ЭФИРЕ"));
        QCOMPARE(object->property("badge").toString(), QStringLiteral("assets/league_badges/bronze.png"));
        // An unknown league has no badge and gives an empty path; QString compares null and empty
        // as equal.
        QCOMPARE(object->property("noBadge").toString(), QString());
        // The code "school" is passed twice and named once, so repeats are merged.
        QCOMPARE(object->property("leagues").toString(), QStringLiteral("Школьная лига"));
        // An empty list of reasons still gives a general message.
        QCOMPARE(object->property("message").toString(), QStringLiteral("Участие сейчас недоступно"));
    }

    // The badge shows the league's picture; a league without one, or a picture that cannot be loaded, shows
    // the outlined hexagon in the same square.
    void leagueBadgeFallsBackToTheHexagon_data() {
        // The arguments are QML text pasted into the badge, and picture tells whether the image or
        // the hexagon is expected.
        QTest::addColumn<QByteArray>("arguments");
        QTest::addColumn<bool>("picture");
        QTest::newRow("code with a badge") << QByteArray(R"(leagueCode: "school")") << true;
        // The code "x" is paired with a key that has spaces around it, so the picture can come
        // only from the key, with the spaces ignored.
        QTest::newRow("badge key wins")
            << QByteArray(R"(badgeKey: " league-gold "; leagueCode: "x")") << true;
        QTest::newRow("unknown league") << QByteArray(R"(leagueCode: "legends")") << false;
        // No arguments leave the badge with its defaults, which must show the hexagon too.
        QTest::newRow("nothing") << QByteArray() << false;
    }
    void leagueBadgeFallsBackToTheHexagon() {
        QFETCH(QByteArray, arguments);
        QFETCH(bool, picture);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral(VELMARISA_QML_DIR));
        QQuickWindow window;
        // The badge is declared after the engine and the window, so it is destroyed before them.
        std::unique_ptr<QQuickItem> badge(
            createSnippet(engine, window, "LeagueBadge { size: 40; " + arguments + " }"));
        QVERIFY(badge);
        // The size must hold for both outcomes, so a row of badges stays even when one has no
        // picture.
        QCOMPARE(badge->width(), 40.0);
        QCOMPARE(badge->height(), 40.0);
        auto* image = badge->findChild<QQuickItem*>(QStringLiteral("leaguePictureImage"));
        auto* fallback = badge->findChild<QQuickItem*>(QStringLiteral("leaguePictureFallback"));
        QVERIFY(image && fallback);
        // Only the image is polled, as a picture may load later; the hexagon must be its exact
        // opposite at that same moment.
        QTRY_COMPARE(image->isVisible(), picture);
        QCOMPARE(fallback->isVisible(), !picture);
    }
};

VELMARISA_GUI_TEST_MAIN(TestTournamentVocabularyQml)
#include "test_tournament_vocabulary_qml.moc"
