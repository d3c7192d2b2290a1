// Texts longer than a field can hold: GTK keeps the first 65,534 bytes and drops the rest
// without a word. A start never runs what is left of such a command.

#include "logic/command_line.h"
#include "window_fixture.h"

#include <gdk/gdkkeysyms.h>

namespace windowtest {
namespace {

constexpr std::size_t fieldHolds = 65534; // bytes; every text here is ASCII

class LongTextTest;

struct LongTextCase {
    const char* name;
    // Fills the fields as the user or the program does; returns the command the user meant
    // when the field has to cut it, else "".
    std::string (*fill)(LongTextTest&);
    bool runs;
};

void PrintTo(const LongTextCase& c, std::ostream* out) {
    *out << c.name;
}

// A command that does nothing, of the given length.
std::string quietCommand(std::size_t length) {
    return ": " + std::string(length - 2, 'x');
}

class LongTextTest : public MainWindowTest, public ::testing::WithParamInterface<LongTextCase> {
  public:
    widgets::Edit& command() { return form().EditBefehl; }
    widgets::Edit& address() { return form().EditDownloadUrl; }

    // Ctrl+V into the field with its whole text selected, as the user replaces it.
    void paste(widgets::Edit& field, const std::string& text) {
        gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), text.c_str(),
                               static_cast<gint>(text.size()));
        const std::string before = field.text();
        gtk_widget_grab_focus(field.widget());
        gtk_editable_select_region(GTK_EDITABLE(field.widget()), 0, -1);
        pressKey(field.widget(), GDK_v, GDK_CONTROL_MASK);
        ASSERT_TRUE(waitUntil([&] { return field.text() != before; })) << "nothing pasted";
    }
    void typeAtEnd(widgets::Edit& field, const std::string& text) {
        gtk_widget_grab_focus(field.widget());
        gtk_editable_set_position(GTK_EDITABLE(field.widget()), -1);
        typeText(field.widget(), text);
        pump();
    }

  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        form().EditDownloadpfad.setText(scratch_.path());
    }
    ScratchFolder scratch_;
};

// 120 mirrors of one file, each address with a query that the command quotes: the address
// field holds them all, the composed command is longer.
std::string composedFrom120Mirrors(LongTextTest& test) {
    std::string mirrors;
    for (int i = 0; i < 120; ++i) {
        const std::string number = std::to_string(1000 + i).substr(1);
        mirrors += (i ? " " : "") + std::string("http://127.0.0.1:8080/file.iso?mirror=") + number +
                   "&pad=" + std::string(498, 'p');
    }
    const std::string composed = logic::composeCommandLine(ParameterVerbindungen, "", mirrors);
    EXPECT_LE(mirrors.size(), fieldHolds);
    EXPECT_GT(composed.size(), fieldHolds);
    test.address().setText(mirrors);
    EXPECT_EQ(test.address().text(), mirrors);
    return composed;
}

std::string setPastTheLimit(LongTextTest& test) {
    const std::string wanted = quietCommand(70023);
    test.command().setText(wanted);
    return wanted;
}

std::string pastedPastTheLimit(LongTextTest& test) {
    const std::string wanted = quietCommand(70023);
    test.paste(test.command(), wanted);
    return wanted;
}

std::string typedPastTheLimit(LongTextTest& test) {
    const std::string full = quietCommand(fieldHolds);
    test.command().setText(full);
    test.typeAtEnd(test.command(), "y");
    return full + "y";
}

// The cut address is shortened by hand until the command made from it fits: it still ends in
// the address that was cut.
std::string addressPastedPastTheLimitThenShortened(LongTextTest& test) {
    test.paste(test.address(), "http://127.0.0.1/" + std::string(70000, 'a'));
    gtk_editable_delete_text(GTK_EDITABLE(test.address().widget()), 0, 10000);
    EXPECT_LT(test.command().text().size(), fieldHolds);
    return "";
}

std::string fitsExactly(LongTextTest& test) {
    test.command().setText(quietCommand(fieldHolds));
    return "";
}

std::string setAgainAfterTheCut(LongTextTest& test) {
    setPastTheLimit(test);
    test.command().setText(quietCommand(100));
    return "";
}

// Select all and type: the cut text is gone, what is typed is whole.
std::string retypedAfterTheCut(LongTextTest& test) {
    pastedPastTheLimit(test);
    gtk_editable_select_region(GTK_EDITABLE(test.command().widget()), 0, -1);
    typeText(test.command().widget(), ": ok");
    EXPECT_EQ(test.command().text(), ": ok");
    return "";
}

// A new address makes the command anew, whole.
std::string newAddressAfterTheCut(LongTextTest& test) {
    addressPastedPastTheLimitThenShortened(test);
    test.address().setText("http://127.0.0.1:1/file"); // refused at once: axel ends
    return "";
}

TEST_P(LongTextTest, StartRunsOnlyAWholeCommand) {
    const std::string wanted = GetParam().fill(*this);
    pump();
    const std::string held = command().text();
    if (!wanted.empty()) {
        EXPECT_LE(held.size(), fieldHolds);
        EXPECT_LT(held.size(), wanted.size());
        EXPECT_TRUE(wanted.starts_with(held));
    }
    DialogAnswerer answerer(acceptDefault);
    click(form().BitBtnStartDownload);
    pump();
    if (GetParam().runs) {
        EXPECT_TRUE(answerer.seen().empty()) << answerer.seen().front().text;
        EXPECT_TRUE(memo().ends_with(closingLine)) << memo();
        return;
    }
    EXPECT_EQ(status(), commandCutStatus);
    ASSERT_EQ(answerer.seen().size(), 1u);
    const DialogSeen& seen = answerer.seen()[0];
    EXPECT_EQ(seen.title, "Information");
    EXPECT_EQ(seen.type, GTK_MESSAGE_INFO);
    EXPECT_EQ(seen.text, commandTooLongMessage);
    EXPECT_EQ(seen.buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(seen.statusLine, commandCutStatus);
    EXPECT_EQ(memo().find(closingLine), std::string::npos); // nothing ran
    EXPECT_EQ(command().text(), held);
}

INSTANTIATE_TEST_SUITE_P(
    , LongTextTest,
    ::testing::Values(LongTextCase{"ComposedFrom120Mirrors", composedFrom120Mirrors, false},
                      LongTextCase{"SetPastTheLimit", setPastTheLimit, false},
                      LongTextCase{"PastedPastTheLimit", pastedPastTheLimit, false},
                      LongTextCase{"TypedPastTheLimit", typedPastTheLimit, false},
                      LongTextCase{"AddressCutThenShortened",
                                   addressPastedPastTheLimitThenShortened, false},
                      LongTextCase{"FitsExactly", fitsExactly, true},
                      LongTextCase{"SetAgainAfterTheCut", setAgainAfterTheCut, true},
                      LongTextCase{"RetypedAfterTheCut", retypedAfterTheCut, true},
                      LongTextCase{"NewAddressAfterTheCut", newAddressAfterTheCut, true}),
    nameOfTableCase<LongTextCase>);

} // namespace
} // namespace windowtest
