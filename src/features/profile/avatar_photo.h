#pragma once

#include <QByteArray>
#include <QException>
#include <QRectF>
#include <QSize>
#include <QString>

#include <QCoro/QCoroTask>

namespace velmarisa {

// Why a picked photo could not become an avatar: "Photo too large", "Cannot encode photo", or the image
// decoder's own text. The editing screen shows one message for all of them.
class AvatarPhotoError : public QException {
public:
    explicit AvatarPhotoError(QString message) : m_message(std::move(message)), m_what(m_message.toUtf8()) {}
    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] const char* what() const noexcept override { return m_what.constData(); }
    // A QException crosses from the worker thread to the awaiting coroutine as itself.
    void raise() const override { throw *this; }
    [[nodiscard]] AvatarPhotoError* clone() const override { return new AvatarPhotoError(*this); }

private:
    QString m_message;
    QByteArray m_what;
};

// The size a source of `source` pixels is decoded at: its longer side brought down to 512 (never enlarged),
// each side rounded half away from zero and at least 1.
[[nodiscard]] QSize avatarDecodeSize(QSize source);
// The centred square of a decoded frame of `frame` pixels; its corner may fall between pixels.
[[nodiscard]] QRectF avatarCropRect(QSize frame);

// Any picked image, told apart by its content, as the 256 by 256 PNG that is uploaded as the own photo:
// decoded small, its first frame upright, the centred square stretched over the whole picture. Throws
// AvatarPhotoError for input over 10 MiB, for an image that cannot be decoded within 64 MiB of memory, and
// for anything the decoder cannot read. Blocks for up to a few hundred milliseconds.
[[nodiscard]] QByteArray normalizeAvatarPhoto(const QByteArray& bytes);
// normalizeAvatarPhoto on a pool thread, so that the window stays responsive while a photo is decoded.
[[nodiscard]] QCoro::Task<QByteArray> normalizeAvatarPhotoAsync(QByteArray bytes);

} // namespace velmarisa
