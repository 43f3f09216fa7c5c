/*
 * Holds the index of the visible section and supplies the label and icon name for each index.
 */
#include "product_shell.h"

namespace velmarisa {

void ProductShell::setSection(int section) {
    // Relies on home being the lowest index and profile the highest; a section added after profile
    // needs this bound moved.
    if (section < home || section > profile || section == m_section)
        return;
    m_section = section;
    Q_EMIT sectionChanged();
}

QStringList ProductShell::labels() const {
    // The position in this list is the section index, so the order must follow the constants and
    // both icon lists.
    return {QStringLiteral("Главная"), QStringLiteral("Турниры"), QStringLiteral("Награды"),
            QStringLiteral("Рейтинг"), QStringLiteral("Профиль")};
}

QString ProductShell::icon(int section, bool selected) const {
    // The icon font has no outlined house or trophy: their nearest outlined glyphs stand in.
    static const QStringList filled{QStringLiteral("home"), QStringLiteral("emoji_events"),
                                    QStringLiteral("military_tech"), QStringLiteral("leaderboard"),
                                    QStringLiteral("person")};
    static const QStringList outlined{
        QStringLiteral("roofing"), QStringLiteral("star_border"), QStringLiteral("workspace_premium"),
        QStringLiteral("insert_chart_outlined"), QStringLiteral("person_outline")};
    // value() returns an empty string for an index outside the list, where operator[] would not be
    // allowed; section 1 unselected gives "star_border".
    return (selected ? filled : outlined).value(section);
}

} // namespace velmarisa
