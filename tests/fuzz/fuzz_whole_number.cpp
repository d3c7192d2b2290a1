// Fuzz target: the number fields' reader against a plain 128-bit reference of the same rules,
// and WholeNumber::within against a 128-bit comparison at bounds around the value.
#include "logic/whole_number.h"
#include "whole_number_reference.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <vector>

namespace {

using Bounds = std::pair<std::int64_t, std::int64_t>;
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// The input is not zero-terminated, so the precision limits how much is printed. Printing still
// stops at a zero byte inside it, which is why the size is reported as well.
[[noreturn]] void violation(const char* what, std::string_view text) {
    std::fprintf(stderr, "property violated: %s for the %zu-byte text \"%.*s\"\n", what,
                 text.size(), static_cast<int>(text.size()), text.data());
    std::abort();
}

// The program's own ranges, the extremes, and the value itself and its neighbours as bounds.
std::vector<Bounds> boundsAround(fuzz::Int128 value) {
    std::vector<Bounds> bounds{{1, 13},      {1024, 10485760}, {kMin, kMax}, {0, 0},
                               {kMin, kMin}, {kMax, kMax},     {kMin, -1},   {-5, 5}};
    // Counting in 128 bits lets the neighbours step past the 64-bit limits without overflow; those
    // that no bound can hold are skipped. For a value of 2^63 only 2^63 - 1 remains.
    for (fuzz::Int128 near = value - 1; near <= value + 1; ++near) {
        if (near < kMin || near > kMax)
            continue;
        const auto bound = static_cast<std::int64_t>(near);
        // For the value 7 and the neighbour 6, these are a range that misses it, one that holds it
        // and one that ends just below it.
        bounds.insert(bounds.end(), {{bound, bound}, {bound, kMax}, {kMin, bound}});
    }
    return bounds;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto expected = fuzz::referenceWholeNumber(text);
    const auto actual = logic::readWholeNumber(text);
    if (expected.has_value() != actual.has_value())
        violation(expected ? "a number was refused" : "a non-number was accepted", text);
    // Both readers agree by now, so an empty result here means both refused the text, and below
    // this line expected holds a value.
    if (!actual)
        return 0;

    // The magnitude is widened before it is negated, so 2^63 becomes -2^63 without overflow.
    const auto magnitude = static_cast<fuzz::Int128>(actual->magnitude);
    const fuzz::Int128 value = actual->negative ? -magnitude : magnitude;
    if (value != *expected)
        violation("the value differs from the reference", text);
    for (const auto& [low, high] : boundsAround(value)) {
        if (actual->within(low, high) != (low <= value && value <= high))
            violation("within() disagrees with a full-width comparison", text);
    }
    return 0;
}
