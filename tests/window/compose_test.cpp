// The command field follows the parameter and address fields as the user types and toggles.

#include "window_fixture.h"

#include <gdk/gdkkeysyms.h>

namespace windowtest {
namespace {

// The tests compare the command text exactly. It is "axel", the connections parameter, the
// bandwidth parameter and the address, joined by single blanks, and an empty parameter still keeps
// its blank.
class ComposeTest : public MainWindowTest {
  protected:
    // Select all, delete, type: every step is a change the user makes.
    void retype(widgets::Edit& field, const std::string& text) {
        gtk_widget_grab_focus(field.widget());
        // An end of -1 reaches to the end of the text, so the one BackSpace below empties the
        // field, whatever its length.
        gtk_editable_select_region(GTK_EDITABLE(field.widget()), 0, -1);
        pressKey(field.widget(), GDK_BackSpace);
        typeText(field.widget(), text);
        pump();
    }
    // Types at the end of what the field holds.
    void typeAtEnd(widgets::Edit& field, const std::string& text) {
        gtk_widget_grab_focus(field.widget());
        // By default GTK selects an entry's whole text when it takes the focus. Setting the
        // position drops that selection; without it the typed text would replace the content
        // instead of extending it.
        gtk_editable_set_position(GTK_EDITABLE(field.widget()), -1);
        typeText(field.widget(), text);
        pump();
    }
    void toggle(widgets::CheckBox& box) {
        // The click flips the box from whatever state it is in, so a test has to know the state it
        // starts from.
        gtk_button_clicked(GTK_BUTTON(box.widget()));
        pump();
    }
    std::string command() { return form().EditBefehl.text(); }
};

TEST_F(ComposeTest, TypingOneZeroZeroIntoTheConnectionsField) {
    DialogAnswerer answerer(acceptDefault);
    // The field starts with "7", and this key empties it. The box stays on, so "-n " remains in
    // the command without a number.
    pressKey(form().EditVerbindungen.widget(), GDK_BackSpace);
    pump();
    EXPECT_EQ(command(), "axel -n   Download-url"); // "-n " and the two separating blanks
    EXPECT_EQ(status(), connectionsChanged);
    typeText(form().EditVerbindungen.widget(), "1");
    EXPECT_EQ(command(), "axel -n 1  Download-url");
    typeText(form().EditVerbindungen.widget(), "0");
    EXPECT_EQ(command(), "axel -n 10  Download-url");
    EXPECT_TRUE(answerer.seen().empty());
    typeText(form().EditVerbindungen.widget(), "0");
    pump();
    // The third digit makes the text too long. The refusal shows one dialog and leaves both the
    // parameter and the command at the last accepted value, "-n 10".
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].title, "Information");
    EXPECT_EQ(answerer.seen()[0].text, connectionsTooLong);
    EXPECT_EQ(answerer.seen()[0].type, GTK_MESSAGE_INFO);
    // This is the status line as it stood while the dialog was open, so the message has to be set
    // before the dialog is shown.
    EXPECT_EQ(answerer.seen()[0].statusLine, connectionsTooLong);
    EXPECT_EQ(command(), "axel -n 10  Download-url");
    EXPECT_EQ(ParameterVerbindungen, "-n 10");
    EXPECT_EQ(form().EditVerbindungen.text(), "100"); // neither shortened nor restored
    EXPECT_EQ(status(), connectionsTooLong);
}

TEST_F(ComposeTest, BandwidthTakesEightDigitsAndRefusesNine) {
    DialogAnswerer answerer(acceptDefault);
    toggle(form().CheckBoxBandbreite);
    // Switching the box on takes over the value already in the bandwidth field. The parameter now
    // fills the gap between the two separating blanks.
    EXPECT_EQ(command(), "axel -n 7 -s 5242880 Download-url");
    EXPECT_EQ(status(), bandwidthChanged);
    retype(form().EditBandbreite, "99999999");
    EXPECT_EQ(command(), "axel -n 7 -s 99999999 Download-url");
    EXPECT_TRUE(answerer.seen().empty());
    // The command is recomposed as the digits arrive. "12345678" is accepted at the eighth digit
    // and the ninth is refused, so the eight digits expected below are the last accepted text, not
    // a shortened one.
    retype(form().EditBandbreite, "123456789");
    ASSERT_FALSE(answerer.seen().empty());
    EXPECT_EQ(answerer.seen().back().text, bandwidthTooLong);
    EXPECT_EQ(command(), "axel -n 7 -s 12345678 Download-url");
    EXPECT_EQ(status(), bandwidthTooLong);
}

