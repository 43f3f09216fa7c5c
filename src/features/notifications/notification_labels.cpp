/*
 * Maps the category and channel codes of notifications to Russian labels and icon names. The inbox
 * and the preferences use separate tables, so one category can have two icons: BILLING is
 * "receipt" in the inbox and "workspace_premium" among the preferences. Codes are compared
 * exactly, case included, and each lookup ends in a fallback, so an unknown or empty code still
 * gets a label or icon.
 */
#include "notification_labels.h"

namespace velmarisa {

namespace {

struct CategoryLook {
    const char* category;
    const char* label;
    const char* icon;
};

// The preference screen's categories; anything else is a system notification.
constexpr CategoryLook kPreferenceCategories[] = {
    {"TOURNAMENT", "Турниры", "emoji_events"},     {"GAME", "Игра", "sports_esports"},
    {"RATING", "Рейтинг", "leaderboard"},          {"ACHIEVEMENT", "Достижения", "military_tech"},
    {"BILLING", "Абонемент", "workspace_premium"}, {"SECURITY", "Безопасность", "security"},
};

// The result points into the static table, so it stays valid and must not be freed; null means the
// category is not listed and the caller picks the fallback.
const CategoryLook* preferenceCategory(const QString& category) {
    for (const CategoryLook& look : kPreferenceCategories) {
        if (category == QLatin1String(look.category))
            return &look;
    }
    return nullptr;
}

} // namespace

QString inboxCategoryIcon(const QString& category) {
    static const std::pair<const char*, const char*> icons[] = {
        {"TOURNAMENT", "emoji_events"},    {"TOURNAMENTS", "emoji_events"},
        {"RATING", "leaderboard"},         {"ACHIEVEMENT", "military_tech"},
        {"ACHIEVEMENTS", "military_tech"}, {"BILLING", "receipt"},
        {"SUBSCRIPTION", "receipt"},       {"SECURITY", "shield"},
    };
    for (const auto& [name, icon] : icons) {
        if (category == QLatin1String(name))
            return QLatin1String(icon);
    }
    return QStringLiteral("notifications");
}

QString preferenceCategoryLabel(const QString& category) {
    const CategoryLook* look = preferenceCategory(category);
    // The labels are Cyrillic, so they are decoded as UTF-8; QLatin1String, enough for the ASCII
    // icon names, would garble them.
    return look ? QString::fromUtf8(look->label) : QStringLiteral("Системные");
}

QString preferenceCategoryIcon(const QString& category) {
    const CategoryLook* look = preferenceCategory(category);
    return look ? QLatin1String(look->icon) : QStringLiteral("notifications_none");
}

QString channelLabel(const QString& channel) {
    if (channel == QLatin1String("PUSH"))
        return QStringLiteral("На устройство");
    if (channel == QLatin1String("IN_APP"))
        return QStringLiteral("В приложении");
    if (channel == QLatin1String("EMAIL"))
        return QStringLiteral("Электронная почта");
    return QStringLiteral("Основной канал");
}

} // namespace velmarisa
