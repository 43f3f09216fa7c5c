// Display preferences, the avatar catalogue and the shell's section rules.
#include "arena_preferences.h"
#include "features/shell/product_shell.h"
#include "profile_avatars.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

using namespace velmarisa;

namespace {

// Files whose colours are someone else's brand, not our theme's.
const QStringList kOwnBrandColours{QStringLiteral("GoogleMark.qml")};

// What a screen's QML writes where a theme token belongs: a number of pixels in a gap, margin, padding or
// font size, or a colour of its own. Proportions (size * 0.12, gap / 2), comparisons (width >= 700) and zero
// are not tokens.
QStringList literalStyleFindings(const QString& qml, bool coloursAllowed = false) {
    // The slashes count as a comment just at the start of a line or after white space, so a URL
    // inside a string, where a colon stands before them, keeps its tail.
    static const QRegularExpression comment(QStringLiteral(R"re((^|\s)//.*$)re"));
    // Group 1 is the property and group 2 its value, which runs to the first semicolon or closing
    // brace on the same line. Names match by their ending, so leftMargin, Layout.topMargin and a
    // declared property called topMargin are caught along with plain margins.
    static const QRegularExpression binding(
        QStringLiteral(R"re(\b(spacing|\w*[mM]argins?|\w*[pP]adding|font\.pixelSize)\s*:\s*([^;}]*))re"));
    // The look-behind and look-ahead keep out digits that belong to a name or to a longer number:
    // the 4 in ArenaTheme.space4 is no match, and 1.5 is read once as 1.5, not a second time as 5.
    static const QRegularExpression number(QStringLiteral(R"re((?<![\w.])(\d+(?:\.\d+)?)(?![\w.]))re"));
    // Of the named colours just white and black count, in quotes; "transparent" passes because it
    // names no shade a theme would have to change.
    static const QRegularExpression colour(
        QStringLiteral(R"re("#[0-9A-Fa-f]{3,8}"|\bQt\.(rgba|rgb|hsla|hsva|hsl|hsv)\s*\(|"(white|black)")re"));
    // A factor or divisor after * or /, or an operand of a comparison.
    static const QRegularExpression notASize(QStringLiteral(R"re(([*/]|[<>]=?|[=!]==?)\s*$)re"));
    // A fraction scaling what follows; a whole number before * is a size scaled.
    static const QRegularExpression scaling(QStringLiteral(R"re(^\s*\*)re"));
    QStringList findings;
    const QStringList lines = qml.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        line.remove(comment);
        // Built after the comment is cut off, so a finding quotes only the code that caused it.
        // The index starts at 0 and editors count from 1, hence the addition.
        const QString where = QStringLiteral("line %1: %2").arg(i + 1).arg(line.trimmed());
        for (auto it = binding.globalMatch(line); it.hasNext();) {
            const auto match = it.next();
            const QString value = match.captured(2);
            for (auto n = number.globalMatch(value); n.hasNext();) {
                const auto literal = n.next();
                const double amount = literal.captured(1).toDouble();
                // Each number is judged by its neighbours in the value. In "size * 0.12" the text
                // before 0.12 ends in an asterisk, so it passes; in "0.09 * size" the number is
                // below 1 and an asterisk follows, so it passes too. In "12 * rowTextScale" the 12
                // is not below 1 and nothing precedes it, so it is reported.
                if (amount == 0 || notASize.match(value.left(literal.capturedStart())).hasMatch() ||
                    (amount < 1 && scaling.match(value.mid(literal.capturedEnd())).hasMatch()))
                    continue;
                // Added once per literal, so a line with two literal sizes appears twice. Callers
                // look at whether the list is empty and at its text, not at its length.
                findings << where;
            }
        }
        // Colours are sought in the whole line rather than in the bindings above, because they
        // also turn up as call arguments, as in addColorStop(0.35, "#0066FF").
        if (!coloursAllowed && colour.match(line).hasMatch())
            findings << where;
    }
    return findings;
}

} // namespace

// Qt Test runs a slot ending in _data first and then calls its partner once per row, so each row
// below is a separate case with fresh local objects.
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
        // Both settings start switched on so that a row can show them being switched off. With
        // "{}" or a value of the wrong type, a false result proves that apply replaces the earlier
        // state instead of merging into it.
        preferences.apply(QJsonObject{{"reducedMotion", true}, {"highContrast", true}});
        preferences.apply(QJsonDocument::fromJson(settings).object());
        QCOMPARE(preferences.reducedMotion(), reducedMotion);
        QCOMPARE(preferences.highContrast(), highContrast);
    }

    void listenersHearOnlyOfChanges() {
        ArenaPreferences preferences;
        QSignalSpy changed(&preferences, &ArenaPreferences::changed);
        // A fresh object already holds the defaults, so an empty settings object changes nothing
        // and must stay silent.
        preferences.apply({});
        QCOMPARE(changed.count(), 0);
        preferences.apply({{"highContrast", true}});
        preferences.apply({{"highContrast", true}});
        // Two equal calls give one signal: the second finds high contrast already on. The reset
        // that follows does change a value and brings the count to 2.
        QCOMPARE(changed.count(), 1);
        preferences.reset();
        QCOMPARE(changed.count(), 2);
    }

    void windowAndPlayerSettingsCombine() {
        ArenaPreferences preferences;
        QVERIFY(preferences.animationsEnabled());
        preferences.setSystemReducedMotion(true);
        QVERIFY(!preferences.animationsEnabled());
        // The system's wish is withdrawn before the player's own is set, so the next check can
        // fail only on the player's setting. Either of the two is enough to stop animations.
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
        // Any key that is not in the catalogue falls back to one fixed avatar, and that covers
        // wrong letter case, an empty key and keys of uploaded photos.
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
        // The asset's file name is the key of the option that was found, so for an unknown key it
        // must be the fallback's file and not one named after the request.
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
        // The identifier is accepted in either case and goes into the URL as it was typed, without
        // being lowered.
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
        // Without a server address there is no URL to build, so even a well-formed upload key
        // gives an empty string.
        QCOMPARE(avatars.uploadedPhotoUrl(key, QUrl()), QString());
    }

    void fallbackPictureBySeed_data() {
        QTest::addColumn<int>("seed");
        QTest::addColumn<QString>("asset");
        QTest::addColumn<double>("scale");
        QTest::newRow("0") << 0 << "assets/production_visuals/avatar_home_v3.png" << 1.0;
        QTest::newRow("6") << 6 << "assets/production_visuals/avatar_home_v3.png" << 1.0;
        QTest::newRow("7") << 7 << "assets/production_visuals/avatar_lobby_1_v2.png" << 1.42;
        // Seeds wrap around six pictures, and negative ones must wrap upwards: -1 gives the same
        // picture as 5, and -6 the same as 0. A plain C++ remainder would give -1 % 6 == -1, which
        // is no valid index.
        QTest::newRow("-1") << -1 << "assets/production_visuals/avatar_lobby_5_v2.png" << 1.42;
        QTest::newRow("-6") << -6 << "assets/production_visuals/avatar_home_v3.png" << 1.0;
        QTest::newRow("5") << 5 << "assets/production_visuals/avatar_lobby_5_v2.png" << 1.42;
    }
    void fallbackPictureBySeed() {
        QFETCH(int, seed);
        QFETCH(QString, asset);
        QFETCH(double, scale);
        QCOMPARE(fallbackAvatarAsset(seed), asset);
        // QCOMPARE compares doubles with a small relative tolerance, so 1.42 need not match to the
        // last bit.
        QCOMPARE(fallbackAvatarScale(seed), scale);
    }

    void literalStyleIsFound_data() {
        QTest::addColumn<QString>("qml");
        QTest::addColumn<bool>("found");
        QTest::newRow("spacing") << "Column { spacing: 12 }" << true;
        QTest::newRow("anchor margin") << "Item { anchors.leftMargin: 16 }" << true;
        QTest::newRow("grouped anchors") << "Item { anchors { fill: parent; margins: 8 } }" << true;
        QTest::newRow("layout margin") << "Label {\n    Layout.topMargin: 6\n}" << true;
        QTest::newRow("padding in a choice") << "Pane { padding: tight ? ArenaTheme.space4 : 12 }" << true;
        QTest::newRow("padding plus a literal") << "Field { rightPadding: 16 + trailingSpace }" << true;
        QTest::newRow("font size") << "Text { font.pixelSize: 13 }" << true;
        QTest::newRow("font size scaled") << "Text { font.pixelSize: 12 * rowTextScale }" << true;
        QTest::newRow("token plus one") << "Text { font.pixelSize: ArenaTheme.bodySize + 1 }" << true;
        QTest::newRow("hex colour") << R"(Rectangle { color: "#02091B" })" << true;
        QTest::newRow("colour in a call") << R"(gradient.addColorStop(0.35, "#0066FF"))" << true;
        QTest::newRow("rgba colour") << "Rectangle { color: Qt.rgba(0, 0, 0, 0.28) }" << true;
        QTest::newRow("named colour") << R"(Rectangle { color: "white" })" << true;
        QTest::newRow("tokens") << "Column { spacing: ArenaTheme.space6; anchors.margins: ArenaTheme.space8 }"
                                << false;
        QTest::newRow("zero") << "Pane { topPadding: wide ? 0 : ArenaTheme.space9; spacing: 0 }" << false;
        QTest::newRow("proportions") << "Item { anchors.margins: size * 0.12; spacing: gap / 2 }" << false;
        QTest::newRow("fraction first") << "Item { anchors.margins: 0.09 * size }" << false;
        QTest::newRow("comparison")
            << "Item { property real topMargin: width >= 700 ? ArenaTheme.space10 : 0 }" << false;
        QTest::newRow("token font size")
            << "Text { font.pixelSize: ArenaTheme.smallBodySize * scale }" << false;
        QTest::newRow("transparent") << R"(Rectangle { color: "transparent" })" << false;
        QTest::newRow("theme colour")
            << "Rectangle { color: ArenaTheme.alpha(ArenaTheme.accent, 0.1) }" << false;
        QTest::newRow("geometry") << "Rectangle { width: 236; implicitHeight: 30; radius: 4 }" << false;
        QTest::newRow("comment") << "Item { // spacing: 12, #FFFFFF\n}" << false;
    }
    void literalStyleIsFound() {
        QFETCH(QString, qml);
        QFETCH(bool, found);
        // Rows state only whether something is found. A row expecting true would still pass if a
        // different part of its snippet were reported, so keep one kind of literal in each.
        QCOMPARE(!literalStyleFindings(qml).isEmpty(), found);
    }

    // Screens take gaps, type sizes and colours from ArenaTheme, so the whole app changes in one place.
    void screensUseThemeTokens() {
        // Findings are gathered over all files before the check, so one run lists every place to
        // change instead of stopping at the first.
        QStringList findings;
        QStringList scanned;
        QDirIterator it(QStringLiteral(VELMARISA_SOURCE_DIR), {QStringLiteral("*.qml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The design directory is left out because that is where literal values have to be
            // written down once for the others to refer to.
            if (path.contains(QStringLiteral("/src/design/")))
                continue;
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            scanned << path;
            // The exemption covers colours alone; gaps and font sizes in such a file are still
            // checked.
            const bool brand = kOwnBrandColours.contains(it.fileName());
            for (const QString& finding : literalStyleFindings(QString::fromUtf8(file.readAll()), brand))
                findings << path + u' ' + finding;
        }
        // A wrong source directory would yield no files and therefore no findings, and the check
        // after this one would pass without having looked at anything.
        QVERIFY2(!scanned.isEmpty(), "no QML found under " VELMARISA_SOURCE_DIR);
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
    }

    void shellSections() {
        ProductShell shell;
        QSignalSpy changed(&shell, &ProductShell::sectionChanged);
        // The list stands in its own parentheses because the preprocessor would otherwise split
        // the macro's argument at the commas between the braces.
        QCOMPARE(shell.labels(), (QStringList{"Главная", "Турниры", "Награды", "Рейтинг", "Профиль"}));
        shell.openTournaments();
        QCOMPARE(shell.section(), 1);
        // Five labels make 0 to 4 the valid sections. 7 and -1 are ignored rather than clamped, so
        // section 1 stays and no signal is sent; the final count of 2 comes from the two open
        // calls.
        shell.setSection(7);
        shell.setSection(-1);
        QCOMPARE(shell.section(), 1);
        shell.openAwards();
        QCOMPARE(shell.section(), 2);
        QCOMPARE(changed.count(), 2);
    }
};

// The guiless main creates no GUI application, so the test runs without a display. The moc include
// after it is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestDesignRules)
#include "test_design_rules.moc"
