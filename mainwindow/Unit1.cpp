/*
 * Handles the main window's events, keeping the command field in step with its inputs. The number
 * handlers turn a check box and its field into an option text through optionChanged, which then
 * calls Befehl; a changed address calls Befehl directly. Befehl rebuilds the whole command from
 * two shared option strings and the address field, so those strings must be set before it runs.
 * The remaining handlers set the download folder, report edits on the status line or ask before
 * ending the program.
 */
#include "mainwindow/Unit1.h"

#include "logic/command_line.h"
#include "logic/home_folder.h"
#include "widgets/application.h"
#include "widgets/dialogs.h"
#include "widgets/display_name.h"

using widgets::Object;

namespace {

// The default download folder as the field can hold it: a home folder whose name is not UTF-8
// shows as the desktop shows it, so that a start refuses it as it refuses such a chosen folder.
std::string defaultDownloadFolderText() {
    return widgets::displayName(logic::defaultDownloadFolder());
}

} // namespace

void TFormtidyFetchDesk::FormCreate(Object& Sender) {
    ParameterVerbindungen = "-n 7";
    ParameterBandbreite = "";
    EditDownloadpfad.setText(defaultDownloadFolderText());
    // Must follow the two option assignments, which it reads: with "-n 7" and "" the first command
    // carries a connection count and no bandwidth option.
    Befehl(Sender);
    StatusBar.setPanelText("Programm tidyFetchDesk gestartet. Die Voreinstellungen sind optimal! "
                           "Bearbeite die Download-url.");
}

// A command made from a cut address holds a cut address, however short it has become.
void TFormtidyFetchDesk::Befehl(Object&) {
    const bool fromCutAddress = EditDownloadUrl.textCut();
    EditBefehl.setText(logic::composeCommandLine(ParameterVerbindungen, ParameterBandbreite,
                                                 EditDownloadUrl.text()),
                       fromCutAddress);
}

// `number` is const, yet its `option` member is a reference, so the assignments below change the
// string it refers to.
void TFormtidyFetchDesk::optionChanged(const NumberOption& number, Object& Sender) {
    if (number.checkBox.checked()) {
        const std::string text = number.field.text();
        if (text.size() > number.longestText) {
            StatusBar.setPanelText(number.tooLongText);
            widgets::showInformation(number.tooLongText);
            // Leaves before the option and the command are touched, so both keep their earlier
            // text while the check box stays on.
            return;
        }
        number.option = logic::optionText(number.prefix, text);
    } else {
        // An empty text takes the option out of the command that Befehl composes next.
        number.option.clear();
    }
    Befehl(Sender);
    StatusBar.setPanelText(number.changedText);
}

void TFormtidyFetchDesk::CheckBoxVerbindungenChange(Object& Sender) {
    optionChanged(connections_, Sender);
}

void TFormtidyFetchDesk::CheckBoxBandbreiteChange(Object& Sender) {
    optionChanged(bandwidth_, Sender);
}

void TFormtidyFetchDesk::EditDownloadUrlChange(Object& Sender) {
    Befehl(Sender);
    StatusBar.setPanelText("Download-url geändert. Achte auf gültige url!");
}

// A command edited by hand lasts until the next Befehl call, which replaces the whole field.
void TFormtidyFetchDesk::EditBefehlChange(Object&) {
    StatusBar.setPanelText("Befehl geändert. Achte auf gültigen Befehl!");
}

void TFormtidyFetchDesk::EditDownloadpfadChange(Object&) {
    StatusBar.setPanelText("Downloadpfad geändert. Achte auf gültigen Downloadpfad!");
}

void TFormtidyFetchDesk::ButtonHomeDokumenteClick(Object&) {
    EditDownloadpfad.setText(defaultDownloadFolderText());
    StatusBar.setPanelText("Downloadpfad /home/user/Downloads/ eingestellt.");
}

void TFormtidyFetchDesk::ButtonDialogPfadsucheClick(Object&) {
    if (!SelectDirectoryDialog.execute()) {
        // A cancelled dialog leaves the folder field and the status line as they were.
        return;
    }
    // The slash is appended to the chosen name: "/tmp/a" is entered as "/tmp/a/".
    EditDownloadpfad.setText(SelectDirectoryDialog.fileName() + "/");
    StatusBar.setPanelText("Downloadpfad mit Dialog eingestellt. Achte auf gültigen Downloadpfad!");
}

void TFormtidyFetchDesk::ButtonAbbruchClick(Object&) {
    StatusBar.setPanelText("Ende / Abbruch angefordert.");
    // An answer other than ResultYes skips the halt and goes on to the last status text.
    if (widgets::askConfirmation(endConfirmationText) == widgets::ResultYes) {
        widgets::Application::current().halt(0);
    }
    StatusBar.setPanelText("Programm fortgesetzt.");
}
