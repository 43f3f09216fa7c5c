/*
 * Converts a logical rectangle to physical pixels and moves a window there. placeWindow finds the
 * DPI at the origin first, then scales origin and size by that same DPI.
 */
#include "window_placement.h"

#include <shellscalingapi.h>

namespace velmarisa::win32 {

namespace {

int scaled(LONG logical, UINT dpi) {
    // MulDiv multiplies in 64 bits and rounds halves up for these values: 10 at 120 DPI is 12.5
    // and becomes 13.
    return MulDiv(logical, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

} // namespace

WindowRect scaledWindowRect(POINT origin, SIZE size, UINT dpi) {
    return {scaled(origin.x, dpi), scaled(origin.y, dpi), scaled(size.cx, dpi), scaled(size.cy, dpi)};
}

UINT dpiNearest(POINT point) {
    UINT dpiX = 0;
    UINT dpiY = 0;
    const HMONITOR monitor = MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST);
    // On failure the default of 96 makes the scale 1, so logical sizes pass through unchanged.
    if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)) || dpiX == 0)
        return USER_DEFAULT_SCREEN_DPI;
    return dpiX;
}

bool placeWindow(HWND window, POINT origin, SIZE size) {
    const WindowRect rect = scaledWindowRect(origin, size, dpiNearest(origin));
    return SetWindowPos(window, nullptr, rect.x, rect.y, rect.width, rect.height,
                        SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
}

} // namespace velmarisa::win32
