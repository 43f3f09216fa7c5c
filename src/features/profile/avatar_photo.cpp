#include "avatar_photo.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <algorithm>
#include <optional>

namespace velmarisa {

namespace {

constexpr qsizetype kMaxPhotoBytes = qsizetype{10} * 1024 * 1024;
constexpr qint64 kDecodedSide = 512;
constexpr int kAvatarSide = 256;

// Memory. One photo may take at most 64 MiB beyond the bytes the caller holds, whatever its header claims.
// The decoder's frames get 40 MiB of it; the rest covers the copy of the input that some decoders read
// (up to 10 MiB), their own buffers, and the small pictures (the 512-pixel frame, the 256 square, the PNG).
// A photo whose decoding is estimated above that is refused before any pixel is decoded. The estimate:
// - libjpeg reduces a JPEG while decoding it, in steps of an eighth, so its frame is at most the scale + 1/8
//   of each side; but a JPEG whose first scan does not hold every colour plane (progressive, or planes one
//   after another) keeps every coefficient of the full picture, 2 bytes a pixel and plane, until its end;
// - every other decoder builds the full frame (8 bytes a pixel for 16-bit images) and reduces it after.
// A frame counts at 4 bytes a pixel at least, and twice: the reduction may convert it once more.
// So baseline JPEG photos of some 200 megapixels pass, progressive ones of about 6, and others (PNG, WebP,
// GIF, TIFF) of about 5.
constexpr qint64 kDecodeBudgetBytes = qint64{40} * 1024 * 1024;

struct JpegLayout {
    // All colour planes in the first scan: the picture can be decoded row by row.
    bool singleScan = false;
    int planes = 4;
};

// The layout named by the frame header and the first scan header; nothing when they cannot be read. The
// walk over the segments follows libjpeg's: parameterless markers and fill bytes are skipped.
std::optional<JpegLayout> jpegLayout(const QByteArray& bytes) {
    const auto byteAt = [&bytes](qsizetype at) { return at < bytes.size() ? int(uchar(bytes[at])) : -1; };
    if (byteAt(0) != 0xFF || byteAt(1) != 0xD8)
        return std::nullopt;
    std::optional<int> planes;
    bool progressive = false;
    qsizetype at = 2;
    while (at + 4 <= bytes.size()) {
        if (byteAt(at) != 0xFF)
            return std::nullopt;
        const int marker = byteAt(at + 1);
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const int length = byteAt(at + 2) << 8 | byteAt(at + 3);
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && !planes) {
            if (byteAt(at + 9) < 1)
                return std::nullopt;
            planes = byteAt(at + 9);
            progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
        } else if (marker == 0xDA) {
            if (!planes || byteAt(at + 4) < 1)
                return std::nullopt;
            return JpegLayout{!progressive && byteAt(at + 4) >= *planes, *planes};
        } else if (marker == 0xD9 || marker == 0xD8 || length < 2) {
            return std::nullopt;
        }
        at += 2 + length;
    }
    return std::nullopt;
}

// What decoding `source` down to `target` may hold at its peak, as estimated above.
qint64 decodeCostBytes(const QImageReader& reader, const QByteArray& bytes, QSize source, QSize target) {
    const qint64 width = source.width();
    const qint64 height = source.height();
    if (reader.format() == "jpeg") {
        const double reduced = std::min(
            1.0, std::max(double(target.width()) / double(width), double(target.height()) / double(height)) +
                     0.125);
        const qint64 frame =
            qint64(double(width) * reduced + 1) * qint64(double(height) * reduced + 1) * 4 * 2;
        const JpegLayout layout = jpegLayout(bytes).value_or(JpegLayout{});
        const qint64 coefficients = layout.singleScan ? 0 : (width + 16) * (height + 16) * 2 * layout.planes;
        return frame + coefficients;
    }
    const qint64 bytesPerPixel = std::max(4, QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel() / 8);
    return width * height * bytesPerPixel * 2;
}

QByteArray encodedPng(const QImage& image) {
    QByteArray png;
    QBuffer device(&png);
    device.open(QIODevice::WriteOnly);
    QImageWriter writer(&device, "png");
    // A lighter zlib level than the writer's own: a sixth of its time on a photo, for some 15 % more bytes.
    writer.setQuality(70);
    if (!writer.write(image) || png.isEmpty())
        throw AvatarPhotoError(QStringLiteral("Cannot encode photo"));
    return png;
}

} // namespace

QSize avatarDecodeSize(QSize source) {
    const qint64 longer = std::max(source.width(), source.height());
    if (longer <= kDecodedSide)
        return source;
    // side × 512 / longer, rounded half up, in integers so that exact halves stay exact.
    const auto reduced = [longer](qint64 side) {
        return int(std::max<qint64>(1, (2 * side * kDecodedSide + longer) / (2 * longer)));
    };
    return {reduced(source.width()), reduced(source.height())};
}

QRectF avatarCropRect(QSize frame) {
    const qreal side = std::min(frame.width(), frame.height());
    return {(frame.width() - side) / 2, (frame.height() - side) / 2, side, side};
}

QByteArray normalizeAvatarPhoto(const QByteArray& bytes) {
    if (bytes.size() > kMaxPhotoBytes)
        throw AvatarPhotoError(QStringLiteral("Photo too large"));

    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    // No format given: the decoder is chosen by the content, whatever the file was called.
    QImageReader reader(&device);
    // The header's size is the stored one; an EXIF rotation is applied after the frame is reduced.
    reader.setAutoTransform(true);
    const QSize source = reader.size();
    if (source.isEmpty())
        throw AvatarPhotoError(reader.errorString());
    const QSize target = avatarDecodeSize(source);
    if (decodeCostBytes(reader, bytes, source, target) > kDecodeBudgetBytes)
        throw AvatarPhotoError(QStringLiteral("Photo too large"));
    reader.setScaledSize(target);
    const QImage frame = reader.read();
    if (frame.isNull())
        throw AvatarPhotoError(reader.errorString());

    QImage avatar(kAvatarSide, kAvatarSide, QImage::Format_ARGB32);
    avatar.fill(Qt::transparent);
    QPainter painter(&avatar);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, kAvatarSide, kAvatarSide), frame, avatarCropRect(frame.size()));
    painter.end();
    return encodedPng(avatar);
}

QCoro::Task<QByteArray> normalizeAvatarPhotoAsync(QByteArray bytes) {
    // Decoding a large photo takes longer than a frame of the window; the work shares nothing, so it runs
    // on the global pool and the coroutine resumes on the caller's thread when it is done.
    co_return co_await QtConcurrent::run(&normalizeAvatarPhoto, std::move(bytes));
}

} // namespace velmarisa
