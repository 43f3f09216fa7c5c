#include "product_shell.h"

namespace velmarisa {

void ProductShell::setSection(int section) {
    if (section < home || section > profile || section == m_section)
        return;
    m_section = section;
    Q_EMIT sectionChanged();
}

QStringList ProductShell::labels() const {
    return {QStringLiteral("Главная"), QStringLiteral("Турниры"), QStringLiteral("Награды"), QStringLiteral("Рейтинг"),
            QStringLiteral("Профиль")};
}

QStringList ProductShell::icons() const {
    return {QStringLiteral("home"), QStringLiteral("emoji_events"), QStringLiteral("military_tech"),
            QStringLiteral("leaderboard"), QStringLiteral("person")};
}

} // namespace velmarisa
