#pragma once
#include <cstdint>
#include <string>

namespace corvelle::testing {

// What this process holds now, read from /proc/self: for soaks that must stay level.
struct ProcessUsage {
    int threads = 0;
    int fileDescriptors = 0;
    std::int64_t residentKb = 0;
    // Threads of Qt's pools, which grow on demand up to a thread a core, each with the one
    // descriptor of its event loop, and let idle ones expire.
    int qtPoolThreads = 0;

    // Resident memory is read once the allocator has given back what it keeps free.
    static ProcessUsage Now();
    // Threads and descriptors apart from Qt's pools.
    int OwnThreads() const { return threads - qtPoolThreads; }
    int OwnFileDescriptors() const { return fileDescriptors - qtPoolThreads; }
    std::string Describe() const;
};

}  // namespace corvelle::testing
