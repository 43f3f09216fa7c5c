/*
 * Adds the bundled text and icon fonts to Qt's font database and gives the text family an alias
 * with fallbacks. The work is done once per process.
 */
#include "app_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace velmarisa {

void loadApplicationFonts() {
    static bool loaded = false;
    if (loaded)
        return;
    // Set before the loading, so a face that fails to load is not tried again by a later call.
    loaded = true;

    const QStringList faces{"Regular", "Medium", "SemiBold", "Bold", "ExtraBold", "Black"};
    for (const QString& face : faces)
        QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/inter/Inter-%1.otf").arg(face));
    QFontDatabase::addApplicationFont(
        QStringLiteral(":/assets/fonts/material-icons/MaterialIcons-Regular.ttf"));
    // The order is the preference: families after Inter serve only when those before them are not
    // available.
    QFont::insertSubstitutions(QStringLiteral("VelmarisaSans"),
                               {QStringLiteral("Inter"), QStringLiteral("Noto Sans"),
                                QStringLiteral("Roboto"), QStringLiteral("Arial"),
                                QStringLiteral("sans-serif")});
}

} // namespace velmarisa
