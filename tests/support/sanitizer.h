#pragma once

namespace corvelle::testing {

// True in a build with AddressSanitizer. Its allocator aborts on any failed operator new, and
// it keeps freed memory and threads of its own: tests of running out of memory, and soaks that
// count memory, threads and descriptors, say nothing there.
constexpr bool kUnderAddressSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

}  // namespace corvelle::testing

// Skips a test that measures what AddressSanitizer changes.
#define CORVELLE_SKIP_UNDER_ADDRESS_SANITIZER()                                               \
    if (::corvelle::testing::kUnderAddressSanitizer) {                                        \
        GTEST_SKIP() << "AddressSanitizer changes what this test measures (memory, threads)"; \
    }
