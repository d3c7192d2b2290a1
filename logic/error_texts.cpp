/*
 * Builds the wording of failures for the dialog, for standard output and for a refused download
 * folder. Both report texts pass the message through withFullStop first.
 */
#include "logic/error_texts.h"

#include "logic/utf8.h"

#include <cerrno>
#include <cstring>

namespace logic {

namespace {

constexpr std::size_t longestConsoleText = 255;

// The program has one thread, so the plain strerror is safe here.
std::string systemReason(int errnoValue) {
    return std::strerror(errnoValue);
}

} // namespace

std::string withFullStop(std::string_view message) {
    std::string out(message);
    if (!out.empty() && out.back() != '.')
        out += '.';
    return out;
}

std::string errorReportText(std::string_view message) {
    return withFullStop(message) +
           "\n\nPress OK to ignore and risk data corruption.\nPress Abort to kill the program.";
}

std::string errorReportConsoleText(std::string_view kind, std::string_view message) {
    std::string out(kind);
    out += '\n';
    out += withFullStop(message);
    // The 1 is the closing line feed, added after any cut. Here out[cut] is the first byte
    // dropped: if a two-byte character fills bytes 253 and 254, cut moves from 254 to 253 and the
    // whole character goes, leaving 254 bytes with the line feed.
    if (out.size() + 1 > longestConsoleText) {
        std::size_t cut = longestConsoleText - 1;
        while (cut > 0 && utf8::continues(out[cut]))
            --cut;
        out.resize(cut);
    }
    out += '\n';
    return out;
}

std::string chdirFailureText(int errnoValue) {
    switch (errnoValue) {
    case ENOENT:
    case ENAMETOOLONG:
        return "Invalid filename";
    case EACCES:
    case ENOTDIR:
        return "Access denied";
    default:
        return "Cannot enter folder: " + systemReason(errnoValue);
    }
}

} // namespace logic
