// Every picture path the screens use is bundled and decodes at its rendered size.
#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QtTest>

namespace {

QString resourcePath(const QString& assetPath) {
    return QStringLiteral(":/") + assetPath;
}

// A file that is missing or can't be decoded gives a null image without a message;
// pathDecodesAtItsSize is the test that reports the reader's reason.
QImage load(const QString& assetPath) {
    QImageReader reader(resourcePath(assetPath));
    return reader.read();
}

// Mean chroma (largest minus smallest channel, 0–255) of the pixels that are not transparent.
double meanChroma(const QImage& image) {
    double sum = 0;
    int count = 0;
    // Every second pixel in both directions is enough for a mean and costs a quarter of the reads:
    // a 120 × 120 area gives at most 3600 samples.
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            // Soft, half-transparent edges are skipped along with the empty background, so neither
            // dilutes the mean.
            if (c.alpha() < 200)
                continue;
            // A pixel of (200, 150, 50) adds 150, while a grey one of (90, 90, 90) adds 0.
            sum += qMax(c.red(), qMax(c.green(), c.blue())) - qMin(c.red(), qMin(c.green(), c.blue()));
            ++count;
        }
    }
    // An image without a single counted pixel has chroma 0, which also avoids dividing by zero.
    return count == 0 ? 0 : sum / count;
}

// Looks for one nearly opaque pixel in a square of 2 * radius + 1 pixels a side; radius 0 tests
// the centre alone. Points outside the image are skipped, so the square may overlap an edge.
bool opaqueNear(const QImage& image, QPoint centre, int radius) {
    for (int y = centre.y() - radius; y <= centre.y() + radius; ++y)
        for (int x = centre.x() - radius; x <= centre.x() + radius; ++x)
            if (image.rect().contains(x, y) && qAlpha(image.pixel(x, y)) > 200)
                return true;
    return false;
}

// Each entry is the stem of three file names: the earned picture, "_locked" and "_secret". A new
// entry therefore needs all three files, and these 18 give 54 rows in the size test.
const QStringList awardIdentities{
    "first_flight", "first_victory", "tournament_10", "tournament_50", "wins_10",        "wins_50",
    "podium_10",    "correct_100",   "correct_500",   "correct_1000",  "accuracy_80",    "accuracy_100",
    "streak_5",     "streak_10",     "rating_1000",   "rating_2500",   "marathon_first", "marathon_25"};

} // namespace

