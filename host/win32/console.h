#pragma once

namespace velmarisa::win32 {

// A GUI program has no console of its own. Writes to the console of the program that started it (a
// terminal); started from a shortcut under a debugger it opens a console of its own, and otherwise none.
// Standard output and error that already lead somewhere (a file, a pipe) are left as they are.
void attachConsole();

} // namespace velmarisa::win32
