#include "logic/error_texts.h"

#include <cerrno>
#include <cstring>

namespace logic {

namespace {

constexpr std::size_t longestConsoleText = 255;

bool isUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// strerror_r comes in two shapes, depending on the feature macros: the GNU one returns the text
// (which need not be in the buffer), the POSIX one returns a status and fills the buffer.
[[maybe_unused]] const char* strerrorResult(const char* text, const char*) {
    return text;
}
[[maybe_unused]] const char* strerrorResult(int status, const char* buffer) {
    return status == 0 ? buffer : "unknown error";
}

std::string systemReason(int errnoValue) {
    char buffer[256] = {};
    return strerrorResult(strerror_r(errnoValue, buffer, sizeof buffer), buffer);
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
    if (out.size() + 1 > longestConsoleText) {
        std::size_t cut = longestConsoleText - 1;
        while (cut > 0 && isUtf8Continuation(out[cut]))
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
