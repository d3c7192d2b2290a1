// Lines that the text area breaks for its own layout (a line past its length bound, a long run
// of blanks or of combining marks) show on rows of their own, but are one line where the text
// is copied or read: the clipboard and the accessible text give what the command wrote.

#include "widgets/memo.h"
#include "window_fixture.h"

#include <algorithm>
#include <gdk/gdkkeysyms.h>

namespace windowtest {
namespace {

struct CopyCase {
    const char* name;
    const char* command;
    std::string written; // what the command writes
};

void PrintTo(const CopyCase& c, std::ostream* out) {
    *out << c.name;
}

std::string marks(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "\xCC\x81";
    }
    return text;
}

class RunCopyTest : public MainWindowTest, public ::testing::WithParamInterface<CopyCase> {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        form().EditDownloadpfad.setText(scratch_.path());
    }
    GtkTextBuffer* buffer() { return gtk_text_view_get_buffer(memoView()); }
    // Ctrl+C in the text area, as the user copies; what the clipboard then holds.
    std::string copy() {
        GtkClipboard* clipboard =
            gtk_widget_get_clipboard(GTK_WIDGET(memoView()), GDK_SELECTION_CLIPBOARD);
        gtk_clipboard_set_text(clipboard, "-", 1);
        gtk_widget_grab_focus(GTK_WIDGET(memoView()));
        pressKey(GTK_WIDGET(memoView()), GDK_c, GDK_CONTROL_MASK);
        pump();
        gchar* text = gtk_clipboard_wait_for_text(clipboard);
        std::string copied = text ? text : "";
        g_free(text);
        return copied;
    }
    void selectAll() {
        GtkTextIter start, end;
        gtk_text_buffer_get_bounds(buffer(), &start, &end);
        gtk_text_buffer_select_range(buffer(), &start, &end);
    }
    // The accessible text of the area, where the toolkit has accessible objects in the process
    // (GTK 2 only with its accessibility module; the end-to-end suite reads it there).
    std::optional<std::string> accessibleText() {
        AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(memoView()));
        if (ATK_IS_NO_OP_OBJECT(accessible) || !ATK_IS_TEXT(accessible)) {
            return std::nullopt;
        }
        gchar* text = atk_text_get_text(ATK_TEXT(accessible), 0, -1);
        std::string read = text ? text : "";
        g_free(text);
        return read;
    }

    ScratchFolder scratch_;
};

TEST_P(RunCopyTest, LinesBrokenForTheLayoutAreWholeWhenCopiedAndRead) {
    form().EditBefehl.setText(GetParam().command);
    click(form().BitBtnStartDownload);
    const std::string expected = GetParam().written + closingLine;
    // Laid out on rows of their own: the area's lines are more than the command's.
    const std::string laidOut = memo();
    ASSERT_NE(laidOut, expected) << "no line was broken for the layout";
    EXPECT_EQ(std::count(laidOut.begin(), laidOut.end(), '\n') + 1,
              gtk_text_buffer_get_line_count(buffer()));
    pump();
    for (int line = 1; line < gtk_text_buffer_get_line_count(buffer()) - 1; ++line) {
        GtkTextIter before, at;
        gtk_text_buffer_get_iter_at_line(buffer(), &before, line - 1);
        gtk_text_buffer_get_iter_at_line(buffer(), &at, line);
        gint beforeY = 0, beforeHeight = 0, atY = 0, atHeight = 0;
        gtk_text_view_get_line_yrange(memoView(), &before, &beforeY, &beforeHeight);
        gtk_text_view_get_line_yrange(memoView(), &at, &atY, &atHeight);
        ASSERT_GT(atHeight, 0) << "line " << line << " does not show";
        ASSERT_GE(atY, beforeY + beforeHeight) << "line " << line << " is not on a row of its own";
    }
    selectAll();
    EXPECT_EQ(copy(), expected);
    if (const std::optional<std::string> read = accessibleText()) {
        EXPECT_EQ(*read, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , RunCopyTest,
    ::testing::Values(
        CopyCase{"LongLine", "head -c 3000 /dev/zero | tr '\\0' x; echo",
                 std::string(3000, 'x') + "\n"},
        CopyCase{"LongRunOfBlanks", "printf 'a%200sb\\n' ''", "a" + std::string(200, ' ') + "b\n"},
        CopyCase{"PileOfMarks",
                 "printf 'a'; for i in $(seq 300); do printf '\\xcc\\x81'; done; echo",
                 "a" + marks(300) + "\n"},
        CopyCase{"LineWithoutEnd", "head -c 200000 /dev/zero | tr '\\0' y",
                 std::string(200000, 'y') + "\n"}),
    nameOfTableCase<CopyCase>);

// A part of a long line, selected across the area's rows, copies as the part of the line.
TEST_F(RunCopyTest, PartOfALongLineCopiesWithoutTheBreaks) {
    form().EditBefehl.setText("for i in $(seq 1000 1999); do printf '%s ' $i; done; echo");
    click(form().BitBtnStartDownload);
    std::string line;
    for (int i = 1000; i <= 1999; ++i) {
        line += std::to_string(i) + " ";
    }
    GtkTextIter start, end;
    gtk_text_buffer_get_iter_at_line_offset(buffer(), &start, 0, 10);
    gtk_text_buffer_get_iter_at_line_offset(buffer(), &end, 2, 10);
    gtk_text_buffer_select_range(buffer(), &start, &end);
    EXPECT_EQ(copy(), line.substr(10, 2 * widgets::Memo::maxLineBytes));
}

} // namespace
} // namespace windowtest
