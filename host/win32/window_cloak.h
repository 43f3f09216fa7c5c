#pragma once

#include <windows.h>

namespace velmarisa::win32 {

// A cloaked window is shown and renders, but the desktop window manager does not draw it: the window is
// cloaked before it is shown and uncloaked after its first frame, so nobody sees it empty.
void setCloaked(HWND window, bool cloaked);

} // namespace velmarisa::win32
