/*
 * Feeds bytes to Utf8Stream in pieces and checks that the joined results of feed(), closed by
 * finish(), are valid UTF-8 with a U+FFFD for each ill-formed part and each zero byte. Tables fix
 * the exact output for chosen inputs, and two tests with seeded random input check that the place
 * of the cuts makes no difference. Most whole inputs go through streamed(), which uses a fresh
 * stream per call, because a stream carries the bytes of an unfinished character from one feed()
 * to the next.
 */
#include "logic/utf8_stream.h"

#include <cstdint>
#include <glib.h>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using logic::Utf8Stream;

// Being a std::string, it can be joined with + to itself and to literals in the tables.
const std::string R = "\xEF\xBF\xBD"; // U+FFFD

// What a GTK text buffer accepts: GLib's own check, which also refuses zero bytes.
bool gtkAccepts(const std::string& text) {
    // With the length passed, a zero byte inside the text is refused instead of ending the check
    // early.
    return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr) != 0;
}

// Feeds the text cut at the given positions and gives everything shown, finish included.
std::string streamed(const std::string& text, const std::vector<std::size_t>& cuts) {
    Utf8Stream stream;
    std::string out;
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        // The cuts must ascend and stay within the text: after a smaller one, cut - from would
        // wrap to a huge length and bytes would be fed twice. Equal cuts give an empty piece. Cuts
        // {0, 2} in a text of 5 bytes feed 0, 2 and then 3 bytes.
        out += stream.feed(std::string_view(text).substr(from, cut - from));
        from = cut;
    }
    out += stream.feed(std::string_view(text).substr(from));
    // Only after the last piece may finish() be called, since it turns the bytes still held into a
    // replacement. Without it "caf\xE9" would end as "caf".
    return out + stream.finish();
}

bool isCharacterStart(char c) {
    // Continuation bytes have the bit pattern 10xxxxxx. 0xA4 masks to 0x80 and is one; the lead
    // byte 0xC3 masks to 0xC0 and 'z' to 0x40, so both start a character.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// The text up to the last character that is complete within the first `end` bytes.
std::string completePrefix(const std::string& text, std::size_t end) {
    // Works for valid text only, where stepping back from a continuation byte must meet a lead
    // byte before index 0. In "a\xC3\xA4z", end 2 points at 0xA4, so start moves to 1 and gives
    // "a"; end 3 points at 'z' and keeps all 3 bytes.
    std::size_t start = end;
    while (start < text.size() && !isCharacterStart(text[start]))
        --start;
    return text.substr(0, start);
}

TEST(Utf8Stream, HoldsBackACharacterCutAnywhere) {
    const std::vector<std::string> samples = {
        "a\xC3\xA4z", // 2 bytes
        "a\xE2\x82\xAC"
        "z",                  // 3 bytes
        "a\xF0\x9F\x98\x80z", // 4 bytes
        "\xF0\x9F\x98\x80\xE2\x82\xAC\xC3\xA4\xF4\x8F\xBF\xBF",
    };
    for (const auto& text : samples) {
        for (std::size_t first = 0; first <= text.size(); ++first) {
            // Starting at first and running up to the size includes empty pieces in the middle and
            // at the end. With "a", a 4-byte character and "z" cut at 2 and 4, the feeds show "a",
            // then nothing, then the character and "z".
            for (std::size_t second = first; second <= text.size(); ++second) {
                SCOPED_TRACE(testing::PrintToString(text) + " cut at " + std::to_string(first) +
                             ", " + std::to_string(second));
                Utf8Stream stream;
                const std::string shown = stream.feed(std::string_view(text).substr(0, first));
                // Checked after each feed, so a stream that kept complete characters back until
                // finish() would fail too.
                EXPECT_EQ(shown, completePrefix(text, first));
                const std::string more =
                    stream.feed(std::string_view(text).substr(first, second - first));
                EXPECT_EQ(shown + more, completePrefix(text, second));
                const std::string rest = stream.feed(std::string_view(text).substr(second));
                EXPECT_EQ(shown + more + rest + stream.finish(), text);
            }
        }
    }
}

TEST(Utf8Stream, ReplacesEachMaximalIllFormedPartOnce) {
    // Input and expected output. Bytes that begin a possible character share one R, while a byte
    // that can neither start nor continue one gets its own: E2 82 before 'z' gives one R, but ED
    // A0 80 gives three, because ED allows only 80 to 9F next. The text with zero bytes needs its
    // explicit length 5, and "\xDF" is split from "e" because a hex escape would take the "e" as
    // another digit.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain ASCII\r\n\t\x1B[0m", "plain ASCII\r\n\t\x1B[0m"},
        {"\xC2\x80\xED\x9F\xBF\xEE\x80\x80\xF4\x8F\xBF\xBF", // edges of the valid ranges
         "\xC2\x80\xED\x9F\xBF\xEE\x80\x80\xF4\x8F\xBF\xBF"},
        {"Gr\xFC\xDF"
         "e",
         "Gr" + R + R + "e"}, // Latin-1
        {"caf\xE9 ok", "caf" + R + " ok"},
        {"caf\xE9", "caf" + R},
        {std::string("a\0b\0\0", 5), "a" + R + "b" + R + R},
        {"\xED\xA0\x80", R + R + R}, // surrogates
        {"\xED\xBF\xBF", R + R + R},
        {"\xED\xA0\xBD\xED\xB8\x80", R + R + R + R + R + R},
        {"\xC0\xAF", R + R}, // overlong forms
        {"\xC1\xBF", R + R},
        {"\xE0\x80\xAF", R + R + R},
        {"\xE0\x9F\xBF", R + R + R},
        {"\xF0\x80\x80\xAF", R + R + R + R},
        {"\xF0\x8F\xBF\xBF", R + R + R + R},
        {"\xF4\x90\x80\x80", R + R + R + R}, // above U+10FFFF
        {"\xF5\x80\x80\x80", R + R + R + R},
        {"\xF8\x88\x80\x80\x80", R + R + R + R + R},
        {"\xFE\xFF", R + R},
        {"\x80", R}, // stray continuation bytes
        {"a\xBF\x80z", "a" + R + R + "z"},
        {"\xC3z", R + "z"}, // truncated, then a byte that cannot continue it
        {"\xE2\x82z", R + "z"},
        {"\xF0\x9F\x98z", R + "z"},
        {"\xE2\x82\xE2\x82\xAC", R + "\xE2\x82\xAC"},
        {"\xF0\x9F\x98\xF0\x9F\x98\x80", R + "\xF0\x9F\x98\x80"},
        // Unicode's own example of maximal subparts.
        {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         "a" + R + R + R + "b" + R + "c" + R + R + "d"},
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(testing::PrintToString(input));
        EXPECT_EQ(streamed(input, {}), expected);
    }
}

