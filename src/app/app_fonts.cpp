#include "app_fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace velmarisa {

void loadApplicationFonts() {
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;

    const QStringList faces{"Regular", "Medium", "SemiBold", "Bold", "ExtraBold", "Black"};
    for (const QString& face : faces)
        QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/inter/Inter-%1.otf").arg(face));
    QFontDatabase::addApplicationFont(
        QStringLiteral(":/assets/fonts/material-icons/MaterialIcons-Regular.ttf"));
}

} // namespace velmarisa
