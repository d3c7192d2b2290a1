#include "logic/terminal_parser.h"

#include "logic/utf8.h"

#include <algorithm>

namespace logic {

namespace {

constexpr char bell = 0x07;
constexpr char cancel = 0x18;
constexpr char substitute = 0x1A;
constexpr char escapeCharacter = 0x1B;
constexpr char erase = 0x7F;

unsigned char byteOf(char c) {
    return static_cast<unsigned char>(c);
}

// U+0080 to U+009F in UTF-8: C2 80 to C2 9F.
bool isC1(std::string_view text, std::size_t at) {
    return byteOf(text[at]) == 0xC2 && at + 1 < text.size() && byteOf(text[at + 1]) < 0xA0;
}

// U+2028 LINE SEPARATOR and U+2029 PARAGRAPH SEPARATOR: E2 80 A8 and E2 80 A9. A terminal draws
// neither, and the text area would take the one as the end of its line, the other as a row end.
bool isSeparator(std::string_view text, std::size_t at) {
    return byteOf(text[at]) == 0xE2 && at + 2 < text.size() && byteOf(text[at + 1]) == 0x80 &&
           (byteOf(text[at + 2]) == 0xA8 || byteOf(text[at + 2]) == 0xA9);
}

// Characters that are dropped wherever they come, as a terminal drops them.
bool isDropped(std::string_view text, std::size_t at) {
    return isC1(text, at) || isSeparator(text, at);
}

// Shown as it is in the ground state, collected as it is in a string.
bool isText(std::string_view text, std::size_t at) {
    const auto byte = byteOf(text[at]);
    return byte >= 0x20 && byte != 0x7F && !isDropped(text, at);
}

bool isIntermediate(char c) {
    return c >= 0x20 && c <= 0x2F;
}

bool isFinal(char c) {
    return c >= 0x40 && c <= 0x7E;
}

bool isPrivateMarker(char c) {
    return c >= 0x3C && c <= 0x3F;
}

bool isParameter(char c) {
    return (c >= '0' && c <= '9') || c == ';';
}

} // namespace

void TerminalParameters::open() {
    if (size_ < capacity) {
        values_[size_++] = -1;
    } else {
        full_ = true;
    }
}

void TerminalParameters::digit(int value) {
    if (size_ == 0) {
        open();
    }
    if (full_) {
        return;
    }
    int& current = values_[size_ - 1];
    current = std::min(maxValue, std::max(current, 0) * 10 + value);
}

void TerminalParameters::separator() {
    if (size_ == 0) {
        open();
    }
    open();
}

void TerminalParser::feed(std::string_view text, Handler& handler) {
    for (std::size_t at = 0; at < text.size();) {
        if (state_ == State::Ground && isText(text, at)) {
            at = ground(text, at, handler);
            continue;
        }
        // The body of a string, a run at a time.
        if ((state_ == State::OscString || state_ == State::DcsPassthrough ||
             state_ == State::DcsIgnore || state_ == State::SosPmApcString) &&
            isText(text, at)) {
            std::size_t end = at;
            while (end < text.size() && isText(text, end)) {
                ++end;
            }
            put(text.substr(at, end - at));
            at = end;
            continue;
        }
        const std::size_t length = std::min(utf8::characterLength(text[at]), text.size() - at);
        const std::string_view one = text.substr(at, length);
        at += length;
        if (isDropped(one, 0)) {
            continue;
        }
        if (length == 1 && (byteOf(one[0]) < 0x20 || one[0] == erase)) {
            if (one[0] != erase) {
                control(one[0], handler);
            }
            continue;
        }
        character(one, handler);
    }
}

std::size_t TerminalParser::ground(std::string_view text, std::size_t at, Handler& handler) {
    std::size_t end = at;
    while (end < text.size() && isText(text, end)) {
        ++end;
    }
    handler.print(text.substr(at, end - at));
    return end;
}

// C0 controls: acted on in the ground, escape and control sequence states, so that a line feed
// or a carriage return inside a sequence still does its work.
void TerminalParser::control(char c, Handler& handler) {
    if (c == cancel || c == substitute) {
        state_ = State::Ground;
        handler.execute(c);
        return;
    }
    if (c == escapeCharacter) {
        // ESC ends a string (ESC \ is its terminator) and starts a sequence anywhere.
        endString(handler);
        enter(State::Escape);
        return;
    }
    if (c == bell && state_ == State::OscString) {
        endString(handler);
        state_ = State::Ground;
        return;
    }
    // In a device control or other string, as in its header, the diagram ignores them.
    if (state_ >= State::DcsEntry) {
        return;
    }
    handler.execute(c);
}

// A printable character or one of 0x20 to 0x7E outside the ground state.
void TerminalParser::character(std::string_view one, Handler& handler) {
    if (one.size() > 1) {
        // Not part of any sequence: a sequence it interrupts is dropped.
        switch (state_) {
        case State::Ground:
            handler.print(one);
            return;
        case State::Escape:
        case State::EscapeIntermediate:
            state_ = State::Ground;
            handler.print(one);
            return;
        case State::CsiEntry:
        case State::CsiParam:
        case State::CsiIntermediate:
            state_ = State::CsiIgnore;
            return;
        case State::DcsEntry:
        case State::DcsParam:
        case State::DcsIntermediate:
            state_ = State::DcsIgnore;
            return;
        default:
            put(one);
            return;
        }
    }
    const char c = one[0];
    switch (state_) {
    case State::Ground:
        handler.print(one);
        break;
    case State::Escape:
    case State::EscapeIntermediate:
        escape(c, handler);
        break;
    case State::CsiEntry:
    case State::CsiParam:
    case State::CsiIntermediate:
    case State::CsiIgnore:
        csi(c, handler);
        break;
    case State::DcsEntry:
    case State::DcsParam:
    case State::DcsIntermediate:
        dcs(c);
        break;
    case State::DcsPassthrough:
    case State::DcsIgnore:
    case State::OscString:
    case State::SosPmApcString:
        put(one);
        break;
    }
}

void TerminalParser::escape(char c, Handler& handler) {
    if (isIntermediate(c)) {
        collect(c);
        state_ = State::EscapeIntermediate;
        return;
    }
    if (state_ == State::Escape) {
        switch (c) {
        case '[':
            enter(State::CsiEntry);
            return;
        case ']':
            enter(State::OscString);
            return;
        case 'P':
            enter(State::DcsEntry);
            return;
        case 'X':
        case '^':
        case '_':
            enter(State::SosPmApcString);
            return;
        default:
            break;
        }
    }
    state_ = State::Ground;
    if (!overflow_) {
        handler.esc(c, intermediates_);
    }
}

void TerminalParser::csi(char c, Handler& handler) {
    if (isFinal(c)) {
        const bool dispatch = state_ != State::CsiIgnore && !overflow_;
        state_ = State::Ground;
        if (dispatch) {
            handler.csi(c, parameters_, intermediates_);
        }
        return;
    }
    if (state_ == State::CsiIgnore) {
        return;
    }
    if (isIntermediate(c)) {
        collect(c);
        state_ = State::CsiIntermediate;
    } else if (state_ == State::CsiIntermediate) {
        state_ = State::CsiIgnore; // a parameter after an intermediate
    } else if (isParameter(c)) {
        c == ';' ? parameters_.separator() : parameters_.digit(c - '0');
        state_ = State::CsiParam;
    } else if (isPrivateMarker(c) && state_ == State::CsiEntry) {
        collect(c);
        state_ = State::CsiParam;
    } else {
        state_ = State::CsiIgnore; // `:`, or a marker after a parameter
    }
}

void TerminalParser::dcs(char c) {
    if (isFinal(c)) {
        dcsFinal_ = c;
        state_ = State::DcsPassthrough;
    } else if (isIntermediate(c)) {
        collect(c);
        state_ = State::DcsIntermediate;
    } else if (state_ == State::DcsIntermediate) {
        state_ = State::DcsIgnore;
    } else if (isParameter(c)) {
        c == ';' ? parameters_.separator() : parameters_.digit(c - '0');
        state_ = State::DcsParam;
    } else if (isPrivateMarker(c) && state_ == State::DcsEntry) {
        collect(c);
        state_ = State::DcsParam;
    } else {
        state_ = State::DcsIgnore;
    }
}

void TerminalParser::enter(State state) {
    state_ = state;
    parameters_.clear();
    intermediates_.clear();
    string_.clear();
    overflow_ = false;
}

void TerminalParser::collect(char c) {
    if (intermediates_.size() < intermediateCapacity) {
        intermediates_.push_back(c);
    } else {
        overflow_ = true;
    }
}

void TerminalParser::put(std::string_view bytes) {
    if (overflow_ || state_ == State::DcsIgnore || state_ == State::SosPmApcString) {
        return;
    }
    if (string_.size() + bytes.size() > stringCapacity) {
        overflow_ = true;
        string_.clear();
        return;
    }
    if (string_.capacity() < stringCapacity) {
        string_.reserve(stringCapacity);
    }
    string_.append(bytes);
}

void TerminalParser::endString(Handler& handler) {
    if (!overflow_) {
        if (state_ == State::OscString) {
            handler.osc(string_);
        } else if (state_ == State::DcsPassthrough) {
            handler.dcs(dcsFinal_, parameters_, intermediates_, string_);
        }
    }
    string_.clear();
}

} // namespace logic