class TestAssets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pathDecodesAtItsSize_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        // The path is also the row's name, so a failure names the picture.
        auto row = [](const QString& path, QSize size) { QTest::newRow(qPrintable(path)) << path << size; };

        row("assets/production_visuals/v4/velmarisa_orvel.png", {760, 760});
        row("assets/production_visuals/v4/auth_orvel_rig.png", {1680, 560});
        row("assets/production_visuals/v4/empty_arena_orvel.png", {480, 360});
        for (const char* key :
             {"avatar-neon-bird", "avatar-young-scholar", "avatar-robo-helper", "avatar-bright-girl",
              "avatar-professor", "avatar-young-scientist", "avatar-lab-dog", "avatar-space-explorer",
              "avatar-cosmic-friend", "avatar-detective", "avatar-gamer", "avatar-classic-genius",
              "avatar-happy-earth", "avatar-wizard-cat", "avatar-wise-books"})
            row(QStringLiteral("assets/production_visuals/v4/profile_avatars/%1.webp").arg(key), {320, 320});
        row("assets/production_visuals/avatar_home_v3.png", {320, 320});
        for (int n = 1; n <= 5; ++n)
            row(QStringLiteral("assets/production_visuals/avatar_lobby_%1_v2.png").arg(n), {320, 320});
        // The same ten names that tournamentTrophyAsset can return, padded alike: 1 gives
        // "trophy-01" and 10 gives "trophy-10". A trophy added there needs a row here.
        for (int n = 1; n <= 10; ++n)
            row(QStringLiteral("assets/production_visuals/v4/trophies/trophy-%1.webp")
                    .arg(n, 2, 10, QChar('0')),
                {320, 384});
        row("assets/production_visuals/trophy_orange.png", {330, 396});
        for (const char* badge : {"novice", "bronze", "silver", "gold", "elite", "diamond", "legendary"})
            row(QStringLiteral("assets/league_badges/%1.png").arg(badge), {256, 256});
        for (const char* place : {"place-1", "place-2", "place-3", "participant"})
            row(QStringLiteral("assets/production_visuals/placement_rewards/%1.png").arg(place), {320, 320});
        for (const QString& identity : awardIdentities)
            for (const char* suffix : {"", "_locked", "_secret"})
                row(QStringLiteral("assets/production_visuals/achievements/v2/%1%2.png")
                        .arg(identity, suffix),
                    {240, 280});
    }

    void pathDecodesAtItsSize() {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        // Checked apart from decoding, so that a file left out of the resources isn't reported as
        // a broken picture.
        QVERIFY2(QFile::exists(resourcePath(path)), "not bundled");
        QImageReader reader(resourcePath(path));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        // The match is exact: a larger picture fails as well as a smaller one.
        QCOMPARE(image.size(), size);
    }

    void fontsAreBundledWithTheirLicence() {
        for (const char* weight : {"Regular", "Medium", "SemiBold", "Bold", "ExtraBold", "Black"})
            QVERIFY2(QFile::exists(QStringLiteral(":/assets/fonts/inter/Inter-%1.otf").arg(weight)), weight);
    }

    // The wingbeat pins each wing's root to the shoulder and paints the body over both roots.
    void rigCellsMeetAtTheShoulder() {
        const QImage rig = load("assets/production_visuals/v4/auth_orvel_rig.png");
        QVERIFY(!rig.isNull());
        // Three square cells lie side by side: body, near wing, far wing. A rig of 1680 × 560
        // gives cells of 560, equal to its height.
        const int cell = rig.width() / 3;
        QCOMPARE(cell, rig.height());
        const QImage body = rig.copy(0, 0, cell, cell);
        const QImage nearWing = rig.copy(cell, 0, cell, cell);
        const QImage farWing = rig.copy(2 * cell, 0, cell, cell);
        // The wing roots may miss their points by a fortieth of a cell, 14 pixels for a cell of
        // 560.
        const int reach = cell / 40;
        // Points are fractions of a cell, so they hold at another rig size; here it is (336, 257).
        // The body gets no leeway, as it has to cover this very point.
        QVERIFY(opaqueNear(body, QPoint(int(0.6 * cell), int(0.46 * cell)), 0));
        QVERIFY(opaqueNear(nearWing, QPoint(int(0.79 * cell), int(0.68 * cell)), reach));
        QVERIFY(opaqueNear(farWing, QPoint(int(0.7 * cell), int(0.63 * cell)), reach));
        // Wing cells hold only a wing: their corners are empty.
        for (const QImage* wing : {&nearWing, &farWing}) {
            // The lower left and upper right corners are the ones tested; paint there would mean
            // that a wing fills its cell too far or a neighbour reaches into it.
            QCOMPARE(qAlpha(wing->pixel(0, cell - 1)), 0);
            QCOMPARE(qAlpha(wing->pixel(cell - 1, 0)), 0);
        }
    }

    // Locked awards are greyed; secret ones give nothing away, so all look alike.
    void closedAwardsHideTheirColour() {
        for (const QString& identity : awardIdentities) {
            const QString base = QStringLiteral("assets/production_visuals/achievements/v2/") + identity;
            const QImage earned = load(base + ".png");
            const QImage locked = load(base + "_locked.png");
            // The emblem, away from the padlock in the lower right corner.
            const QRect emblem(40, 40, 120, 120);
            // Locked must have under 80% of the earned colour: with 100 earned, 79 passes and 80
            // fails. The comparison is strict, so an earned emblem without colour fails too.
            QVERIFY2(meanChroma(locked.copy(emblem)) < 0.8 * meanChroma(earned.copy(emblem)),
                     qPrintable(identity));
            // Comparing each secret picture with the same one proves them all equal, pixel by
            // pixel.
            QCOMPARE(load(base + "_secret.png"),
                     load("assets/production_visuals/achievements/v2/first_flight_secret.png"));
            // Equality among the secret pictures alone would not show that they differ from the
            // earned award.
            QVERIFY2(load(base + "_secret.png") != earned, qPrintable(identity));
        }
    }
};

// Reading resources and decoding into QImage need no GUI application, so this runs without a
// display.
QTEST_GUILESS_MAIN(TestAssets)
#include "test_assets.moc"
