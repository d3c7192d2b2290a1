#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace logic {

// Keeps the lines of a growing text below a length: a line that would grow beyond `bound`
// bytes continues on a new line. A text view lays out a whole line again at every insert into
// it, so an endless line would make every insert dearer than the one before.
class LineBound {
  public:
    explicit LineBound(std::size_t bound) : bound_(bound) {}

    // The text with a line feed put in wherever its line would pass the bound. The text must be
    // valid UTF-8; a line feed never goes inside a character.
    std::string feed(std::string_view text);
    // The text now ends in a line whose length so far is `length` bytes.
    void restart(std::size_t length = 0) { lineLength_ = length; }
    std::size_t bound() const { return bound_; }

  private:
    std::size_t bound_;
    std::size_t lineLength_ = 0;
};

} // namespace logic
