// Controls take the size their definition gives, down to what their text needs in the window's
// font, whatever minimum sizes the toolkit's theme asks for.

#include "widgets/application.h"
#include "widgets/form.h"
#include "window_fixture.h"

namespace windowtest {
namespace {

using widgets::ControlDefinition;
using widgets::FormDefinition;
using widgets::Kind;

struct SizeCase {
    const char* name;
    Kind kind;
    int width, height;
};

void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << c.name;
}

// Entries, buttons and check boxes at the main window's sizes and below, to a line of 13 px text
// and a caption that just fits; a text area smaller than any theme makes it, and the status bar as
// in the main window, lower than GTK 3's theme makes it. A status bar never gets lower than its
// text needs (see status_line_resolution_test.cpp), which is that at 96 dpi under GTK 2.
const SizeCase sizeCases[] = {
    {"EditAsInTheMainWindow", Kind::Edit, 336, 25},
    {"EditOneLineHigh", Kind::Edit, 60, 19},
    {"ButtonAsInTheMainWindow", Kind::Button, 112, 25},
    {"ButtonOneLineHigh", Kind::Button, 40, 19},
    {"BitBtnOneLineHigh", Kind::BitBtn, 40, 19},
    {"CheckBoxAsInTheMainWindow", Kind::CheckBox, 330, 22},
    {"CheckBoxOneLineHigh", Kind::CheckBox, 60, 17},
    {"MemoSmall", Kind::Memo, 60, 50},
};

FormDefinition definitionOf(const SizeCase& c) {
    return FormDefinition{
        .name = "SizeForm",
        .caption = "sizes",
        .clientWidth = 400,
        .clientHeight = 200,
        .controls =
            {
                {.kind = Kind::Panel,
                 .name = "Panel",
                 .left = 0,
                 .top = 0,
                 .width = 400,
                 .height = 150,
                 .color = widgets::Rgb{192, 220, 192},
                 .font = widgets::Font{"Arial", 13}},
                {.kind = c.kind,
                 .name = "Control",
                 .parent = "Panel",
                 .left = 10,
                 .top = 20,
                 .width = c.width,
                 .height = c.height,
                 .text = "Start"},
                {.kind = Kind::StatusBar, .name = "Status", .height = 21},
            },
    };
}

// The application makes its main window itself; this one is built from the running test's case.
const FormDefinition* currentDefinition = nullptr;

class SizeForm : public widgets::Form {
  public:
    SizeForm() : Form(*currentDefinition) {}

  protected:
    widgets::Handler method(std::string_view) override { return {}; }
};

class SizeTest : public ToolkitTest, public ::testing::WithParamInterface<SizeCase> {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        initializeToolkit(application_, nullptr);
    }
    widgets::Application application_;
};

TEST_P(SizeTest, ControlTakesItsDefinitionSize) {
    const FormDefinition definition = definitionOf(GetParam());
    currentDefinition = &definition;
    SizeForm* form = nullptr;
    application_.createForm(form);
    gtk_widget_show(form->window());
    ASSERT_TRUE(waitUntil([form] { return gtk_widget_get_mapped(form->window()) != FALSE; }));
    pump();
    for (const char* name : {"Control", "Status"}) {
        SCOPED_TRACE(name);
        const ControlDefinition& control = definition.controls[name[0] == 'C' ? 1 : 2];
        GtkWidget* widget = form->find<widgets::Control>(name).widget();
        GtkAllocation allocation;
        gtk_widget_get_allocation(widget, &allocation);
        if (control.kind == Kind::StatusBar) {
            EXPECT_EQ(allocation.width, definition.clientWidth);
        } else {
            gint x = -1, y = -1;
            ASSERT_TRUE(gtk_widget_translate_coordinates(widget, form->window(), 0, 0, &x, &y));
            EXPECT_EQ(x, control.left);
            EXPECT_EQ(y, control.top);
            EXPECT_EQ(allocation.width, control.width);
        }
        EXPECT_EQ(allocation.height, control.height);
    }
}

INSTANTIATE_TEST_SUITE_P(, SizeTest, ::testing::ValuesIn(sizeCases), nameOfTableCase<SizeCase>);

} // namespace
} // namespace windowtest
