#include "logic/terminal_line.h"

#include <algorithm>
#include <glib.h>

namespace logic {

namespace {

constexpr char32_t escape = 0x1B;
constexpr char32_t bell = 0x07;

std::size_t characterLength(char first) {
    const auto byte = static_cast<unsigned char>(first);
    return byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
}

char32_t decode(std::string_view character) {
    return g_utf8_get_char_validated(character.data(), static_cast<gssize>(character.size()));
}

std::size_t previousCharacter(const std::string& line, std::size_t at) {
    do {
        --at;
    } while (at > 0 && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80);
    return at;
}

// A terminal erases to blanks: what stands after them keeps its place.
std::string blanksFor(std::string_view text) {
    return std::string(
        static_cast<std::size_t>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size()))),
        ' ');
}

} // namespace

void TerminalLine::feed(std::string_view text, std::string& ended) {
    for (std::size_t at = 0; at < text.size();) {
        // Most output is text written at the end of the line: taken a run at a time.
        if (state_ == State::Text && cursor_ == line_.size() && line_.size() < rewritable_) {
            const std::size_t room = rewritable_ - line_.size();
            std::size_t end = at;
            while (end < text.size() && end - at < room &&
                   static_cast<unsigned char>(text[end]) >= 0x20 && text[end] != 0x7F) {
                ++end;
            }
            // Whole characters only: the next one may not fit.
            while (end > at && end < text.size() &&
                   (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
                --end;
            }
            // A whole line at once goes straight to the ended ones.
            if (line_.empty() && end < text.size() && text[end] == '\n') {
                ended.append(text.substr(at, end + 1 - at));
                at = end + 1;
                continue;
            }
            if (end > at) {
                line_.append(text.substr(at, end - at));
                cursor_ = line_.size();
                at = end;
                continue;
            }
        }
        if (state_ == State::Text && text[at] == '\n') {
            endLine(ended);
            ++at;
            continue;
        }
        // A line redrawn after a carriage return: plain ASCII over plain ASCII, a run at a time.
        if (state_ == State::Text && cursor_ < line_.size()) {
            std::size_t end = at;
            while (end < text.size() && end - at < line_.size() - cursor_ &&
                   static_cast<unsigned char>(text[end]) >= 0x20 &&
                   static_cast<unsigned char>(text[end]) < 0x7F &&
                   static_cast<unsigned char>(line_[cursor_ + (end - at)]) < 0x80) {
                ++end;
            }
            if (end > at) {
                std::copy(text.begin() + static_cast<std::ptrdiff_t>(at),
                          text.begin() + static_cast<std::ptrdiff_t>(end),
                          line_.begin() + static_cast<std::ptrdiff_t>(cursor_));
                cursor_ += end - at;
                at = end;
                continue;
            }
        }
        const std::size_t length = std::min(characterLength(text[at]), text.size() - at);
        const std::string_view character = text.substr(at, length);
        at += length;
        const char32_t c = decode(character);
        switch (state_) {
        case State::Text:
            if (c < 0x20 || c == 0x7F) {
                control(c, ended);
            } else {
                write(character, length > 1 && g_unichar_ismark(c), ended);
            }
            break;
        case State::Escape:
            // ESC [ and ESC ] open longer sequences; any other ESC x is two characters long.
            state_ = c == '[' ? State::Csi : c == ']' ? State::Osc : State::Text;
            parameters_.clear();
            break;
        case State::Csi:
            if (c >= 0x20 && c <= 0x3F) {
                parameters_.append(character); // parameters and intermediates
            } else if (c >= 0x40 && c <= 0x7E) {
                if (c == 'K') {
                    eraseInLine();
                }
                state_ = State::Text;
            } else if (c < 0x20) {
                control(c, ended); // a terminal acts on controls inside a sequence
            } else {
                state_ = State::Text; // not a sequence after all: dropped with it
            }
            break;
        case State::Osc:
            if (c == bell) {
                state_ = State::Text;
            } else if (c == escape) {
                state_ = State::OscEscape;
            }
            break;
        case State::OscEscape:
            // ESC \ ends the string; any other ESC starts a sequence of its own.
            state_ = c == '\\'  ? State::Text
                     : c == '[' ? State::Csi
                     : c == ']' ? State::Osc
                                : State::Text;
            parameters_.clear();
            break;
        }
    }
}

void TerminalLine::control(char32_t c, std::string& ended) {
    switch (c) {
    case '\n':
        endLine(ended);
        break;
    case '\r':
        cursor_ = 0;
        break;
    case '\b':
        if (cursor_ > 0) {
            cursor_ = previousCharacter(line_, cursor_);
        }
        break;
    case '\t':
        write("\t", false, ended);
        break;
    case escape:
        state_ = State::Escape;
        break;
    default:
        break; // BEL, DEL and the other controls do nothing on a line
    }
}

// A character overwrites the one under the cursor; a combining mark joins the character before
// it instead, as on a terminal's screen.
void TerminalLine::write(std::string_view character, bool mark, std::string& ended) {
    if (cursor_ == line_.size() || mark) {
        if (line_.size() + character.size() > rewritable_ && !line_.empty()) {
            const std::string rest = line_.substr(cursor_);
            line_.resize(cursor_);
            endLine(ended);
            line_ = rest;
        }
        line_.insert(cursor_, character);
    } else {
        line_.replace(cursor_, characterLength(line_[cursor_]), character);
    }
    cursor_ += character.size();
}

void TerminalLine::endLine(std::string& ended) {
    ended += line_;
    ended += '\n';
    line_.clear();
    cursor_ = 0;
}

// ESC [ K and ESC [ 0 K erase from the cursor to the end, 1 K from the start to the cursor, 2 K
// the whole line; the cursor stays where it is.
void TerminalLine::eraseInLine() {
    if (parameters_.empty() || parameters_ == "0") {
        line_.resize(cursor_);
    } else if (parameters_ == "1") {
        const std::size_t through =
            cursor_ < line_.size() ? cursor_ + characterLength(line_[cursor_]) : cursor_;
        const std::string blanks = blanksFor(std::string_view(line_).substr(0, through));
        line_.replace(0, through, blanks);
        cursor_ = blanks.size() - (through - cursor_ > 0 ? 1 : 0);
    } else if (parameters_ == "2") {
        line_ = blanksFor(std::string_view(line_).substr(0, cursor_));
        cursor_ = line_.size();
    }
}

} // namespace logic
