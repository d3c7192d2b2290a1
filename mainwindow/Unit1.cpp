#include "mainwindow/Unit1.h"

#include "logic/command_line.h"
#include "logic/error_texts.h"
#include "logic/home_folder.h"
#include "logic/whole_number.h"
#include "widgets/application.h"
#include "widgets/dialogs.h"

#include <array>
#include <cerrno>
#include <stdexcept>
#include <unistd.h>

using widgets::Object;

std::string ParameterVerbindungen;
std::string ParameterBandbreite;
TFormtidyFetchDesk* FormtidyFetchDesk = nullptr;

// Three sentences separated by carriage returns; the dialog shows them on three lines.
const std::string_view endConfirmationText =
    "Hinweis: Bei Abbruch könnte der aufgerufene Befehl im Hintergrund noch aktiv sein.\r"
    "Es wird der Abbruch des Prozesses oder ein sofortiger Neustart des PC empfohlen.\r"
    "Programm abbrechen?";

namespace {

// A download folder that cannot be entered.
class InOutError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

constexpr std::array<widgets::Method<TFormtidyFetchDesk>, 11> methods{{
    {"BitBtnStartDownloadClick", &TFormtidyFetchDesk::BitBtnStartDownloadClick},
    {"ButtonAbbruchClick", &TFormtidyFetchDesk::ButtonAbbruchClick},
    {"ButtonHomeDokumenteClick", &TFormtidyFetchDesk::ButtonHomeDokumenteClick},
    {"ButtonDialogPfadsucheClick", &TFormtidyFetchDesk::ButtonDialogPfadsucheClick},
    {"CheckBoxVerbindungenChange", &TFormtidyFetchDesk::CheckBoxVerbindungenChange},
    {"CheckBoxBandbreiteChange", &TFormtidyFetchDesk::CheckBoxBandbreiteChange},
    {"EditBefehlChange", &TFormtidyFetchDesk::EditBefehlChange},
    {"EditDownloadpfadChange", &TFormtidyFetchDesk::EditDownloadpfadChange},
    {"EditDownloadUrlChange", &TFormtidyFetchDesk::EditDownloadUrlChange},
    {"FormCreate", &TFormtidyFetchDesk::FormCreate},
    {"Befehl", &TFormtidyFetchDesk::Befehl},
}};

} // namespace

TFormtidyFetchDesk::TFormtidyFetchDesk()
    : Form(formtidyFetchDeskDefinition()),
      BitBtnStartDownload(find<widgets::Button>("BitBtnStartDownload")),
      ButtonDialogPfadsuche(find<widgets::Button>("ButtonDialogPfadsuche")),
      ButtonAbbruch(find<widgets::Button>("ButtonAbbruch")),
      ButtonHomeDokumente(find<widgets::Button>("ButtonHomeDokumente")),
      CheckBoxBandbreite(find<widgets::CheckBox>("CheckBoxBandbreite")),
      CheckBoxVerbindungen(find<widgets::CheckBox>("CheckBoxVerbindungen")),
      EditBandbreite(find<widgets::Edit>("EditBandbreite")),
      EditVerbindungen(find<widgets::Edit>("EditVerbindungen")),
      EditDownloadUrl(find<widgets::Edit>("EditDownloadUrl")),
      EditDownloadpfad(find<widgets::Edit>("EditDownloadpfad")),
      EditBefehl(find<widgets::Edit>("EditBefehl")),
      LabelBytesProSekunde(find<widgets::Label>("LabelBytesProSekunde")),
      LabelBandbreite(find<widgets::Label>("LabelBandbreite")),
      LabelVerbindungen(find<widgets::Label>("LabelVerbindungen")),
      LabelBefehlGREP(find<widgets::Label>("LabelBefehlGREP")),
      LabelDownloadUrl(find<widgets::Label>("LabelDownloadUrl")),
      LabelDownloadpfad(find<widgets::Label>("LabelDownloadpfad")),
      MemoAnleitung(find<widgets::Memo>("MemoAnleitung")),
      PanelComputer(find<widgets::Panel>("PanelComputer")),
      SelectDirectoryDialog(find<widgets::SelectDirectoryDialog>("SelectDirectoryDialog")),
      StatusBar(find<widgets::StatusBar>("StatusBar")) {}

widgets::Handler TFormtidyFetchDesk::method(std::string_view name) {
    return widgets::methodFrom<TFormtidyFetchDesk>(*this, methods, name);
}

void TFormtidyFetchDesk::FormCreate(Object& Sender) {
    ParameterVerbindungen = "-n 7";
    ParameterBandbreite = "";
    EditDownloadpfad.setText(logic::defaultDownloadFolder());
    Befehl(Sender);
    StatusBar.setPanelText("Programm tidyFetchDesk gestartet. Die Voreinstellungen sind optimal! "
                           "Bearbeite die Download-url.");
}

void TFormtidyFetchDesk::Befehl(Object&) {
    EditBefehl.setText(logic::composeCommandLine(ParameterVerbindungen, ParameterBandbreite,
                                                 EditDownloadUrl.text()));
}

// What tells the connections controls from the bandwidth controls.
struct TFormtidyFetchDesk::OptionRule {
    const widgets::CheckBox& checkBox;
    const widgets::Edit& field;
    std::string& option;
    const char* prefix;
    std::size_t longestText; // in bytes: an umlaut counts twice
    const char* changedText;
    const char* tooLongText;
};

