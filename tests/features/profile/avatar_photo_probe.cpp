// Normalises one photo file in a process of its own and prints "<peak before KiB> <peak after KiB>
// <outcome>", the outcome being "picture" or the error's message. The peak before is taken after a small
// photo has gone the same way, so that the decoders' libraries are already loaded.
#include "features/profile/avatar_photo.h"
#include "peak_memory.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>

#include <cstdio>

using namespace velmarisa;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QFile file(app.arguments().value(1));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "usage: avatar_photo_probe <photo file>\n");
        return 2;
    }
    const QByteArray bytes = file.readAll();

    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(Qt::gray);
    QByteArray warmUp;
    QBuffer device(&warmUp);
    device.open(QIODevice::WriteOnly);
    small.save(&device, "PNG");
    (void)normalizeAvatarPhoto(warmUp);

    testing::resetPeakMemory();
    const qint64 before = testing::peakMemoryKiB();
    QString outcome = QStringLiteral("picture");
    try {
        (void)normalizeAvatarPhoto(bytes);
    } catch (const AvatarPhotoError& error) {
        outcome = error.message();
    }
    std::printf("%lld %lld %s\n", before, testing::peakMemoryKiB(), qPrintable(outcome));
    return 0;
}
