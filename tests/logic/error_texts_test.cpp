/*
 * Checks the wording of error messages: the full stop at their end, the report with its two
 * choices, the console text with its limit of 255 bytes, and the reasons given when a folder
 * cannot be entered. Tables fix the exact strings. Two further tests go beyond them, one cutting
 * long messages of multi-byte characters, the other taking errno from real chdir calls that fail.
 */
#include "logic/error_texts.h"
#include "scratch_folder.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <glib.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using logic::errorReportConsoleText;
using logic::errorReportText;
using logic::withFullStop;

TEST(ErrorTexts, MessagesEndInOneFullStop) {
    // Only a final "." counts as a full stop. An ellipsis character or an exclamation mark gets
    // one added, and so does "a. ", because it ends in a blank; an empty message stays empty.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"Invalid filename", "Invalid filename."},
        {"Fertig.", "Fertig."},
        {"\xE2\x80\xA6.", "\xE2\x80\xA6."},
        {"\xE2\x80\xA6", "\xE2\x80\xA6."},
        {"!", "!."},
        {"Fehler!", "Fehler!."},
        {".", "."},
        {"a. ", "a. ."},
    };
    for (const auto& [message, expected] : cases) {
        SCOPED_TRACE(message);
        EXPECT_EQ(withFullStop(message), expected);
    }
}

TEST(ErrorTexts, ReportShowsMessageThenBothChoices) {
    EXPECT_EQ(errorReportText("Invalid filename"),
              "Invalid filename.\n\nPress OK to ignore and risk data corruption.\n"
              "Press Abort to kill the program.");
    EXPECT_EQ(errorReportText("Access denied."),
              "Access denied.\n\nPress OK to ignore and risk data corruption.\n"
              "Press Abort to kill the program.");
    EXPECT_EQ(errorReportText(""),
              "\n\nPress OK to ignore and risk data corruption.\nPress Abort to kill the program.");
}

TEST(ErrorTexts, ConsoleTextKeepsToItsLimit) {
    // The final line feed is kept in every case, which leaves 254 bytes for the rest. "K", its
    // line feed and 251 letters make 253, so the full stop still fits; with 252 letters it does
    // not. "Er" with 250 letters also makes 253, and a two-byte character would need 255, so it
    // goes.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"std::runtime_error", "Invalid filename", "std::runtime_error\nInvalid filename.\n"},
        {"K", "", "K\n\n"},
        // 255 bytes exactly stay whole; one more loses the full stop.
        {"K", std::string(251, 'a'), "K\n" + std::string(251, 'a') + ".\n"},
        {"K", std::string(252, 'a'), "K\n" + std::string(252, 'a') + "\n"},
        // A two-byte character that would not fit whole is left out.
        {"Er", std::string(249, 'a') + "\xC3\xA4", "Er\n" + std::string(249, 'a') + "\xC3\xA4\n"},
        {"Er", std::string(250, 'a') + "\xC3\xA4", "Er\n" + std::string(250, 'a') + "\n"},
    };
    for (const auto& [kind, message, expected] : cases) {
        SCOPED_TRACE(kind + ": " + message);
        EXPECT_EQ(errorReportConsoleText(kind, message), expected);
    }
}

TEST(ErrorTexts, ConsoleTextIsNeverCutInsideACharacter) {
    for (const std::string character : {"\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) {
        // Kinds of different length shift where the characters start, so the limit falls on
        // different bytes of them.
        for (const std::string kind : {"E", "Er", "Err", "Error"}) {
            std::string message;
            // At 300 bytes or more the message is sure to be cut.
            while (message.size() < 300)
                message += character;
            const std::string full = kind + "\n" + message + ".\n";
            const std::string text = errorReportConsoleText(kind, message);
            SCOPED_TRACE(kind + ": " + character);
            EXPECT_LE(text.size(), 255u);
            // Less than one character's room may be given up. With "Er" and four-byte characters,
            // 3 + 62 * 4 = 251 bytes and the line feed make 252, just above the bound of 251.
            EXPECT_GT(text.size(), 255u - character.size());
            EXPECT_EQ(text.back(), '\n');
            // All but the last byte must be the uncut text's beginning; the last is the line feed
            // put after the cut.
            EXPECT_EQ(full.compare(0, text.size() - 1, text, 0, text.size() - 1), 0);
            EXPECT_TRUE(g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr));
        }
    }
}

TEST(ErrorTexts, ChdirFailuresNameTheirReason) {
    // The first four errors share two short texts; the others carry the system's own message
    // behind a common beginning.
    const std::vector<std::pair<int, std::string>> cases = {
        {ENOENT, "Invalid filename"},
        {ENAMETOOLONG, "Invalid filename"},
        {EACCES, "Access denied"},
        {ENOTDIR, "Access denied"},
        {ELOOP, "Cannot enter folder: Too many levels of symbolic links"},
        {EIO, "Cannot enter folder: Input/output error"},
        {ENOMEM, "Cannot enter folder: Cannot allocate memory"},
    };
    for (const auto& [error, expected] : cases) {
        SCOPED_TRACE(error);
        EXPECT_EQ(logic::chdirFailureText(error), expected);
    }
}

TEST(ErrorTexts, RealChdirFailuresGetTheirTexts) {
    const test_support::ScratchFolder scratch;
    const std::filesystem::path folder = scratch.path();
    { std::ofstream(folder / "file").put('x'); }
    // A link that points to itself makes chdir fail with ELOOP.
    std::filesystem::create_symlink(folder / "loop", folder / "loop");
    // The name of 300 letters is longer than Linux file systems commonly allow, which gives
    // ENAMETOOLONG; a plain file, or a path through one, gives ENOTDIR.
    const std::vector<std::pair<std::filesystem::path, std::string>> cases = {
        {folder / "missing", "Invalid filename"},
        {folder / std::string(300, 'a'), "Invalid filename"},
        {folder / "file", "Access denied"},
        {folder / "file" / "sub", "Access denied"},
        {folder / "loop", "Cannot enter folder: Too many levels of symbolic links"},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path.filename().string());
        errno = 0;
        // Each call has to fail, which also leaves the test process in the folder it was in.
        ASSERT_NE(::chdir(path.c_str()), 0);
        EXPECT_EQ(logic::chdirFailureText(errno), expected);
    }
}

} // namespace
