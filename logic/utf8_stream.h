#pragma once

#include <string>
#include <string_view>

namespace logic {

// Turns a child's output, read in chunks cut anywhere, into text that a GTK text buffer accepts:
// valid UTF-8 without zero bytes. A character cut at a chunk's end is held back until the next
// chunk completes it; every ill-formed sequence becomes U+FFFD (one per maximal subpart, as
// Unicode recommends), so the result does not depend on where the chunks were cut.
class Utf8Stream {
  public:
    // The text of pending bytes and this chunk that can be shown now.
    std::string feed(std::string_view chunk);

    // What is still held back, as one U+FFFD (empty if nothing); the stream starts afresh.
    std::string finish();

  private:
    std::string pending_;
};

} // namespace logic
