#include "widgets/dialogs.h"

#include "logic/line_ends.h"
#include "widgets/application.h"
#include "widgets/glib_handles.h"
#include "widgets/toolkit.h"

#include <gtk/gtk.h>
#include <initializer_list>
#include <string>

namespace widgets {

namespace {

struct ButtonKind {
    const char* label; // a standard button's caption, or a plain one; the last one stands rightmost
    int result;
};

struct DialogKind {
    GtkMessageType type;
    std::string_view title;
    bool wrap; // false: each line of the text is one line on the screen, however long
    std::initializer_list<ButtonKind> buttons;
    int defaultResult;
    int closedResult; // what closing without a button gives
};

// GTK wraps a message dialog's text at a width of its own choosing; without wrapping, the dialog
// grows as wide as the longest line.
void setLineWrap(GtkWidget* dialog, bool wrap) {
    const OwnedList parts{gtk_container_get_children(
        GTK_CONTAINER(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog))))};
    for (GList* part = parts.get(); part; part = part->next) {
        if (GTK_IS_LABEL(part->data)) {
            gtk_label_set_line_wrap(GTK_LABEL(part->data), wrap);
        }
    }
}

int run(const DialogKind& kind, std::string_view text) {
    const std::string message = logic::normaliseLineEnds(text);
    // "%s" keeps the text plain: nothing in it is read as markup or as a format.
    GtkWidget* dialog = gtk_message_dialog_new(Application::activeWindow(), GTK_DIALOG_MODAL,
                                               kind.type, GTK_BUTTONS_NONE, "%s", message.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), std::string(kind.title).c_str());
    setLineWrap(dialog, kind.wrap);
    toolkit::showMessageTypeIcon(GTK_MESSAGE_DIALOG(dialog), kind.type);
    for (const ButtonKind& button : kind.buttons) {
        gtk_dialog_add_button(GTK_DIALOG(dialog), button.label, button.result);
    }
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), kind.defaultResult);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    return response > 0 ? response : kind.closedResult;
}

} // namespace

int showInformation(std::string_view text) {
    return run({GTK_MESSAGE_INFO,
                "Information",
                false,
                {{toolkit::captionOf(toolkit::StandardButton::Ok), ResultOk}},
                ResultOk,
                ResultCancel},
               text);
}

void showMessage(std::string_view text) {
    run({GTK_MESSAGE_INFO,
         "",
         false,
         {{toolkit::captionOf(toolkit::StandardButton::Ok), ResultOk}},
         ResultOk,
         ResultCancel},
        text);
}

int askConfirmation(std::string_view text) {
    return run({GTK_MESSAGE_QUESTION,
                "Confirmation",
                false,
                {{toolkit::captionOf(toolkit::StandardButton::No), ResultNo},
                 {toolkit::captionOf(toolkit::StandardButton::Yes), ResultYes}},
                ResultYes,
                ResultCancel},
               text);
}

int showErrorReport(std::string_view title, std::string_view text) {
    // A failure's message may be of any length: GTK breaks it into lines that fit the screen.
    return run(
        {GTK_MESSAGE_ERROR,
         title,
         true,
         {{"Abort", ResultAbort}, {toolkit::captionOf(toolkit::StandardButton::Ok), ResultOk}},
         ResultOk,
         ResultOk},
        text);
}

} // namespace widgets
