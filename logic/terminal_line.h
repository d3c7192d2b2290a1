#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace logic {

// What a terminal makes of a command's output on the line it is writing: a carriage return goes
// back to the line's start and what follows overwrites it, a backspace goes back one character,
// erase in line erases, and every other control and escape sequence is acted on by dropping
// it. The text stays a list of lines, as a text area shows it: only the line that output is
// still writing can change; a line feed ends it for good.
//
// The line being written holds at most `rewritable` bytes; what would grow it past that ends
// the bytes before as a line of their own and goes on on a new one, as a terminal wraps its
// row, so that a line without an end never costs more than that to rewrite. A carriage return
// then goes back to the start of the new one.
class TerminalLine {
  public:
    static constexpr std::size_t defaultRewritable = 128u << 10;
    explicit TerminalLine(std::size_t rewritable = defaultRewritable) : rewritable_(rewritable) {}

    // Takes valid UTF-8 output, cut anywhere between characters; a sequence or a carriage
    // return cut by a read is handled whole. Appends the lines it ends, each with its line feed,
    // to `ended`.
    void feed(std::string_view text, std::string& ended);
    // The line that output is still writing, as it shows now.
    const std::string& current() const { return line_; }

  private:
    enum class State { Text, Escape, Csi, Osc, OscEscape };
    void control(char32_t c, std::string& ended);
    void write(std::string_view character, bool mark, std::string& ended);
    void endLine(std::string& ended);
    void eraseInLine();

    std::size_t rewritable_;
    std::string line_;
    std::size_t cursor_ = 0; // a byte offset into line_, at a character's start
    State state_ = State::Text;
    std::string parameters_; // of the control sequence being read
};

} // namespace logic
