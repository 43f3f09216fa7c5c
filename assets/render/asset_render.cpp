// Renders an SVG source to a PNG or WebP file of the given size at build time.
//
// Options after the size:
//   grey           desaturate and dim the picture (the locked look of an award)
//   overlay F.svg  paint a second SVG over the whole picture afterwards
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

bool paintSvg(const QString& path, QPainter& painter) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "asset_render: cannot read %s\n", qPrintable(path));
        return false;
    }
    renderer.render(&painter);
    return true;
}

// Grey with a cool tint, so locked pictures still sit well on the dark theme.
void greyOut(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = line[x];
            const int a = qAlpha(px);
            if (a == 0)
                continue;
            // Premultiplied: luminance of premultiplied channels stays premultiplied.
            const int l = (qRed(px) * 30 + qGreen(px) * 59 + qBlue(px) * 11) / 100;
            const int v = l * 55 / 100;
            line[x] =
                qRgba(qMin(a, v + a * 10 / 100), qMin(a, v + a * 13 / 100), qMin(a, v + a * 20 / 100), a);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(
            stderr, "usage: asset_render SOURCE.svg OUTPUT.(png|webp) WIDTH HEIGHT [grey] [overlay F.svg]\n");
        return 2;
    }
    bool grey = false;
    QString overlay;
    for (int i = 5; i < argc; ++i) {
        const QByteArray option(argv[i]);
        if (option == "grey") {
            grey = true;
        } else if (option == "overlay" && i + 1 < argc) {
            overlay = QString::fromLocal8Bit(argv[++i]);
        } else {
            std::fprintf(stderr, "asset_render: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    QImage image(QString::fromLatin1(argv[3]).toInt(), QString::fromLatin1(argv[4]).toInt(),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (!paintSvg(QString::fromLocal8Bit(argv[1]), painter))
        return 1;
    if (grey) {
        painter.end();
        greyOut(image);
        painter.begin(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    }
    if (!overlay.isEmpty() && !paintSvg(overlay, painter))
        return 1;
    painter.end();
    // For PNG the quality is the inverse of the compression effort: 0 packs tightest. WebP is lossy, kept
    // near-lossless.
    const QString output = QString::fromLocal8Bit(argv[2]);
    const int quality = output.endsWith(QLatin1String(".webp"), Qt::CaseInsensitive) ? 92 : 0;
    if (!image.save(output, nullptr, quality)) {
        std::fprintf(stderr, "asset_render: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
