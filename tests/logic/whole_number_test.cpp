/*
 * Checks which texts readWholeNumber() takes as a number, what value it gives them, and how
 * within() compares that value with signed 64-bit bounds. Both tests run over tables. The result
 * keeps its sign apart from a 64-bit magnitude, so it can lie outside the range of std::int64_t,
 * and many cases sit right at that edge.
 */
#include "logic/whole_number.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using logic::readWholeNumber;
using logic::WholeNumber;

// The full value as a decimal text, so a case reads like the number it stands for.
std::string valueText(const WholeNumber& number) {
    // A zero magnitude prints without a sign whatever the flag says, so "-0" is expected as "0".
    const bool belowZero = number.negative && number.magnitude != 0;
    std::string text = belowZero ? "-" : "";
    return text += std::to_string(number.magnitude);
}

struct ReadCase {
    std::string text;
    std::optional<std::string> value; // nothing: not a number
};

// The accepted form is blanks or tabs, one optional sign, an optional base prefix and at least one
// digit, with nothing after it. $, x and 0x mean base 16, & base 8 and % base 2, so "-&17" is -(8
// + 7) = -15. Leading zeros and blanks do not change the value but count towards the length limit.
// Decimal texts must fit the signed range, so 2^63 is taken only with a minus sign; the other
// bases go up to 2^64 - 1 with either sign.
std::vector<ReadCase> readCases() {
    const std::optional<std::string> none;
    return {
        // Spellings of seven.
        {"7", "7"},
        {"+7", "7"},
        {"007", "7"},
        {"$7", "7"},
        {"x7", "7"},
        {"X7", "7"},
        {"0x7", "7"},
        {"0X7", "7"},
        {"&7", "7"},
        {"%111", "7"},
        {" 7", "7"},
        {"\t7", "7"},
        {" \t 7", "7"},
        {"+$7", "7"},
        {"+0x7", "7"},
        // Not numbers.
        {"7 ", none},
        {"7\t", none},
        {"7a", none},
        {"$", none},
        {"0x", none},
        {"x", none},
        {"%", none},
        {"&", none},
        {"+", none},
        {"-", none},
        {"", none},
        {" ", none},
        {"+-7", none},
        {"- 7", none},
        {"\n7", none},
        {"1e3", none},
        {"7.0", none},
        {"&8", none},
        {"%2", none},
        {"$g", none},
        {"0x0x7", none},
        {"00x7", none},
        {"\xD9\xA3", none},
        // Values the range checks look at.
        {"0", "0"},
        {"14", "14"},
        {"-3", "-3"},
        {"1", "1"},
        {"13", "13"},
        {"-0", "0"},
        {"1023", "1023"},
        {"10485761", "10485761"},
        {"12345678901", "12345678901"},
        {"$ff", "255"},
        {"0X1f", "31"},
        {"-&17", "-15"},
        {"-%101", "-5"},
        // The edges of the signed 64-bit range for decimal texts.
        {"9223372036854775807", "9223372036854775807"},
        {"9223372036854775808", none},
        {"-9223372036854775808", "-9223372036854775808"},
        {"-9223372036854775809", none},
        {"18446744073709551616", none}, // 2^64, which wraps to 0 in 64 bits
        {"-18446744073709551617", none},
        {"99999999999999999999999", none},
        // Other bases may use all 64 bits, with or without a minus sign.
        {"$FFFFFFFFFFFFFFFF", "18446744073709551615"},
        {"-$FFFFFFFFFFFFFFFF", "-18446744073709551615"},
        {"0x10000000000000000", none},
        {"$0000000000000000000000000FFFFFFFFFFFFFFFF", "18446744073709551615"},
        {"&1777777777777777777777", "18446744073709551615"},
        {"&2000000000000000000000", none},
        {"%" + std::string(64, '1'), "18446744073709551615"},
        {"%1" + std::string(64, '0'), none},
        // 255 bytes may still be a number; from 256 bytes on none is.
        {std::string(254, '0') + "7", "7"},
        {std::string(254, ' ') + "7", "7"},
        {std::string(255, '0') + "7", none},
        {std::string(255, ' ') + "7", none},
    };
}

TEST(WholeNumber, ReadsEverySpellingAndRefusesTheRest) {
    for (const auto& c : readCases()) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        const auto number = readWholeNumber(c.text);
        // Comparing optionals checks refusal and value in one step: an empty one equals only
        // another empty one. The number is read only when there is one.
        EXPECT_EQ(number ? std::optional(valueText(*number)) : std::nullopt, c.value);
    }
}

// Both bounds belong to the range: 1 and 13 are within 1..13, while 0 and 14 are not.
struct RangeCase {
    std::string text;
    std::int64_t low;
    std::int64_t high;
    bool within;
};

TEST(WholeNumber, ComparesWithBoundsAtFullValue) {
    constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
    constexpr auto highest = std::numeric_limits<std::int64_t>::max();
    // The long hexadecimal cases catch a magnitude squeezed into 64 signed bits. $FFFFFFFFFFFFFFFF
    // would then turn into -1 and its negative into 1, yet neither may match those bounds.
    // -$8000000000000000 is exactly the lowest signed value and is within, while one further down
    // is not.
    const std::vector<RangeCase> cases = {
        {"0", 1, 13, false},
        {"1", 1, 13, true},
        {"13", 1, 13, true},
        {"14", 1, 13, false},
        {"-3", 1, 13, false},
        {"12345678901", 1, 13, false},
        {"1023", 1024, 10485760, false},
        {"1024", 1024, 10485760, true},
        {"10485760", 1024, 10485760, true},
        {"10485761", 1024, 10485760, false},
        {"-0", 0, 0, true},
        {"-5", -5, -5, true},
        {"-6", -5, 5, false},
        {"-4", -5, 5, true},
        {"-9223372036854775808", lowest, lowest, true},
        {"-9223372036854775807", lowest, lowest, false},
        {"9223372036854775807", highest, highest, true},
        {"$8000000000000000", lowest, highest, false},
        {"-$8000000000000000", lowest, lowest, true},
        {"-$8000000000000001", lowest, highest, false},
        {"$FFFFFFFFFFFFFFFF", lowest, highest, false},
        {"$FFFFFFFFFFFFFFFF", -1, -1, false},
        {"-$FFFFFFFFFFFFFFFF", 1, 1, false},
        {"-$FFFFFFFFFFFFFFFF", lowest, highest, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " in " + std::to_string(c.low) + ".." + std::to_string(c.high));
        const auto number = readWholeNumber(c.text);
        // Must stop the test here, since the next line reads the optional and that is undefined
        // when it is empty.
        ASSERT_TRUE(number.has_value());
        EXPECT_EQ(number->within(c.low, c.high), c.within);
    }
}

} // namespace