TEST_F(ComposeTest, CheckBoxesWithTooLongTexts) {
    DialogAnswerer answerer(acceptDefault);
    toggle(form().CheckBoxVerbindungen); // off
    // The connections parameter is now empty as well, which leaves three blanks in a row: one
    // after "axel" and one after each empty parameter.
    EXPECT_EQ(command(), "axel   Download-url");
    EXPECT_EQ(status(), connectionsChanged);
    retype(form().EditVerbindungen, "100"); // box off: only the length matters when it is on
    EXPECT_TRUE(answerer.seen().empty());
    EXPECT_EQ(ParameterVerbindungen, "");
    // The length is checked when the box is switched on, not just while typing. The parameter was
    // cleared by switching off and stays empty after the refusal.
    toggle(form().CheckBoxVerbindungen); // on, with a text too long
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].text, connectionsTooLong);
    EXPECT_EQ(ParameterVerbindungen, "");
    EXPECT_EQ(command(), "axel   Download-url");
    toggle(form().CheckBoxVerbindungen); // off again: cleared and recomposed, no error
    EXPECT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(status(), connectionsChanged);
}

TEST_F(ComposeTest, ConnectionsTextsByByteLength) {
    // The limit is two bytes of the typed text, not two characters: "ä" has two bytes in UTF-8 and
    // fits, "ä1" has three and is refused. Quotes added for the shell do not count, so "&7" is
    // accepted although '&7' is longer.
    struct Case {
        const char* typed;
        bool accepted;
        const char* command;
    } cases[] = {
        {"99", true, "axel -n 99  Download-url"},
        {"ab", true, "axel -n ab  Download-url"},
        {" ", true, "axel -n    Download-url"}, // "-n  ", then two blanks
        {"ä", true, "axel -n 'ä'  Download-url"},
        {"ä1", false, "axel -n 'ä'  Download-url"}, // the "ä" typed first was taken
        {"&7", true, "axel -n '&7'  Download-url"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Puts an accepted value back, so that no case starts from the text or parameter that the
        // one before it left.
        form().EditVerbindungen.setText("7");
        DialogAnswerer answerer(acceptDefault);
        retype(form().EditVerbindungen, c.typed);
        EXPECT_EQ(answerer.seen().empty(), c.accepted);
        EXPECT_EQ(command(), c.command);
    }
}

TEST_F(ComposeTest, TypingAnAddressRecomposesAfterEveryKey) {
    int befehlChanges = 0;
    // The swapped connection passes the user data as the first argument, which is how the lambda
    // receives the counter.
    g_signal_connect_swapped(form().EditBefehl.widget(), "changed",
                             G_CALLBACK(+[](int* count) { ++*count; }), &befehlChanges);
    // One key removes the whole initial text; otherwise the field could not equal the typed
    // address at the end.
    pressKey(form().EditDownloadUrl.widget(), GDK_BackSpace);
    const std::string address = "http://h/f?a=1&b=2";
    std::string typed;
    for (char c : address) {
        typed += c;
        // Sending single bytes works because the address is plain ASCII; a character of several
        // bytes would be torn apart here.
        typeText(form().EditDownloadUrl.widget(), std::string(1, c));
        EXPECT_EQ(status(), addressChanged);
    }
    EXPECT_EQ(form().EditDownloadUrl.text(), address);
    // The address has to be quoted, since a shell would end the command at a bare "&".
    EXPECT_EQ(command(), "axel -n 7  'http://h/f?a=1&b=2'");
    // Pins one change of the command field per key: 18 characters and the BackSpace make 19.
    // Clearing the field before filling it would count twice.
    EXPECT_EQ(befehlChanges, static_cast<int>(address.size()) + 1); // the BackSpace too
}

TEST_F(ComposeTest, CommandFieldEditsStayUntilTheNextComposition) {
    DialogAnswerer answerer(acceptDefault);
    typeAtEnd(form().EditVerbindungen, "0");
    retype(form().EditBefehl, "echo hallo");
    EXPECT_EQ(status(), commandChanged);
    typeAtEnd(form().EditVerbindungen, "0"); // "700" is refused: the edit stays
    EXPECT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(command(), "echo hallo");
    // The cursor still stands behind the last "0", so this key turns "700" into "70". That is an
    // accepted text again, and composing it overwrites the user's own command.
    pressKey(form().EditVerbindungen.widget(), GDK_BackSpace); // "70" again
    EXPECT_EQ(command(), "axel -n 70  Download-url");
    EXPECT_EQ(status(), connectionsChanged);
}

} // namespace
} // namespace windowtest
