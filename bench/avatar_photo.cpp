// The own photo: a 6000x4000 JPEG normalised into the 256 square, against a bare reduced decode of the same
// file to 512x341. Reports the median time of each, their ratio, and the peak memory each adds; fails when
// normalising takes over 300 ms or adds over 64 MiB.
#include "features/profile/avatar_photo.h"
#include "median_time.h"
#include "peak_memory.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

using namespace velmarisa;

namespace {

volatile qint64 g_sink = 0;

// Smooth gradients with sensor-like noise, so that the JPEG is as large as a camera's.
QByteArray photoLikeJpeg(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(20261215);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int noise = int(random.bounded(24)) - 12;
            line[x] = qRgb(std::clamp(x * 255 / size.width() + noise, 0, 255),
                           std::clamp(y * 255 / size.height() + noise, 0, 255),
                           std::clamp(128 + (x + y) % 97 + noise, 0, 255));
        }
    }
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    QImageWriter writer(&device, "jpeg");
    writer.setQuality(90);
    writer.write(image);
    return bytes;
}

QImage bareDecode(const QByteArray& bytes, QSize target) {
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device);
    reader.setScaledSize(target);
    return reader.read();
}

// The peak memory that one pass adds to what the process holds now, in MiB; negative when unknown.
template <typename Pass> double extraPeakMiB(Pass pass) {
    if (!testing::resetPeakMemory())
        return -1;
    const qint64 before = testing::peakMemoryKiB();
    pass();
    return double(testing::peakMemoryKiB() - before) / 1024;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QSize source(6000, 4000);
    const QByteArray jpeg = photoLikeJpeg(source);
    const QSize target = avatarDecodeSize(source);

    // The first pass of each loads the decoders.
    g_sink = g_sink + normalizeAvatarPhoto(jpeg).size() + bareDecode(jpeg, target).width();
    const double normalizeMiB = extraPeakMiB([&] { g_sink = g_sink + normalizeAvatarPhoto(jpeg).size(); });
    const double bareMiB = extraPeakMiB([&] { g_sink = g_sink + bareDecode(jpeg, target).width(); });
    const double bare = medianMs(9, [&] { g_sink = g_sink + bareDecode(jpeg, target).width(); });
    const double normalize = medianMs(9, [&] { g_sink = g_sink + normalizeAvatarPhoto(jpeg).size(); });

    std::printf("%dx%d JPEG of %.1f MiB: bare decode to %dx%d %.1f ms, normalised to 256x256 PNG %.1f ms, "
                "ratio %.2f (target: normalised <= 300 ms)\n",
                source.width(), source.height(), double(jpeg.size()) / (1024 * 1024), target.width(),
                target.height(), bare, normalize, normalize / bare);
    std::printf("extra peak memory: bare decode %.1f MiB, normalised %.1f MiB (target <= 64 MiB)\n", bareMiB,
                normalizeMiB);
    if (normalizeMiB < 0) {
        std::fprintf(stderr, "the peak memory cannot be measured here\n");
        return 1;
    }
    return normalize <= 300 && normalizeMiB <= 64 ? 0 : 1;
}
