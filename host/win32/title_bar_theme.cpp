/*
 * Turns the user's stored app mode into the dark title-bar attribute of a window. The registry is
 * read again on each application and nothing is cached, so a change message needs no data of its
 * own.
 */
#include "title_bar_theme.h"

namespace velmarisa::win32 {

std::optional<DWORD> readAppsUseLightTheme() {
    DWORD value = 0;
    DWORD size = sizeof value;
    // Only a DWORD is accepted; a value of another type fails like a missing one and counts as no
    // choice.
    const LSTATUS status =
        RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

void applyTitleBarTheme(HWND window, WindowAttributeSetter setAttribute) {
    const std::optional<DWORD> appsUseLightTheme = readAppsUseLightTheme();
    if (!appsUseLightTheme)
        return;
    // The stored choice says light and the attribute says dark, hence the inversion: 0 gives TRUE,
    // any other number FALSE.
    const BOOL value = *appsUseLightTheme == 0 ? TRUE : FALSE;
    setAttribute(window, kImmersiveDarkModeAttribute, &value, sizeof value);
}

void followTitleBarTheme(HWND window, UINT message, WindowAttributeSetter setAttribute) {
    if (message == WM_DWMCOLORIZATIONCOLORCHANGED)
        applyTitleBarTheme(window, setAttribute);
}

} // namespace velmarisa::win32
