/*
 * Runs GTK's folder chooser modally and keeps two results: the raw path that seeds the next
 * opening, and a resolved, displayable one for callers. A cancelled run can update the first, but
 * not the second.
 */
#include "widgets/select_directory_dialog.h"

#include "widgets/application.h"
#include "widgets/display_name.h"
#include "widgets/glib_handles.h"
#include "widgets/toolkit.h"

#include <climits>
#include <cstdlib>
#include <gtk/gtk.h>
#include <memory>

namespace widgets {

namespace {

// Where realpath fails, as for a folder removed meanwhile, the path stays as given. Trailing
// slashes then go: "/a/b//" gives "/a/b", while the size check keeps "/" from becoming empty.
std::string resolved(const char* path) {
    std::unique_ptr<char, decltype(&std::free)> real(realpath(path, nullptr), &std::free);
    std::string result = real ? real.get() : path;
    while (result.size() > 1 && result.back() == '/') {
        result.pop_back();
    }
    return result;
}

} // namespace

SelectDirectoryDialog::SelectDirectoryDialog(const ControlDefinition& definition)
    : Object(std::string(definition.name)), initialDir_(definition.initialDir) {}

bool SelectDirectoryDialog::execute() {
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        "Select Directory", Application::activeWindow(), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER,
        toolkit::captionOf(toolkit::StandardButton::Cancel), GTK_RESPONSE_CANCEL,
        toolkit::captionOf(toolkit::StandardButton::Open), GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);
    if (lastSelected_.empty()) {
        gtk_file_chooser_set_current_folder(chooser, initialDir_.c_str());
    } else {
        gtk_file_chooser_select_filename(chooser, lastSelected_.c_str());
        toolkit::letReturnTakeSelection(
            GTK_DIALOG(dialog),
            gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT));
    }
    const bool confirmed = gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT;
    // Read before the destroy, which takes the chooser and its selection with it.
    OwnedText selected{gtk_file_chooser_get_filename(chooser)};
    gtk_widget_destroy(dialog);
    // Even Open gives false here, and both earlier paths stay as they were.
    if (!selected) {
        return false; // nothing local was chosen
    }
    // Kept as file name bytes, not display text, so that GTK can find the folder again.
    lastSelected_ = selected.get();
    if (confirmed) {
        fileName_ = displayName(resolved(lastSelected_.c_str()));
    }
    return confirmed;
}

} // namespace widgets