TEST(Utf8Stream, HoldsBackOnlyWhatCanStillBecomeACharacter) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a\xF0\x9F\x98", "a"},     // may still end well
        {"a\xE0\x80", "a" + R + R}, // an overlong start never will
        {"\xED\xA0", R + R},        // nor a surrogate's
        {"\xF4\x90", R + R},        // nor one above U+10FFFF
        {"\xC0", R},
        {"\xF5", R},
        {"\x80", R},
    };
    for (const auto& [chunk, shownAtOnce] : cases) {
        SCOPED_TRACE(testing::PrintToString(chunk));
        Utf8Stream stream;
        // Without finish(), this sees just what feed() gives out by itself. F0 9F 98 stays held
        // because 80 could complete it; E0 must be followed by A0 or higher, so E0 80 is settled
        // at once as two replacements.
        EXPECT_EQ(stream.feed(chunk), shownAtOnce);
    }
}

TEST(Utf8Stream, FinishGivesTheLeftoverOnceAndStartsAfresh) {
    Utf8Stream stream;
    EXPECT_EQ(stream.feed("\xF0"), "");
    EXPECT_EQ(stream.feed("\x9F"), "");
    // An empty chunk neither releases nor drops the two bytes held so far.
    EXPECT_EQ(stream.feed(""), "");
    EXPECT_EQ(stream.feed("\x98"), "");
    // The three bytes came in separate feeds but form one unfinished character, hence a single R.
    EXPECT_EQ(stream.finish(), R);
    EXPECT_EQ(stream.finish(), "");
    // The bytes that would have completed the old character are strays now.
    EXPECT_EQ(stream.feed("\x80ok\xE2\x82"), R + "ok");
    // E2 82 was held by the feed before, so holding back works again after finish().
    EXPECT_EQ(stream.feed("\xAC"), "\xE2\x82\xAC");
    EXPECT_EQ(stream.finish(), "");
}

