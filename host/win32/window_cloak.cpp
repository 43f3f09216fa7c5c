/*
 * Hides or reveals a window through an attribute of the desktop window manager.
 */
#include "window_cloak.h"

#include <dwmapi.h>

namespace velmarisa::win32 {

void setCloaked(HWND window, bool cloaked) {
    // The attribute is read as a BOOL, which is wider than bool.
    const BOOL value = cloaked ? TRUE : FALSE;
    DwmSetWindowAttribute(window, DWMWA_CLOAK, &value, sizeof value);
}

} // namespace velmarisa::win32
