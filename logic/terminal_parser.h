#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace logic {

// The parameters of a control sequence, as numbers. A fixed number of them: those past it are
// ignored, and a value past maxValue stays at maxValue, so that no sequence costs more memory
// than this however long it is.
class TerminalParameters {
  public:
    static constexpr std::size_t capacity = 32;
    static constexpr int maxValue = 65535;

    std::size_t size() const { return size_; }
    // The parameter at `index`, or `fallback` where it was left out (`ESC [ ; 5 H`).
    int get(std::size_t index, int fallback) const {
        return index < size_ && values_[index] >= 0 ? values_[index] : fallback;
    }

    void clear() { size_ = 0, full_ = false; }
    void digit(int value);
    void separator();

  private:
    void open();

    std::array<int, capacity> values_{}; // -1: left out
    std::size_t size_ = 0;
    bool full_ = false; // a separator past capacity came: what follows is ignored
};

// Reads a terminal's input as DEC's ANSI-compatible terminals do (the state diagram of
// vt100.net that libvterm and VTE follow) and tells its handler what it found; it acts on
// nothing itself. C0 controls are handed on in the ground, escape and control sequence states,
// so that a line feed inside a sequence still ends its line (inside a string, as in a DCS
// header, the diagram ignores them); CAN and SUB cancel a sequence; ESC starts a new one
// anywhere. C1
// controls, which reach a UTF-8 terminal as characters U+0080 to U+009F, are dropped and what
// follows is text: taking U+009B as CSI would swallow text that a program meant to print.
// Strings (OSC, DCS) are collected up to stringCapacity bytes; a longer one is dropped whole.
class TerminalParser {
  public:
    static constexpr std::size_t stringCapacity = 4096;
    static constexpr std::size_t intermediateCapacity = 4;

    class Handler {
      public:
        virtual ~Handler() = default;
        // Text to show: valid UTF-8, no control in it.
        virtual void print(std::string_view text) = 0;
        // A C0 control (below 0x20).
        virtual void execute(char control) = 0;
        // ESC [, then parameters and intermediates (private markers such as `?` among them), then
        // the final character.
        virtual void csi(char final, const TerminalParameters& parameters,
                         std::string_view intermediates) = 0;
        // ESC, intermediates, the final character (`ESC ( B`).
        virtual void esc(char final, std::string_view intermediates) = 0;
        // An operating system command (`ESC ] ... BEL` or `ESC ] ... ESC \`), whole.
        virtual void osc(std::string_view) {}
        // A device control string, whole: its final character and its data.
        virtual void dcs(char, const TerminalParameters&, std::string_view, std::string_view) {}
    };

    // The states as the diagram names them; the order matters: from DcsEntry on, controls are
    // ignored.
    enum class State {
        Ground,
        Escape,
        EscapeIntermediate,
        CsiEntry,
        CsiParam,
        CsiIntermediate,
        CsiIgnore,
        DcsEntry,
        DcsParam,
        DcsIntermediate,
        DcsPassthrough,
        DcsIgnore,
        OscString,
        SosPmApcString,
    };

    // Valid UTF-8, cut anywhere between characters: a sequence cut between two feeds goes on.
    void feed(std::string_view text, Handler& handler);
    State state() const { return state_; }

  private:
    std::size_t ground(std::string_view text, std::size_t at, Handler& handler);
    void control(char c, Handler& handler);
    void character(std::string_view character, Handler& handler);
    void escape(char c, Handler& handler);
    void csi(char c, Handler& handler);
    void dcs(char c);
    void enter(State state);
    void collect(char c);
    void put(std::string_view bytes);
    void endString(Handler& handler);

    State state_ = State::Ground;
    TerminalParameters parameters_;
    std::string intermediates_;
    std::string string_; // of an OSC or DCS, reserved once and kept within stringCapacity
    char dcsFinal_ = 0;
    bool overflow_ = false; // the sequence passed a bound: it is dropped
};

} // namespace logic
