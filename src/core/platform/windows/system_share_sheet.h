#pragma once

#include <windows.h>

#include <string>

namespace velmarisa::win32 {

// Opens the system's share sheet (Windows 10 and later) for one window with one text under a title.
// False when the system has no share sheet for the window; COM must be initialised on this thread.
bool showSystemShareSheet(HWND window, const std::wstring& title, const std::wstring& text);

} // namespace velmarisa::win32
