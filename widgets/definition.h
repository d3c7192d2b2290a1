#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// A window described as data: the controls, their places and texts, and the names of the
// methods bound to their events. Building a window from it is the job of Form.
namespace widgets {

enum class Kind {
    Panel,
    Label,
    Edit,
    CheckBox,
    Button,
    BitBtn,
    Memo,
    StatusBar,
    SelectDirectoryDialog
};
enum class Event { Click, Change };

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
};

// A picture as pixel data compiled into the program: rows top to bottom, 4 bytes a pixel (red,
// green, blue, alpha). The pixels stay for the whole run.
struct Picture {
    int width = 0, height = 0;
    const std::uint8_t* rgba = nullptr;
};

struct Font {
    std::string_view family = {};
    int pixelHeight = 0; // height of the characters in pixels, internal leading not counted
};

struct EventBinding {
    Event event = Event::Click;
    std::string_view method = {};
};

struct ControlDefinition {
    Kind kind = Kind::Label;
    std::string_view name = {};
    std::string_view parent = {}; // empty: the window itself
    int left = 0, top = 0, width = 0, height = 0;
    std::string_view text = {};       // caption, text, or the memo's lines joined by '\n'
    std::string_view hint = {};       // tooltip; lines separated by '\n'
    int tabOrder = -1;                // within the parent; -1 takes no part in the focus chain
    bool checked = false;             // check boxes only
    std::optional<Rgb> color = {};    // background
    std::optional<Font> font = {};    // taken over by the control's children
    std::string_view initialDir = {}; // folder choosers only
    std::vector<EventBinding> events = {};
    // The colour of text on the background: a panel's labels and check boxes take it over, its
    // buttons and fields keep the theme's, whose ground they have.
    std::optional<Rgb> textColor = {};
    // Labels: the field that stands beside this one, which screen readers name after it.
    std::string_view labelFor = {};
    // What screen readers call a control that has no caption nor label (the memo's text).
    std::string_view accessibleName = {};
};

struct FormDefinition {
    std::string_view name = {};
    std::string_view caption = {};
    int clientWidth = 0, clientHeight = 0;
    std::string_view onCreate = {}; // method run once after the controls are built
    const Picture* icon = nullptr;
    std::vector<ControlDefinition> controls = {}; // in order of creation; parents before children
};

// The controls of a definition whose parent is `parent`, in tab order; for the focus chain.
std::vector<const ControlDefinition*> tabOrderOf(const FormDefinition& definition,
                                                 std::string_view parent);

} // namespace widgets
