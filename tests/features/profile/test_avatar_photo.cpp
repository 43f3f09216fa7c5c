// The own photo made ready for upload: the size it is decoded at, the square cut from it, and whole photos
// made here, ordinary and hostile (bombs, cut files, lying content, CMYK, 16 bits, animation, EXIF
// rotation), each also normalised in a process of its own to bound its peak memory.
#include "await_task.h"
#include "features/profile/avatar_photo.h"
#include "gui_test_main.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QTemporaryFile>
#include <QtEndian>
#include <QtTest>

using namespace velmarisa;
using testing::awaitTask;

struct Sample {
    QPoint at;
    QColor colour;
};
using Samples = QList<Sample>;
Q_DECLARE_METATYPE(Samples)

enum class Outcome { Picture, TooLarge, DecoderError };
Q_DECLARE_METATYPE(Outcome)

namespace {

const QColor kRed(220, 30, 30);
const QColor kGreen(30, 200, 60);
const QColor kBlue(40, 60, 220);

constexpr qint64 kMemoryBudgetBytes = 64 * 1024 * 1024;

// Filled with `margin`, `middle` inside `inner`.
QImage framed(QSize size, QRect inner, QColor margin, QColor middle,
              QImage::Format format = QImage::Format_RGB32) {
    QImage image(size, format);
    image.fill(margin);
    QPainter painter(&image);
    painter.fillRect(inner, middle);
    return image;
}

QByteArray encoded(const QImage& image, const char* format, bool progressive = false) {
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    QImageWriter writer(&device, format);
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

void appendBigEndian(QByteArray& bytes, quint32 value, int size) {
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
        bytes += char(value >> shift);
}

void appendLittleEndian(QByteArray& bytes, quint32 value, int size) {
    for (int i = 0; i < size; ++i)
        bytes += char(value >> (8 * i));
}

// The JPEG with its frame header changed to claim `size`; the scan data stay those of the real picture.
QByteArray claimingSize(QByteArray jpeg, QSize size) {
    for (qsizetype at = 2; at + 9 < jpeg.size();) {
        const int marker = uchar(jpeg[at + 1]);
        if (marker == 0xC0 || marker == 0xC2) {
            QByteArray dimensions;
            appendBigEndian(dimensions, size.height(), 2);
            appendBigEndian(dimensions, size.width(), 2);
            jpeg.replace(at + 5, 4, dimensions);
            return jpeg;
        }
        at += 2 + (uchar(jpeg[at + 2]) << 8 | uchar(jpeg[at + 3]));
    }
    return {};
}

// The JPEG with an EXIF segment whose only entry is the orientation.
QByteArray withOrientation(const QByteArray& jpeg, int orientation) {
    QByteArray exif("Exif\0\0MM\0\x2A\0\0\0\x08", 14);
    appendBigEndian(exif, 1, 2);           // entries
    appendBigEndian(exif, 0x0112, 2);      // orientation
    appendBigEndian(exif, 3, 2);           // SHORT
    appendBigEndian(exif, 1, 4);           // one value
    appendBigEndian(exif, orientation, 2); // the value, left-aligned in its 4 bytes
    appendBigEndian(exif, 0, 2);
    appendBigEndian(exif, 0, 4); // no further directory
    QByteArray segment("\xFF\xE1", 2);
    appendBigEndian(segment, exif.size() + 2, 2);
    return jpeg.left(2) + segment + exif + jpeg.mid(2);
}

quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= uchar(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& data) {
    QByteArray chunk;
    appendBigEndian(chunk, data.size(), 4);
    chunk += type + data;
    appendBigEndian(chunk, crc32(type + data), 4);
    return chunk;
}

// A well-formed 8-bit PNG of `size` (colour type 0 grey, 2 RGB) whose rows are `rows` rows of zeros: a
// header-only claim with few rows, a decompression bomb with all of them.
QByteArray zeroPng(QSize size, int colourType, int rows) {
    QByteArray header;
    appendBigEndian(header, size.width(), 4);
    appendBigEndian(header, size.height(), 4);
    header += char(8);
    header += char(colourType);
    header += QByteArray(3, '\0');
    const qsizetype rowBytes = 1 + qsizetype(size.width()) * (colourType == 2 ? 3 : 1);
    const QByteArray zlib = qCompress(QByteArray(rowBytes * rows, '\0'), 9).mid(4); // without Qt's length
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", zlib) +
           pngChunk("IEND", {});
}

// An uncompressed 8-bit CMYK TIFF: the left half one ink, the right half another.
QByteArray cmykTiff(QSize size, QByteArray leftInk, QByteArray rightInk) {
    struct Entry {
        quint16 tag, type;
        quint32 count, value;
    };
    constexpr int kEntries = 11;
    constexpr quint32 kBitsAt = 8 + 2 + kEntries * 12 + 4;
    constexpr quint32 kPixelsAt = kBitsAt + 8;
    const quint32 width = size.width(), height = size.height();
    const Entry entries[kEntries] = {
        {256, 3, 1, width}, {257, 3, 1, height}, {258, 3, 4, kBitsAt},
        {259, 3, 1, 1},     {262, 3, 1, 5},      {273, 4, 1, kPixelsAt}, // separated (CMYK)
        {277, 3, 1, 4},     {278, 3, 1, height}, {279, 4, 1, width * height * 4},
        {284, 3, 1, 1},     {332, 3, 1, 1}, // inks are CMYK
    };
    QByteArray tiff("II\x2A\0", 4);
    appendLittleEndian(tiff, 8, 4);
    appendLittleEndian(tiff, kEntries, 2);
    for (const Entry& entry : entries) {
        appendLittleEndian(tiff, entry.tag, 2);
        appendLittleEndian(tiff, entry.type, 2);
        appendLittleEndian(tiff, entry.count, 4);
        appendLittleEndian(tiff, entry.value, 4);
    }
    appendLittleEndian(tiff, 0, 4);
    for (int sample = 0; sample < 4; ++sample)
        appendLittleEndian(tiff, 8, 2);
    for (quint32 y = 0; y < height; ++y) {
        for (quint32 x = 0; x < width; ++x)
            tiff += x < width / 2 ? leftInk : rightInk;
    }
    return tiff;
}

// A looping GIF of one solid frame per palette index (palette: red, green, blue, black).
QByteArray animatedGif(QSize size, QList<int> frames) {
    QByteArray gif("GIF89a", 6);
    appendLittleEndian(gif, size.width(), 2);
    appendLittleEndian(gif, size.height(), 2);
    gif += QByteArray("\xF1\0\0", 3); // a global palette of 4 colours
    for (const QColor& colour : {kRed, kGreen, kBlue, QColor(Qt::black)}) {
        gif += char(colour.red());
        gif += char(colour.green());
        gif += char(colour.blue());
    }
    gif += QByteArray("\x21\xFF\x0BNETSCAPE2.0\x03\x01\0\0\0", 19);
    for (const int index : frames) {
        gif += QByteArray("\x21\xF9\x04\0\x0A\0\0\0", 8); // 100 ms
        gif += QByteArray("\x2C\0\0\0\0", 5);
        appendLittleEndian(gif, size.width(), 2);
        appendLittleEndian(gif, size.height(), 2);
        gif += '\0';
        // LZW with 3-bit codes kept from growing: every pixel follows a clear code.
        QByteArray data;
        quint32 bits = 0;
        int count = 0;
        const auto put = [&](quint32 code) {
            bits |= code << count;
            count += 3;
            while (count >= 8) {
                data += char(bits & 0xFF);
                bits >>= 8;
                count -= 8;
            }
        };
        for (int pixel = 0; pixel < size.width() * size.height(); ++pixel) {
            put(4);
            put(index);
        }
        put(5);
        if (count > 0)
            data += char(bits & 0xFF);
        gif += '\x02';
        for (qsizetype at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            gif += char(block.size()) + block;
        }
        gif += '\0';
    }
    return gif + '\x3B';
}

// Zeros after the picture's end, which decoders ignore, up to `total` bytes.
QByteArray padded(const QByteArray& bytes, qsizetype total) {
    return bytes + QByteArray(total - bytes.size(), '\0');
}

Samples everywhere(QColor colour) {
    Samples samples;
    for (const QPoint at : {QPoint(4, 4), QPoint(251, 4), QPoint(128, 128), QPoint(4, 251), QPoint(251, 251)})
        samples.append({at, colour});
    return samples;
}

bool near(QColor actual, QColor expected) {
    constexpr int kTolerance = 40;
    return std::abs(actual.red() - expected.red()) <= kTolerance &&
           std::abs(actual.green() - expected.green()) <= kTolerance &&
           std::abs(actual.blue() - expected.blue()) <= kTolerance && actual.alpha() == 255;
}

Outcome outcomeOf(const QString& message) {
    if (message == QLatin1String("picture"))
        return Outcome::Picture;
    return message == QLatin1String("Photo too large") ? Outcome::TooLarge : Outcome::DecoderError;
}

} // namespace

class TestAvatarPhoto : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodeSize_data() {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("decoded");
        QTest::newRow("4000x3000 photo") << QSize(4000, 3000) << QSize(512, 384);
        QTest::newRow("portrait photo") << QSize(3000, 4000) << QSize(384, 512);
        QTest::newRow("6000x4000, a third rounded down") << QSize(6000, 4000) << QSize(512, 341);
        QTest::newRow("half rounded away from zero") << QSize(1024, 5) << QSize(512, 3);
        QTest::newRow("small image not enlarged") << QSize(300, 200) << QSize(300, 200);
        QTest::newRow("exactly 512") << QSize(512, 512) << QSize(512, 512);
        QTest::newRow("thin column") << QSize(1, 5000) << QSize(1, 512);
        QTest::newRow("a side that would vanish stays 1") << QSize(100000, 1) << QSize(512, 1);
        QTest::newRow("bomb header") << QSize(30000, 30000) << QSize(512, 512);
    }
    void decodeSize() {
        QFETCH(QSize, source);
        QFETCH(QSize, decoded);
        QCOMPARE(avatarDecodeSize(source), decoded);
    }

