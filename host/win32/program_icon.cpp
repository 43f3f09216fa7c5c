/*
 * Loads the icon from the executable's own resources at the sizes the system metrics give, and
 * hands it to a window with one message per size.
 */
#include "program_icon.h"

namespace velmarisa::win32 {

HICON loadProgramIcon(bool small) {
    // Shared icons belong to the system's cache: nobody destroys them.
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kProgramIconId),
                                         IMAGE_ICON, GetSystemMetrics(small ? SM_CXSMICON : SM_CXICON),
                                         GetSystemMetrics(small ? SM_CYSMICON : SM_CYICON), LR_SHARED));
}

void setProgramIcon(HWND window) {
    // Each size is handled by itself: one that fails to load sends no message, and the window
    // keeps what it had for it.
    if (HICON big = loadProgramIcon(false))
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    if (HICON small = loadProgramIcon(true))
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

} // namespace velmarisa::win32
