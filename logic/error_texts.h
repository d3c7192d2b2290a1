#pragma once

#include <string>
#include <string_view>

namespace logic {

// The message with a full stop at its end, unless it is empty or already ends in ".".
std::string withFullStop(std::string_view message);

// The text of the error report dialog for a failure with this message.
std::string errorReportText(std::string_view message);

// The short text written to standard output instead of the dialog: the failure's kind, then its
// message on a second line; at most 255 bytes, cut at a character boundary, always ending in a
// line feed.
std::string errorReportConsoleText(std::string_view kind, std::string_view message);

// The message for a download folder that chdir refused with this errno value.
std::string chdirFailureText(int errnoValue);

} // namespace logic
