#pragma once

#include <windows.h>

namespace velmarisa::win32 {

// The program's icon (the mascot) in the resources of the executable.
inline constexpr WORD kProgramIconId = 101;

// The program icon at the system's large or small icon size; null when the executable has none.
[[nodiscard]] HICON loadProgramIcon(bool small);

// Gives the window the program icon for its title bar, the taskbar and Alt+Tab.
void setProgramIcon(HWND window);

} // namespace velmarisa::win32
