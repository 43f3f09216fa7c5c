// The initialization of the targets that show local times: a zone with daylight saving, so that local times
// meet its gaps and overlaps.
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TZ", "Europe/Berlin", 1);
    return 0;
}
