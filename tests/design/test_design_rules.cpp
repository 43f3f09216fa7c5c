// Display preferences, the avatar catalogue and the shell's section rules.
#include "arena_preferences.h"
#include "features/shell/product_shell.h"
#include "profile_avatars.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

using namespace velmarisa;

class TestDesignRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void preferencesTakeOnlyTrueValues_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("reducedMotion");
        QTest::addColumn<bool>("highContrast");
        QTest::newRow("both on") << QByteArray(R"({"reducedMotion":true,"highContrast":true})") << true
                                 << true;
        QTest::newRow("text true is not true") << QByteArray(R"({"reducedMotion":"true"})") << false << false;
        QTest::newRow("number is not true") << QByteArray(R"({"highContrast":1})") << false << false;
        QTest::newRow("only contrast")
            << QByteArray(R"({"highContrast":true,"textScale":"SYSTEM"})") << false << true;
        QTest::newRow("empty resets") << QByteArray("{}") << false << false;
    }
    void preferencesTakeOnlyTrueValues() {
        QFETCH(QByteArray, settings);
        QFETCH(bool, reducedMotion);
        QFETCH(bool, highContrast);
        ArenaPreferences preferences;
        preferences.apply(QJsonObject{{"reducedMotion", true}, {"highContrast", true}});
        preferences.apply(QJsonDocument::fromJson(settings).object());
        QCOMPARE(preferences.reducedMotion(), reducedMotion);
        QCOMPARE(preferences.highContrast(), highContrast);
    }

    void listenersHearOnlyOfChanges() {
        ArenaPreferences preferences;
        QSignalSpy changed(&preferences, &ArenaPreferences::changed);
        preferences.apply({});
        QCOMPARE(changed.count(), 0);
        preferences.apply({{"highContrast", true}});
        preferences.apply({{"highContrast", true}});
        QCOMPARE(changed.count(), 1);
        preferences.reset();
        QCOMPARE(changed.count(), 2);
    }

    void windowAndPlayerSettingsCombine() {
        ArenaPreferences preferences;
        QVERIFY(preferences.animationsEnabled());
        preferences.setSystemReducedMotion(true);
        QVERIFY(!preferences.animationsEnabled());
        preferences.setSystemReducedMotion(false);
        preferences.apply({{"reducedMotion", true}});
        QVERIFY(!preferences.animationsEnabled());
        QVERIFY(!preferences.useHighContrast());
        preferences.setSystemHighContrast(true);
        QVERIFY(preferences.useHighContrast());
    }

    void avatarByKey_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("catalogue key") << "avatar-wizard-cat"
                                       << "avatar-wizard-cat";
        QTest::newRow("last option") << "avatar-wise-books"
                                     << "avatar-wise-books";
        QTest::newRow("unknown key") << "avatar-dragon"
                                     << "avatar-neon-bird";
        QTest::newRow("letter case matters") << "Avatar-Gamer"
                                             << "avatar-neon-bird";
        QTest::newRow("empty") << ""
                               << "avatar-neon-bird";
        QTest::newRow("upload key") << "upload:123e4567-e89b-12d3-a456-426614174000"
                                    << "avatar-neon-bird";
    }
    void avatarByKey() {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const ProfileAvatarOption& option = profileAvatarByKey(key);
        QCOMPARE(option.key, expected);
        QCOMPARE(option.assetPath, "assets/production_visuals/v4/profile_avatars/" + expected + ".webp");
    }

    void catalogueOrderAndLabels() {
        const QList<ProfileAvatarOption>& options = profileAvatarOptions();
        QCOMPARE(options.size(), 15);
        QCOMPARE(options.first().label, QStringLiteral("Велмариса"));
        QCOMPARE(options[6].key, QStringLiteral("avatar-lab-dog"));
        QCOMPARE(options[6].label, QStringLiteral("Лабрадор"));
        QCOMPARE(options.last().label, QStringLiteral("Академик"));
    }

    void uploadKeys_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("url"); // empty: not an upload key
        QTest::newRow("upload")
            << "upload:123e4567-e89b-12d3-a456-426614174000"
            << "https://api.example.org/v1/public/avatars/123e4567-e89b-12d3-a456-426614174000.webp";
        QTest::newRow("upper-case hex")
            << "upload:ABCDEF67-E89B-12D3-A456-426614174000"
            << "https://api.example.org/v1/public/avatars/ABCDEF67-E89B-12D3-A456-426614174000.webp";
        QTest::newRow("too short") << "upload:123e4567-e89b-12d3-a456-42661417400"
                                   << "";
        QTest::newRow("too long") << "upload:123e4567-e89b-12d3-a456-4266141740000"
                                  << "";
        QTest::newRow("not hex") << "upload:123e4567-e89b-12d3-a456-42661417400z"
                                 << "";
        QTest::newRow("path characters") << "upload:../../../../../../../../etc/passwd1234"
                                         << "";
        QTest::newRow("catalogue key") << "avatar-gamer"
                                       << "";
    }
    void uploadKeys() {
        QFETCH(QString, key);
        QFETCH(QString, url);
        ProfileAvatars avatars;
        QCOMPARE(avatars.uploadedPhotoUrl(key, QUrl("https://api.example.org")), url);
        QCOMPARE(avatars.uploadedPhotoUrl(key, QUrl()), QString());
    }

    void fallbackPictureBySeed_data() {
        QTest::addColumn<int>("seed");
        QTest::addColumn<QString>("asset");
        QTest::addColumn<double>("scale");
        QTest::newRow("0") << 0 << "assets/production_visuals/avatar_home_v3.png" << 1.0;
        QTest::newRow("6") << 6 << "assets/production_visuals/avatar_home_v3.png" << 1.0;
        QTest::newRow("7") << 7 << "assets/production_visuals/avatar_lobby_1_v2.png" << 1.42;
        QTest::newRow("-1") << -1 << "assets/production_visuals/avatar_lobby_5_v2.png" << 1.42;
        QTest::newRow("-6") << -6 << "assets/production_visuals/avatar_home_v3.png" << 1.0;
        QTest::newRow("5") << 5 << "assets/production_visuals/avatar_lobby_5_v2.png" << 1.42;
    }
    void fallbackPictureBySeed() {
        QFETCH(int, seed);
        QFETCH(QString, asset);
        QFETCH(double, scale);
        QCOMPARE(fallbackAvatarAsset(seed), asset);
        QCOMPARE(fallbackAvatarScale(seed), scale);
    }

    void shellSections() {
        ProductShell shell;
        QSignalSpy changed(&shell, &ProductShell::sectionChanged);
        QCOMPARE(shell.labels(), (QStringList{"Главная", "Турниры", "Награды", "Рейтинг", "Профиль"}));
        shell.openTournaments();
        QCOMPARE(shell.section(), 1);
        shell.setSection(7);
        shell.setSection(-1);
        QCOMPARE(shell.section(), 1);
        shell.openAwards();
        QCOMPARE(shell.section(), 2);
        QCOMPARE(changed.count(), 2);
    }
};

QTEST_GUILESS_MAIN(TestDesignRules)
#include "test_design_rules.moc"
