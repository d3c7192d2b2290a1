// Building a window from its definition, and when change events fire.

#include "widgets/application.h"
#include "widgets/edit.h"
#include "widgets/form.h"
#include "window_fixture.h"

#include <array>

namespace windowtest {
namespace {

using widgets::ControlDefinition;
using widgets::Event;
using widgets::FormDefinition;
using widgets::Kind;

// Builds small windows from a definition and checks when their change handlers run. The definition
// names its handlers as text, and TestForm turns those names into member functions through its
// table. The handlers count their calls and keep what they saw, so a test can act on a control and
// then read the form's fields. FirstChanged writes to Second, which makes one change handler run
// inside another; the tests on nesting and failure build on that.
FormDefinition definitionWith(std::string_view editMethod) {
    return FormDefinition{
        .name = "TestForm",
        .caption = "test",
        .clientWidth = 200,
        .clientHeight = 100,
        .onCreate = "Created",
        .controls =
            {
                {.kind = Kind::Edit,
                 .name = "First",
                 .left = 0,
                 .top = 0,
                 .width = 80,
                 .height = 25,
                 .text = "start",
                 .tabOrder = 0,
                 .events = {{Event::Change, editMethod}}},
                {.kind = Kind::Edit,
                 .name = "Second",
                 .left = 0,
                 .top = 30,
                 .width = 80,
                 .height = 25,
                 .text = "",
                 .tabOrder = 1,
                 .events = {{Event::Change, "SecondChanged"}}},
                {.kind = Kind::CheckBox,
                 .name = "Box",
                 .left = 0,
                 .top = 60,
                 .width = 80,
                 .height = 22,
                 .text = "box",
                 .tabOrder = 2,
                 .checked = true,
                 .events = {{Event::Change, "BoxChanged"}}},
            },
    };
}

const FormDefinition goodDefinition = definitionWith("FirstChanged");
const FormDefinition misspeltDefinition = definitionWith("FirstChanegd");

class TestForm : public widgets::Form {
  public:
    // The Form base is built first, so the controls exist by the time find binds the two
    // references.
    explicit TestForm(const FormDefinition& definition = goodDefinition)
        : Form(definition), first(find<widgets::Edit>("First")),
          second(find<widgets::Edit>("Second")) {}

    widgets::Edit& first;
    widgets::Edit& second;
    int created = 0, firstChanges = 0, secondChanges = 0, boxChanges = 0;
    std::string textSeenBySecond;
    bool failInSecond = false;
    // Set only after the nested assignment in FirstChanged and never cleared, so false means no
    // call has got past that assignment yet.
    bool assignmentReturned = false;

    void Created(widgets::Object&) { ++created; }
    void FirstChanged(widgets::Object&) {
        ++firstChanges;
        second.setText("set by First"); // nested, runs SecondChanged before returning
        assignmentReturned = true;
    }
    void SecondChanged(widgets::Object& sender) {
        ++secondChanges;
        // The cast is unchecked: it relies on this name being given only to an Edit in the
        // definitions.
        textSeenBySecond = static_cast<widgets::Edit&>(sender).text();
        if (failInSecond) {
            // Thrown after the count and the text are recorded, so a failing call still leaves its
            // traces.
            throw std::runtime_error("second failed");
        }
    }
    void BoxChanged(widgets::Object&) { ++boxChanges; }

  protected:
    // A virtual call made while the Form constructor runs would not reach this override, so names
    // can be resolved here only after that. A new handler needs a table row and a larger array
    // size.
    widgets::Handler method(std::string_view name) override {
        static constexpr std::array<widgets::Method<TestForm>, 4> table{{
            {"Created", &TestForm::Created},
            {"FirstChanged", &TestForm::FirstChanged},
            {"SecondChanged", &TestForm::SecondChanged},
            {"BoxChanged", &TestForm::BoxChanged},
        }};
        return widgets::methodFrom<TestForm>(*this, table, name);
    }
};

class FormTest : public ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        initializeToolkit(application, nullptr);
    }
    widgets::Application application;
    // Filled in by createForm; the tests never delete it.
    TestForm* form = nullptr;
};

TEST_F(FormTest, NothingFiresWhileTheWindowIsBuilt) {
    application.createForm(form);
    EXPECT_EQ(form->created, 1);
    EXPECT_EQ(form->firstChanges, 0);
    EXPECT_EQ(form->secondChanges, 0);
    EXPECT_EQ(form->boxChanges, 0);
    EXPECT_EQ(form->first.text(), "start");
}

// With Second empty at first, "other" changes both edits, giving counts 1 and 1. "again" runs
// FirstChanged a second time, but it assigns the same text to Second, so the counts end at 2 and
// 1.
TEST_F(FormTest, AssignmentFiresOnceAndSynchronouslyOnlyForADifferentText) {
    application.createForm(form);
    form->first.setText("start");
    EXPECT_EQ(form->firstChanges, 0);
    form->first.setText("other");
    EXPECT_EQ(form->firstChanges, 1);
    EXPECT_EQ(form->secondChanges, 1); // nested, before FirstChanged went on
    EXPECT_EQ(form->textSeenBySecond, "set by First");
    EXPECT_TRUE(form->assignmentReturned);
    form->first.setText("again");
    EXPECT_EQ(form->firstChanges, 2);
    EXPECT_EQ(form->secondChanges, 1); // Second already held that text
}

TEST_F(FormTest, CheckBoxFiresWhenTheUserTogglesIt) {
    application.createForm(form);
    auto& box = form->find<widgets::CheckBox>("Box");
    EXPECT_TRUE(box.checked());
    gtk_button_clicked(GTK_BUTTON(box.widget()));
    EXPECT_EQ(form->boxChanges, 1);
    EXPECT_FALSE(box.checked());
}

TEST_F(FormTest, AMethodNameWithoutAMethodIsAnErrorWhenTheWindowIsBuilt) {
    // createForm gets only the pointer, so the other definition has to come in through a default
    // constructor.
    struct Misspelt : TestForm {
        Misspelt() : TestForm(misspeltDefinition) {}
    };
    Misspelt* misspelt = nullptr;
    try {
        application.createForm(misspelt);
        FAIL() << "built a window with an unknown method";
    } catch (const std::logic_error& e) {
        // The message must quote the unknown name, so that the wrong entry in a definition can be
        // found.
        EXPECT_NE(std::string(e.what()).find("FirstChanegd"), std::string::npos) << e.what();
    }
}

TEST_F(FormTest, AFailureInANestedChangeHandlerLeavesTheOuterHandler) {
    application.createForm(form);
    form->failInSecond = true;
    // In place before the text changes, because the failure brings up a dialog that needs an
    // answer.
    DialogAnswerer answerer(acceptDefault);
    gtk_widget_show(form->window());
    gtk_entry_set_text(GTK_ENTRY(form->first.widget()), "typed"); // as the user changes it
    pump();
    EXPECT_FALSE(form->assignmentReturned); // the failure left FirstChanged at the assignment
    // Stops the test here if the count is wrong, since the next lines index the first dialog.
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].type, GTK_MESSAGE_ERROR);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(answerer.seen()[0].text.rfind("second failed.\n\n", 0), 0u);
    form->failInSecond = false;
    gtk_entry_set_text(GTK_ENTRY(form->first.widget()), "typed again"); // the loop goes on
    // The flag was still false above, so true shows that FirstChanged ran to its end this time.
    EXPECT_TRUE(form->assignmentReturned);
}

} // namespace
} // namespace windowtest
