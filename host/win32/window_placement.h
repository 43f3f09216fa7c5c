#pragma once

#include <windows.h>

namespace velmarisa::win32 {

// The window's outer rectangle in physical pixels.
struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

// The window's place at the first start, in logical pixels (96 DPI).
inline constexpr POINT kWindowOrigin{10, 10};
inline constexpr SIZE kWindowSize{1366, 820};

// A logical origin and size scaled by dpi / 96, each rounded to the nearest pixel.
[[nodiscard]] WindowRect scaledWindowRect(POINT origin, SIZE size, UINT dpi);

// The DPI of the monitor nearest to a point (of the primary monitor's when the system tells none).
[[nodiscard]] UINT dpiNearest(POINT point);

// Moves and sizes the window to the logical origin and size scaled by the DPI of the monitor nearest the
// origin, without changing its Z-order or activating it.
bool placeWindow(HWND window, POINT origin = kWindowOrigin, SIZE size = kWindowSize);

} // namespace velmarisa::win32