void TFormtidyFetchDesk::optionChanged(const OptionRule& rule, Object& Sender) {
    if (rule.checkBox.checked()) {
        const std::string text = rule.field.text();
        if (text.size() > rule.longestText) {
            StatusBar.setPanelText(rule.tooLongText);
            widgets::showInformation(rule.tooLongText);
            return;
        }
        rule.option = logic::optionText(rule.prefix, text);
    } else {
        rule.option.clear();
    }
    Befehl(Sender);
    StatusBar.setPanelText(rule.changedText);
}

void TFormtidyFetchDesk::CheckBoxVerbindungenChange(Object& Sender) {
    optionChanged({CheckBoxVerbindungen, EditVerbindungen, ParameterVerbindungen, "-n ", 2,
                   "Parameter -n geändert. Achte auf korrekte Anzahl Verbindungen! (1>= und <=13)",
                   "Fehler: Eingabe Verbindungen fehlerhaft! (>=1 und <=13)"},
                  Sender);
}

void TFormtidyFetchDesk::CheckBoxBandbreiteChange(Object& Sender) {
    optionChanged({CheckBoxBandbreite, EditBandbreite, ParameterBandbreite, "-s ", 8,
                   "Parameter -s geändert. Achte auf korrekte Bandbreite!(1024>= und <=10485760)",
                   "Fehler: Eingabe der Bandbreite fehlerhaft! (>=1024 und <=10485760)"},
                  Sender);
}

void TFormtidyFetchDesk::EditDownloadUrlChange(Object& Sender) {
    Befehl(Sender);
    StatusBar.setPanelText("Download-url geändert. Achte auf gültige url!");
}

void TFormtidyFetchDesk::EditBefehlChange(Object&) {
    StatusBar.setPanelText("Befehl geändert. Achte auf gültigen Befehl!");
}

void TFormtidyFetchDesk::EditDownloadpfadChange(Object&) {
    StatusBar.setPanelText("Downloadpfad geändert. Achte auf gültigen Downloadpfad!");
}

void TFormtidyFetchDesk::ButtonHomeDokumenteClick(Object&) {
    EditDownloadpfad.setText(logic::defaultDownloadFolder());
    StatusBar.setPanelText("Downloadpfad /home/user/Downloads/ eingestellt.");
}

void TFormtidyFetchDesk::ButtonDialogPfadsucheClick(Object&) {
    if (!SelectDirectoryDialog.execute()) {
        return;
    }
    EditDownloadpfad.setText(SelectDirectoryDialog.fileName() + "/");
    StatusBar.setPanelText("Downloadpfad mit Dialog eingestellt. Achte auf gültigen Downloadpfad!");
}

void TFormtidyFetchDesk::ButtonAbbruchClick(Object&) {
    StatusBar.setPanelText("Ende / Abbruch angefordert.");
    if (widgets::askConfirmation(endConfirmationText) == widgets::ResultYes) {
        widgets::Application::current().halt(0);
    }
    StatusBar.setPanelText("Programm fortgesetzt.");
}

void TFormtidyFetchDesk::BitBtnStartDownloadClick(Object&) {
    if (inputAccepted()) {
        runCommand(EditBefehl.text());
    }
}

// One number field whose check box switches its option on.
struct TFormtidyFetchDesk::NumberRule {
    const widgets::CheckBox& checkBox;
    const widgets::Edit& field;
    std::int64_t lowest, highest;
    const char* notNumberStatus;
    const char* notNumberMessage;
    const char* outOfRangeStatus;
    const char* outOfRangeMessage;
};

// The checks before a start, in their order; the first problem ends them. The download folder
// stays the working directory whatever follows.
bool TFormtidyFetchDesk::inputAccepted() {
    if (const std::string folder = EditDownloadpfad.text(); !folder.empty()) {
        if (chdir(folder.c_str()) != 0) {
            throw InOutError(logic::chdirFailureText(errno));
        }
    }
    if (EditDownloadpfad.text().empty() || EditDownloadUrl.text().empty() ||
        EditBefehl.text().empty()) {
        StatusBar.setPanelText(
            "Fehler: Eingabedaten (Downloadpfad, Download-url, Befehl) unvollständig!");
        widgets::showInformation("Fehler: Eingaben unvollständig!");
        return false;
    }
    return numberAccepted({CheckBoxVerbindungen, EditVerbindungen, 1, 13,
                           "Fehler: Die Verbindungen muss numerisch sein!",
                           "Fehler: Eingabe Verbindungen fehlerhaft!",
                           "Fehler: Die Verbindungen muessen >=1 und <=13 sein!",
                           "Fehler: Eingabe Verbindungen fehlerhaft! (>=1 und <=13)"}) &&
           numberAccepted({CheckBoxBandbreite, EditBandbreite, 1024, 10485760,
                           "Fehler: Die Bandbreite muss numerisch sein!",
                           "Fehler: Eingabe der Bandbreite fehlerhaft!",
                           "Fehler: Die Bandbreite muss >=1024 und <=10485760 sein!",
                           "Fehler: Eingabe Bandbreite fehlerhaft! (>=1024 und <=10485760)"});
}

bool TFormtidyFetchDesk::numberAccepted(const NumberRule& rule) {
    if (!rule.checkBox.checked()) {
        return true;
    }
    const auto number = logic::readWholeNumber(rule.field.text());
    if (!number) {
        StatusBar.setPanelText(rule.notNumberStatus);
        widgets::showMessage(rule.notNumberMessage);
        return false;
    }
    if (!number->within(rule.lowest, rule.highest)) {
        StatusBar.setPanelText(rule.outOfRangeStatus);
        widgets::showMessage(rule.outOfRangeMessage);
        return false;
    }
    return true;
}