// Puts six bits into each continuation byte and the rest into the lead byte. 0x20AC gives 0xE0 |
// 2, 0x80 | 0x02 and 0x80 | 0x2C, which is E2 82 AC. Surrogates and values above 0x10FFFF are not
// refused here, so the caller must leave them out.
std::string encode(std::uint32_t codePoint) {
    std::string out;
    auto put = [&out](std::uint32_t bits) { out += static_cast<char>(bits); };
    if (codePoint < 0x80) {
        put(codePoint);
    } else if (codePoint < 0x800) {
        put(0xC0 | (codePoint >> 6));
        put(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        put(0xE0 | (codePoint >> 12));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    } else {
        put(0xF0 | (codePoint >> 18));
        put(0x80 | ((codePoint >> 12) & 0x3F));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    }
    return out;
}

// Valid UTF-8 without zero bytes, with characters of every length.
std::string randomValidText(std::mt19937& random) {
    // The gap from 0xD800 to 0xDFFF leaves out the surrogates and the start at 0x01 leaves out
    // zero; the stream would replace both, and the text would not come back unchanged.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges = {
        {0x01, 0x7F}, {0x80, 0x7FF}, {0x800, 0xD7FF}, {0xE000, 0xFFFF}, {0x10000, 0x10FFFF}};
    std::string text;
    for (int n = static_cast<int>(random() % 60); n > 0; --n) {
        // Picking the range first keeps short characters frequent. An even draw over all code
        // points would give 4-byte characters more than nine times in ten.
        const auto& [low, high] = ranges[random() % ranges.size()];
        text += encode(std::uniform_int_distribution<std::uint32_t>(low, high)(random));
    }
    return text;
}

// Any bytes, drawn so that lead bytes, continuation bytes and zero bytes meet often.
std::string randomBytes(std::mt19937& random) {
    // Together the ranges cover all 256 byte values, but each is equally likely, so a zero byte
    // comes about once in eight.
    const std::vector<std::pair<int, int>> ranges = {{0x00, 0x00}, {0x01, 0x7F}, {0x80, 0xBF},
                                                     {0xC0, 0xC1}, {0xC2, 0xDF}, {0xE0, 0xEF},
                                                     {0xF0, 0xF4}, {0xF5, 0xFF}};
    std::string text;
    for (int n = static_cast<int>(random() % 60); n > 0; --n) {
        const auto& [low, high] = ranges[random() % ranges.size()];
        // Drawn as int because the standard distribution is not defined for char types.
        text += static_cast<char>(std::uniform_int_distribution<int>(low, high)(random));
    }
    return text;
}

std::vector<std::size_t> randomCuts(std::mt19937& random, std::size_t size) {
    std::vector<std::size_t> cuts;
    // The cuts ascend and stay below size, as streamed() needs. The first is 0, so a text that is
    // not empty starts with an empty chunk; steps of at most 4 often split long characters.
    for (std::size_t at = 0; at < size; at += random() % 5) // steps of 0 give empty chunks
        cuts.push_back(at);
    return cuts;
}

TEST(Utf8Stream, ValidTextComesBackUnchangedWhereverItIsCut) {
    std::mt19937 random(4711);
    for (int round = 0; round < 500; ++round) {
        const std::string text = randomValidText(random);
        // Checks the generator itself first, so that a mistake in encode() is not taken for one in
        // the stream.
        ASSERT_TRUE(gtkAccepts(text));
        for (int split = 0; split < 20; ++split)
            ASSERT_EQ(streamed(text, randomCuts(random, text.size())), text)
                << "round " << round << ", split " << split;
    }
}

TEST(Utf8Stream, AnyBytesGiveAcceptedTextThatDoesNotDependOnTheCuts) {
    std::mt19937 random(815);
    for (int round = 0; round < 500; ++round) {
        const std::string bytes = randomBytes(random);
        // The uncut run serves as the expected value, so this test proves valid and consistent
        // output; which replacements are right is left to the table above.
        const std::string whole = streamed(bytes, {});
        ASSERT_TRUE(gtkAccepts(whole)) << testing::PrintToString(bytes);
        for (int split = 0; split < 20; ++split)
            ASSERT_EQ(streamed(bytes, randomCuts(random, bytes.size())), whole)
                << testing::PrintToString(bytes) << ", split " << split;
    }
}

} // namespace
