#pragma once

#include <windows.h>

#include <dwmapi.h>

#include <optional>

namespace velmarisa::win32 {

// The desktop window manager's attribute that darkens a window's title bar.
inline constexpr DWORD kImmersiveDarkModeAttribute = 20;

// Sets one attribute of a window; DwmSetWindowAttribute in the program, a recorder in tests.
using WindowAttributeSetter = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);

// The user's "AppsUseLightTheme" choice, or nothing when it cannot be read.
[[nodiscard]] std::optional<DWORD> readAppsUseLightTheme();

// Gives the window the title bar of the user's app mode, dark exactly when the choice is 0; called at
// creation and whenever the system reports a change of the colourisation colour. Without a readable
// choice the title bar stays as it is.
void applyTitleBarTheme(HWND window, WindowAttributeSetter setAttribute = &DwmSetWindowAttribute);

// For the window's messages: applies the title-bar theme again when the message reports a change of the
// colourisation colour (as switching between light and dark app mode does). Never consumes the message.
void followTitleBarTheme(HWND window, UINT message,
                         WindowAttributeSetter setAttribute = &DwmSetWindowAttribute);

} // namespace velmarisa::win32
