/*
 * Checks that normaliseLineEnds turns each kind of line end into a single line feed and leaves
 * other text alone.
 */
#include "logic/line_ends.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(LineEnds, EveryKindBecomesOneLineFeed) {
    // Two different characters in a row pair up from the left, two equal ones do not: in "\n\r\n"
    // the first two make one end and the last another.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"a", "a"},
        {"a\nb", "a\nb"},
        {"a\rb", "a\nb"},
        {"a\r\nb", "a\nb"},
        {"a\n\rb", "a\nb"},
        {"a\r\rb", "a\n\nb"},
        {"a\n\nb", "a\n\nb"},
        {"a\r\n\r\nb", "a\n\nb"},
        {"a\n\r\nb", "a\n\nb"},
        {"a\r\n\nb", "a\n\nb"},
        {"a\r\n\rb", "a\n\nb"},
        {"\r", "\n"},
        {"a\r", "a\n"},
        {"\r\n\r", "\n\n"},
        {"Eins.\rZwei.\rDrei?", "Eins.\nZwei.\nDrei?"},
        {"\xC3\xA4\r\t<&>", "\xC3\xA4\n\t<&>"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_EQ(logic::normaliseLineEnds(text), expected);
    }
}

} // namespace
