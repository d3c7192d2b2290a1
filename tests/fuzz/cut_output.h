#pragma once

// What the fuzz targets of output share: how a property that does not hold is reported, and the
// input that carries where the reads of the output are cut.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz {

[[noreturn]] inline void violation(const char* what) {
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
}

// The input's first byte says how many of the following bytes are cuts (at most 15); the rest
// is the output. Each cut is the length of a read.
struct CutOutput {
    std::string_view cuts;
    std::string_view text;
};

inline CutOutput cutOutput(std::string_view input) {
    if (input.empty()) {
        return {};
    }
    const std::size_t cuts = std::min<std::size_t>(input[0] & 0x0F, input.size() - 1);
    return {input.substr(1, cuts), input.substr(1 + cuts)};
}

} // namespace fuzz
