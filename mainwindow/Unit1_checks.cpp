// The checks a click on the start button makes before the run, in their order: the first
// problem ends them.

#include "logic/error_texts.h"
#include "logic/whole_number.h"
#include "mainwindow/Unit1.h"
#include "widgets/dialogs.h"

#include <stdexcept>

namespace {

// A download folder that cannot be entered.
class InOutError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace

void TFormtidyFetchDesk::BitBtnStartDownloadClick(widgets::Object&) {
    changeProcessDirectoryToDownloadFolder();
    if (inputComplete() && commandWhole() && numberAccepted(connections_) &&
        numberAccepted(bandwidth_)) {
        runCommand(EditBefehl.text());
    }
}

// A relative folder is taken from the folder the program was started in, so that the same text
// names the same folder on every start. The folder stays the working directory of the whole
// program whatever follows, until a later start enters another one; a running command keeps its
// own. A folder that cannot be entered is a failure for the error report, and nothing is written
// to the status line.
void TFormtidyFetchDesk::changeProcessDirectoryToDownloadFolder() {
    if (const std::string folder = EditDownloadpfad.text(); !folder.empty()) {
        if (const int reason = startFolder_.enter(folder); reason != 0) {
            throw InOutError(logic::chdirFailureText(reason));
        }
    }
}

bool TFormtidyFetchDesk::inputComplete() {
    if (EditDownloadpfad.text().empty() || EditDownloadUrl.text().empty() ||
        EditBefehl.text().empty()) {
        StatusBar.setPanelText(
            "Fehler: Eingabedaten (Downloadpfad, Download-url, Befehl) unvollständig!");
        widgets::showInformation("Fehler: Eingaben unvollständig!");
        return false;
    }
    return true;
}

// The command field shows what it could hold of a longer text, which may end in the middle of an
// address or a word: running it would run another command than the one composed or pasted. The
// field keeps that text for the user to see.
bool TFormtidyFetchDesk::commandWhole() {
    if (EditBefehl.textCut()) {
        StatusBar.setPanelText(
            "Fehler: Der Befehl wurde abgeschnitten, er darf höchstens 65534 Zeichen lang sein!");
        widgets::showInformation("Der Befehl ist zu lang: höchstens 65534 Zeichen.");
        return false;
    }
    return true;
}

// Only a checked option's field is looked at.
bool TFormtidyFetchDesk::numberAccepted(const NumberOption& number) {
    if (!number.checkBox.checked()) {
        return true;
    }
    auto refuse = [this](const Refusal& refusal) {
        StatusBar.setPanelText(refusal.status);
        widgets::showMessage(refusal.message);
        return false;
    };
    const auto value = logic::readWholeNumber(number.field.text());
    if (!value) {
        return refuse(number.notNumber);
    }
    if (!value->within(number.lowest, number.highest)) {
        return refuse(number.outOfRange);
    }
    return true;
}