    void cropRect_data() {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRectF>("square");
        QTest::newRow("landscape") << QSize(512, 384) << QRectF(64, 0, 384, 384);
        QTest::newRow("portrait") << QSize(384, 512) << QRectF(0, 64, 384, 384);
        QTest::newRow("small landscape") << QSize(300, 200) << QRectF(50, 0, 200, 200);
        QTest::newRow("square") << QSize(256, 256) << QRectF(0, 0, 256, 256);
        QTest::newRow("thin column, between pixels") << QSize(1, 512) << QRectF(0, 255.5, 1, 1);
        QTest::newRow("odd margin") << QSize(5, 2) << QRectF(1.5, 0, 2, 2);
    }
    void cropRect() {
        QFETCH(QSize, frame);
        QFETCH(QRectF, square);
        QCOMPARE(avatarCropRect(frame), square);
    }

    void normalize_data() {
        QTest::addColumn<QByteArray>("photo");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<Samples>("samples");

        // Red margins outside the centred square, green inside: a wrong crop or a stretched frame shows red.
        // Photos come as bytes alone, so every decoder below is found by the content.
        const QByteArray wideJpeg =
            encoded(framed({4000, 3000}, QRect(400, 0, 3200, 3000), kRed, kGreen), "JPEG");
        const QImage small = framed({300, 200}, QRect(40, 0, 220, 200), kRed, kGreen);
        const QByteArray smallPng = encoded(small, "PNG");
        const QByteArray smallJpeg = encoded(small, "JPEG");
        const QImage tiny = framed({64, 64}, QRect(16, 16, 32, 32), kRed, kGreen);

        QTest::newRow("4000x3000 JPEG: the centred square")
            << wideJpeg << Outcome::Picture << everywhere(kGreen);
        QTest::newRow("300x200 PNG: the centred square")
            << smallPng << Outcome::Picture << everywhere(kGreen);
        QTest::newRow("1x5000 PNG: the centre pixel fills the picture")
            << encoded(framed({1, 5000}, QRect(0, 2000, 1, 1000), kBlue, kGreen), "PNG") << Outcome::Picture
            << everywhere(kGreen);
        // Stretched with filtering, the middle of a 2x2 black and white checker is grey, not a block.
        QImage checker(2, 2, QImage::Format_RGB32);
        checker.fill(Qt::black);
        checker.setPixelColor(1, 0, Qt::white);
        checker.setPixelColor(0, 1, Qt::white);
        QTest::newRow("2x2 PNG: filtered when stretched")
            << encoded(checker, "PNG") << Outcome::Picture << Samples{{{128, 128}, QColor(128, 128, 128)}};
        QTest::newRow("progressive JPEG of ordinary size")
            << encoded(small, "JPEG", true) << Outcome::Picture << everywhere(kGreen);
        QTest::newRow("16-bit PNG") << encoded(framed({120, 80}, QRect(15, 0, 90, 80), kRed, kGreen,
                                                      QImage::Format_RGBA64),
                                               "PNG")
                                    << Outcome::Picture << everywhere(kGreen);
        QTest::newRow("CMYK TIFF") << cmykTiff({64, 32}, QByteArray("\xFF\0\0\0", 4),
                                               QByteArray("\0\xFF\0\0", 4))
                                   << Outcome::Picture
                                   << Samples{{{32, 128}, QColor(0, 255, 255)},
                                              {{224, 128}, QColor(255, 0, 255)}};
        QTest::newRow("animated GIF: the first frame")
            << animatedGif({24, 16}, {1, 0}) << Outcome::Picture << everywhere(kGreen);
        // Stored left red, right blue; rotated a quarter turn clockwise for viewing: red on top.
        QTest::newRow("EXIF rotation comes out upright")
            << withOrientation(encoded(framed({100, 100}, QRect(50, 0, 50, 100), kRed, kBlue), "JPEG"), 6)
            << Outcome::Picture
            << Samples{{{40, 40}, kRed}, {{216, 40}, kRed}, {{40, 216}, kBlue}, {{216, 216}, kBlue}};
        // Stored 1024x512 (red, green, blue bands across), viewed 512x1024: decoded at 256x512 in the stored
        // orientation, the centred square of the viewed frame is green. Reduced as if stored upright, the
        // frame would come out 512x256 and its square would cross all three bands.
        QTest::newRow("EXIF rotation: reduced in the stored orientation")
            << withOrientation(encoded(framed({1024, 512}, QRect(200, 0, 624, 512), kRed, kGreen), "JPEG"), 6)
            << Outcome::Picture << everywhere(kGreen);

        QTest::newRow("exactly 10 MiB")
            << padded(smallPng, 10'485'760) << Outcome::Picture << everywhere(kGreen);
        QTest::newRow("one byte over 10 MiB, refused before decoding")
            << padded(smallPng, 10'485'761) << Outcome::TooLarge << Samples{};
        QTest::newRow("empty file") << QByteArray() << Outcome::DecoderError << Samples{};
        QTest::newRow("PNG cut in half")
            << smallPng.left(smallPng.size() / 2) << Outcome::DecoderError << Samples{};
        // libjpeg fills what is missing with grey: still a picture, its top rows the photo's.
        QTest::newRow("JPEG cut in half")
            << smallJpeg.left(smallJpeg.size() / 2) << Outcome::Picture << Samples{{{128, 4}, kGreen}};
        QTest::newRow("PNG signature before JPEG data")
            << QByteArray("\x89PNG\r\n\x1a\n", 8) + wideJpeg.left(4096) << Outcome::DecoderError << Samples{};
        QTest::newRow("PNG header claiming 30000x30000")
            << zeroPng({30000, 30000}, 2, 1) << Outcome::TooLarge << Samples{};
        // Decoded whole and then converted while reduced: some 80 MB from 16 kB.
        QTest::newRow("PNG bomb, 4000x4000 grey")
            << zeroPng({4000, 4000}, 0, 4000) << Outcome::TooLarge << Samples{};
        QTest::newRow("JPEG header claiming 30000x30000")
            << claimingSize(encoded(tiny, "JPEG"), {30000, 30000}) << Outcome::TooLarge << Samples{};
        // Decoded row by row: what it claims is affordable, and its few real rows are decoded.
        QTest::newRow("baseline JPEG header claiming 4000x4000")
            << claimingSize(encoded(tiny, "JPEG"), {4000, 4000}) << Outcome::Picture << Samples{};
        // A progressive JPEG keeps every coefficient of the claimed picture until its last scan.
        QTest::newRow("progressive JPEG header claiming 8000x8000")
            << claimingSize(encoded(tiny, "JPEG", true), {8000, 8000}) << Outcome::TooLarge << Samples{};
    }
    void normalize() {
        QFETCH(QByteArray, photo);
        QFETCH(Outcome, outcome);
        QFETCH(Samples, samples);

        QByteArray png;
        QString message = QStringLiteral("picture");
        try {
            png = normalizeAvatarPhoto(photo);
        } catch (const AvatarPhotoError& error) {
            message = error.message();
        }
        QVERIFY2(outcomeOf(message) == outcome, qPrintable(message));
        if (outcome == Outcome::DecoderError)
            QVERIFY(!message.isEmpty());
        if (outcome != Outcome::Picture)
            return;

        QVERIFY(png.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)));
        const QImage avatar = QImage::fromData(png, "PNG");
        QCOMPARE(avatar.size(), QSize(256, 256));
        for (const Sample& sample : samples) {
            const QColor actual = avatar.pixelColor(sample.at);
            QVERIFY2(near(actual, sample.colour),
                     qPrintable(QStringLiteral("(%1, %2) is %3, expected %4")
                                    .arg(sample.at.x())
                                    .arg(sample.at.y())
                                    .arg(actual.name(QColor::HexArgb), sample.colour.name())));
        }
    }

    // Each photo in a fresh process, whose peak memory only this photo raises.
    void peakMemory_data() { normalize_data(); }
    void peakMemory() {
        QFETCH(QByteArray, photo);
        QFETCH(Outcome, outcome);

        QTemporaryFile file;
        QVERIFY(file.open());
        QCOMPARE(file.write(photo), photo.size());
        file.close();
        QProcess probe;
        probe.start(QStringLiteral(AVATAR_PHOTO_PROBE), {file.fileName()});
        QVERIFY(probe.waitForFinished(60'000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0);

        const QString report = QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
        const QStringList fields = report.split(QLatin1Char(' '));
        QVERIFY2(fields.size() >= 3, qPrintable(report));
        const qint64 before = fields[0].toLongLong();
        const qint64 after = fields[1].toLongLong();
        QVERIFY2(before > 0 && after >= before, qPrintable(report));
        QVERIFY2((after - before) * 1024 <= kMemoryBudgetBytes,
                 qPrintable(QStringLiteral("%1 KiB more at the peak").arg(after - before)));
        QVERIFY2(outcomeOf(fields.mid(2).join(QLatin1Char(' '))) == outcome, qPrintable(report));
    }

    void asyncFormGivesTheSamePicture() {
        const QByteArray photo = encoded(framed({300, 200}, QRect(40, 0, 220, 200), kRed, kGreen), "PNG");
        QCOMPARE(awaitTask(normalizeAvatarPhotoAsync(photo)), normalizeAvatarPhoto(photo));
    }

    void asyncFormFailsWithTheSameError() {
        try {
            (void)awaitTask(normalizeAvatarPhotoAsync(padded(QByteArray(), 10'485'761)));
            QFAIL("a photo over 10 MiB was accepted");
        } catch (const AvatarPhotoError& error) {
            QCOMPARE(error.message(), QStringLiteral("Photo too large"));
        }
    }
};

VELMARISA_GUI_TEST_MAIN(TestAvatarPhoto)
#include "test_avatar_photo.moc"
