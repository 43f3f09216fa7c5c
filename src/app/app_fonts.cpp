#include "app_fonts.h"

#include <QFontDatabase>
#include <QResource>
#include <QStringList>

namespace velmarisa {

namespace {

// A face added by its resource path is read into memory, and read again for every font engine made from
// it; added from the resource's own bytes it is held once, and not copied at all when stored uncompressed.
void addBundledFace(const QString& path) {
    const QResource resource(path);
    const QByteArray data =
        resource.compressionAlgorithm() == QResource::NoCompression
            ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size())
            : resource.uncompressedData();
    QFontDatabase::addApplicationFontFromData(data);
}

} // namespace

void loadApplicationFonts() {
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;

    const QStringList faces{"Regular", "Medium", "SemiBold", "Bold", "ExtraBold", "Black"};
    for (const QString& face : faces)
        addBundledFace(QStringLiteral(":/assets/fonts/inter/Inter-%1.otf").arg(face));
    addBundledFace(QStringLiteral(":/assets/fonts/material-icons/MaterialIcons-Regular.ttf"));
}

} // namespace velmarisa
