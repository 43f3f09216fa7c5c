#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace velmarisa {

// In a build with AddressSanitizer, looks for leaked memory now, once for the process, and ends it with an
// error if any; elsewhere does nothing. A program calls it when its own objects are gone but the application
// object still exists: what Qt frees or drops while it tears the application and its libraries down (the
// scene graph's textures of cached images, among others) is then out of the count, while everything the
// program lost stays in it.
inline void checkLeaksBeforeTeardown() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
}

} // namespace velmarisa
