/*
 * Gives the fuzz targets a check that prints the file, line and failed condition to stderr before
 * aborting, and a view of the raw input as text.
 */
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string_view>

// A broken property ends the process, so that libFuzzer keeps the input that broke it.
#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)

namespace corvelle::fuzz {

// The view copies nothing, so it holds only while data does; the explicit size keeps zero bytes
// inside the input.
inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace corvelle::fuzz
