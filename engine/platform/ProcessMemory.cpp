#include "engine/platform/ProcessMemory.h"

#include <unistd.h>

#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine::platform {

std::optional<ProcessMemory> processMemory() {
#if defined(__linux__) && defined(__GLIBC__)
    // The second field of statm is the resident size in pages.
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file) return std::nullopt;
    long size = 0, resident = 0;
    const int read = std::fscanf(file, "%ld %ld", &size, &resident);
    std::fclose(file);
    const long page = ::sysconf(_SC_PAGESIZE);
    if (read != 2 || resident < 0 || page <= 0) return std::nullopt;
    const struct mallinfo2 heap = ::mallinfo2();  // every arena: small blocks and mapped ones
    ProcessMemory out;
    out.heapInUseKb = static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
    out.residentKb = resident * (page / 1024);
    return out;
#else
    return std::nullopt;
#endif
}

}  // namespace engine::platform
