/*
 * Asks glibc to release free heap memory, keeping no spare top padding.
 */
#include "platform/process/MemoryUse.h"

#include <malloc.h>

namespace mirvo::platform {

void MemoryUse::giveBackFree()
{
    malloc_trim(0);
}

} // namespace mirvo::platform
