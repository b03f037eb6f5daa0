/*
 * Flushes the C output streams, then leaves through _Exit, which runs no exit handlers or static
 * destructors.
 */
#include "base/ProcessEndU.h"

#include <cstdio>
#include <cstdlib>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRISKEN_LEAK_CHECK 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define BRISKEN_LEAK_CHECK 1
#endif

#ifdef BRISKEN_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

void EndProcess(int status)
{
    // _Exit may leave buffered output unwritten.
    std::fflush(nullptr);
#ifdef BRISKEN_LEAK_CHECK
    // Skipped with the rest of the exit handlers otherwise.
    __lsan_do_leak_check();
#endif
    std::_Exit(status);
}
