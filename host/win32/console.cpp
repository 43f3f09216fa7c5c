#include "console.h"

#include <windows.h>

#include <cstdio>
#include <io.h>
#include <iostream>

namespace velmarisa::win32 {

namespace {

// The C runtime gives a stream of a GUI program no descriptor (a negative one) when nothing was handed
// to it at start.
bool isConnected(FILE* stream) {
    return _fileno(stream) >= 0 && _get_osfhandle(_fileno(stream)) >= 0;
}

void reopenOnConsole(FILE* stream, int standardDescriptor) {
    if (isConnected(stream))
        return;
    FILE* reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stream) == 0)
        return;
    // Without CONOUT$ the descriptor of the console output that the system set up serves.
    const int console = _open_osfhandle(reinterpret_cast<intptr_t>(GetStdHandle(STD_OUTPUT_HANDLE)), 0);
    if (console >= 0)
        _dup2(console, standardDescriptor);
}

} // namespace

void attachConsole() {
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && !(IsDebuggerPresent() && AllocConsole()))
        return;
    reopenOnConsole(stdout, 1);
    reopenOnConsole(stderr, 2);
    // The C++ streams follow the reopened C streams.
    std::ios::sync_with_stdio();
    std::cout.clear();
    std::cerr.clear();
}

} // namespace velmarisa::win32
