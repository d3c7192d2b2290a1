// The main window as data: every control with its place, texts and bound methods; then what
// must match it: the controls found by name, the two number options, and the methods published
// under the names the definition binds.

#include "mainwindow/Unit1.h"
#include "mainwindow/icon.h"
#include "mainwindow/instruction_text.h"

#include <array>

using namespace widgets;

// Starts empty; the constructor hands it to connections_ as the option that belongs to the prefix
// "-n ", as it hands the next string to bandwidth_ for "-s ".
std::string ParameterVerbindungen;
std::string ParameterBandbreite;
// Null until it is assigned, which the constructor below does not do: code that runs while the
// window is being built cannot reach it through this pointer.
TFormtidyFetchDesk* FormtidyFetchDesk = nullptr;

// Three sentences separated by carriage returns; the dialog shows them on three lines.
const std::string_view endConfirmationText =
    "Hinweis: Bei Abbruch könnte der aufgerufene Befehl im Hintergrund noch aktiv sein.\r"
    "Es wird der Abbruch des Prozesses oder ein sofortiger Neustart des PC empfohlen.\r"
    "Programm abbrechen?";

namespace {

constexpr Rgb moneyGreen{192, 220, 192};
// Ground of the text area only while it shows the instructions; a run sets black and lime in its
// place.
constexpr Rgb cream{255, 251, 240};
// The text on those grounds: dark, as the toolkits' default themes give it, so that a dark theme's
// light text does not fade into them.
constexpr Rgb black{0, 0, 0};
// Named by the panel alone: no other control in the definition names a font.
constexpr Font arial{"Arial", 13};

// The macro expands to a single string literal, so this pointer stays valid for as long as the
// static definition that uses it.
constexpr const char* instructionText = TFD_INSTRUCTION_TEXT;

// Fills in the form's own data first, then appends the controls one by one. Controls, parents,
// labelled fields and handlers refer to each other by plain strings that the compiler does not
// check: whoever renames a control must also change the .parent and .labelFor entries that name it
// and its find call in the constructor, and a renamed handler needs the same name in the methods
// table.
FormDefinition makeDefinition() {
    FormDefinition form{
        .name = "FormtidyFetchDesk",
        .caption = "tidyFetchDesk   (V. 2026-06-10)",
        .clientWidth = 810,
        .clientHeight = 455,
        .onCreate = "FormCreate",
        .icon = programIcon(),
        .controls = {},
    };
    // The calls fix the order of form.controls, which is not the tab order: EditVerbindungen is
    // added after the text area for its place in the list, but .tabOrder alone gives it number 10.
    // Designated initialisers must keep the order in which the members are declared, and a member
    // left out takes its default.
    auto add = [&form](ControlDefinition control) { form.controls.push_back(control); };
    // Comes before the controls that name it as .parent. Its tab number 0 counts on the form; the
    // controls inside count anew from 0 to 11, so a further one would take 12.
    add({.kind = Kind::Panel,
         .name = "PanelComputer",
         .left = 18,
         .top = 8,
         .width = 776,
         .height = 416,
         .tabOrder = 0,
         .color = moneyGreen,
         .font = arial,
         .textColor = black});
    // Defined as a BitBtn but looked up as a Button in the constructor, so what is made for this
    // kind has to answer to that type too.
    add({.kind = Kind::BitBtn,
         .name = "BitBtnStartDownload",
         .parent = "PanelComputer",
         .left = 104,
         .top = 368,
         .width = 112,
         .height = 25,
         .text = "Start Befehl",
         .hint = "Start des Downloads.",
         .tabOrder = 0,
         .events = {{Event::Click, "BitBtnStartDownloadClick"}}});
    // The label names EditBefehl, which is added only after it, so .labelFor cannot be resolved by
    // looking at the controls added so far.
    add({.kind = Kind::Label,
         .name = "LabelBefehlGREP",
         .parent = "PanelComputer",
         .left = 16,
         .top = 328,
         .width = 41,
         .height = 15,
         .text = "Befehl:",
         .labelFor = "EditBefehl"});
    // Has no start text here. Whatever the field holds when a start passes the checks is what
    // runCommand gets, whether composed or typed by hand; an empty field is refused by
    // inputComplete.
    add({.kind = Kind::Edit,
         .name = "EditBefehl",
         .parent = "PanelComputer",
         .left = 104,
         .top = 328,
         .width = 656,
         .height = 25,
         .hint = "Befehl, der frei editiert werden kann.",
         .tabOrder = 1,
         .events = {{Event::Change, "EditBefehlChange"}}});
    add({.kind = Kind::Label,
         .name = "LabelDownloadpfad",
         .parent = "PanelComputer",
         .left = 16,
         .top = 232,
         .width = 85,
         .height = 15,
         .text = "Downloadpfad:",
         .labelFor = "EditDownloadpfad"});
    // A start enters this folder before it checks the other input. An empty text skips that step
    // and is refused by inputComplete right after.
    add({.kind = Kind::Edit,
         .name = "EditDownloadpfad",
         .parent = "PanelComputer",
         .left = 104,
         .top = 232,
         .width = 336,
         .height = 25,
         .text = "/home/user/Downloads/",
         .hint = "Eingabe des Downloadpfades.\n"
                 "Sicherer ist es, die Buttons zu benutzen.\n"
                 "Eine ungültige Pfadangabe führt zu einem Fehler!",
         .tabOrder = 2,
         .events = {{Event::Change, "EditDownloadpfadChange"}}});
    // Caption and hint both spell out the path that EditDownloadpfad starts with; a different
    // default folder means changing all of them together.
    add({.kind = Kind::Button,
         .name = "ButtonHomeDokumente",
         .parent = "PanelComputer",
         .left = 104,
         .top = 264,
         .width = 160,
         .height = 25,
         .text = "/home/user/Downloads/",
         .hint = "Downloadpfad auf /home/user/Downloads/ stellen.",
         .tabOrder = 3,
         .events = {{Event::Click, "ButtonHomeDokumenteClick"}}});
    // Checked at the beginning, so numberAccepted looks at the connections field from the first
    // start on. The box shares its change handler with that field: toggling the one and typing in
    // the other lead to the same method.
    add({.kind = Kind::CheckBox,
         .name = "CheckBoxVerbindungen",
         .parent = "PanelComputer",
         .left = 16,
         .top = 16,
         .width = 380,
         .height = 22,
         .text = "(Parameter -n) = Anzahl Verbindungen zum Downloadserver   ",
         .hint = "Legt die Anzahl der Verbindungen fest.",
         .tabOrder = 4,
         .checked = true,
         .events = {{Event::Change, "CheckBoxVerbindungenChange"}}});
    // While this box is unchecked, numberAccepted passes over the bandwidth field whatever it
    // holds, even text that is no number.
    add({.kind = Kind::CheckBox,
         .name = "CheckBoxBandbreite",
         .parent = "PanelComputer",
         .left = 16,
         .top = 96,
         .width = 289,
         .height = 22,
         .text = "(Parameter -s) = Bandbreite des Downloads   ",
         .hint = "Legt die Bandbreite fest.",
         .tabOrder = 5,
         .events = {{Event::Change, "CheckBoxBandbreiteChange"}}});
    add({.kind = Kind::Label,
         .name = "LabelDownloadUrl",
         .parent = "PanelComputer",
         .left = 16,
         .top = 184,
         .width = 78,
         .height = 15,
         .text = "Download-url:",
         .labelFor = "EditDownloadUrl"});
    add({.kind = Kind::Edit,
         .name = "EditDownloadUrl",
         .parent = "PanelComputer",
         .left = 104,
         .top = 184,
         .width = 336,
         .height = 25,
         .text = "Download-url",
         .hint = "Eingabe der Download-url. Es sind mehrere url's\n"
                 "möglich, die durch ein Leerzeichen getrennt\n"
                 "sein müssen.\n"
                 "Eine ungültige url führt zu einem Fehler im Skript!",
         .tabOrder = 6,
         .events = {{Event::Change, "EditDownloadUrlChange"}}});
    add({.kind = Kind::Button,
         .name = "ButtonAbbruch",
         .parent = "PanelComputer",
         .left = 648,
         .top = 368,
         .width = 112,
         .height = 25,
         .text = "Ende / Abbruch",
         .hint = "Ende bzw. Abbruch des Downloads.\n"
                 "Nach Abbruch kann durch erneuten\n"
                 "Start der Download fortgesetzt werden.",
         .tabOrder = 7,
         .events = {{Event::Click, "ButtonAbbruchClick"}}});
    add({.kind = Kind::Button,
         .name = "ButtonDialogPfadsuche",
         .parent = "PanelComputer",
         .left = 280,
         .top = 264,
         .width = 160,
         .height = 25,
         .text = "Dialog Pfadsuche",
         .hint = "Downloadpfad mittels Dialog festlegen.",
         .tabOrder = 8,
         .events = {{Event::Click, "ButtonDialogPfadsucheClick"}}});
    // Serves two purposes: it opens with the instructions, and the first run empties it for the
    // command's output. The run also replaces the accessible name, since "Anleitung" would then be
    // wrong.
    add({.kind = Kind::Memo,
         .name = "MemoAnleitung",
         .parent = "PanelComputer",
         .left = 448,
         .top = 16,
         .width = 312,
         .height = 297,
         .text = instructionText,
         .hint = "kurze Beschreibung",
         .tabOrder = 9,
         .color = cream,
         .textColor = black,
         .accessibleName = "Anleitung"});
    add({.kind = Kind::Label,
         .name = "LabelVerbindungen",
         .parent = "PanelComputer",
         .left = 40,
         .top = 48,
         .width = 126,
         .height = 15,
         .text = "Anzahl Verbindungen:",
         .labelFor = "EditVerbindungen"});
    add({.kind = Kind::Label,
         .name = "LabelBandbreite",
         .parent = "PanelComputer",
         .left = 40,
         .top = 136,
         .width = 66,
         .height = 15,
         .text = "Bandbreite:",
         .labelFor = "EditBandbreite"});
    // The start text has to pass the limits set for connections_ in the constructor: 7 is one
    // character of at most two and lies within 1 to 13.
    add({.kind = Kind::Edit,
         .name = "EditVerbindungen",
         .parent = "PanelComputer",
         .left = 176,
         .top = 48,
         .width = 32,
         .height = 25,
         .text = "7",
         .hint = "Eingabe der Anzahl Verbindungen.\n"
                 "1 eingeben, wenn Downloadserver keine\n"
                 "Mehrfachverbindungen zulässt.\n"
                 "Maximale Anzahl Verbindungen auf 13 festgelegt.",
         .tabOrder = 10,
         .events = {{Event::Change, "CheckBoxVerbindungenChange"}}});
    // Half the highest bandwidth allowed: 2 × 5242880 = 10485760.
    add({.kind = Kind::Edit,
         .name = "EditBandbreite",
         .parent = "PanelComputer",
         .left = 120,
         .top = 136,
         .width = 72,
         .height = 25,
         .text = "5242880",
         .hint = "Eingabe der Bandbreite in Bytes pro Sekunde.",
         .tabOrder = 11,
         .events = {{Event::Change, "CheckBoxBandbreiteChange"}}});
    // Only the unit behind the field, hence no .labelFor: LabelBandbreite already names
    // EditBandbreite.
    add({.kind = Kind::Label,
         .name = "LabelBytesProSekunde",
         .parent = "PanelComputer",
         .left = 208,
         .top = 136,
         .width = 97,
         .height = 15,
         .text = "Bytes / Sekunde"});
    // Closes the window at the bottom: 434 + 21 = 455, the client height. The panel ends at 8 +
    // 416 = 424, which leaves 10 between them.
    add({.kind = Kind::StatusBar,
         .name = "StatusBar",
         .left = 0,
         .top = 434,
         .width = 810,
         .height = 21});
    // Has no place, size or parent, yet stands in the list so that the constructor can find it by
    // name like the controls.
    add({.kind = Kind::SelectDirectoryDialog,
         .name = "SelectDirectoryDialog",
         .text = "/",
         .initialDir = "/"});
    return form;
}

} // namespace

// Built at the first call and kept until the program ends, so each caller gets a reference to the
// same object and may hold on to it.
const FormDefinition& formtidyFetchDeskDefinition() {
    static const FormDefinition definition = makeDefinition();
    return definition;
}

namespace {

// Both a connections text too long for the command line and a number out of range get it.
constexpr std::string_view connectionsFaulty =
    "Fehler: Eingabe Verbindungen fehlerhaft! (>=1 und <=13)";

// The link between the handler names in the definition and the code. Each name here is bound by at
// least one control or by the form's .onCreate. The size is written out, so an added handler needs
// it raised too, or the table does not compile.
constexpr std::array<Method<TFormtidyFetchDesk>, 10> methods{{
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
}};

} // namespace

// The base class gets the definition first, because the find calls need the controls to exist.
// Members are initialised in the order the class declares them, not the order written here, so
// connections_ and bandwidth_ must be declared after the controls they take. The longest texts
// match the digits of the upper limits: 2 for 13 and 8 for 10485760. Length alone does not decide:
// "99" fits two characters, but numberAccepted refuses it as out of range.
TFormtidyFetchDesk::TFormtidyFetchDesk()
    : Form(formtidyFetchDeskDefinition()), BitBtnStartDownload(find<Button>("BitBtnStartDownload")),
      ButtonDialogPfadsuche(find<Button>("ButtonDialogPfadsuche")),
      ButtonAbbruch(find<Button>("ButtonAbbruch")),
      ButtonHomeDokumente(find<Button>("ButtonHomeDokumente")),
      CheckBoxBandbreite(find<CheckBox>("CheckBoxBandbreite")),
      CheckBoxVerbindungen(find<CheckBox>("CheckBoxVerbindungen")),
      EditBandbreite(find<Edit>("EditBandbreite")),
      EditVerbindungen(find<Edit>("EditVerbindungen")),
      EditDownloadUrl(find<Edit>("EditDownloadUrl")),
      EditDownloadpfad(find<Edit>("EditDownloadpfad")), EditBefehl(find<Edit>("EditBefehl")),
      LabelBytesProSekunde(find<Label>("LabelBytesProSekunde")),
      LabelBandbreite(find<Label>("LabelBandbreite")),
      LabelVerbindungen(find<Label>("LabelVerbindungen")),
      LabelBefehlGREP(find<Label>("LabelBefehlGREP")),
      LabelDownloadUrl(find<Label>("LabelDownloadUrl")),
      LabelDownloadpfad(find<Label>("LabelDownloadpfad")),
      MemoAnleitung(find<Memo>("MemoAnleitung")), PanelComputer(find<Panel>("PanelComputer")),
      SelectDirectoryDialog(find<widgets::SelectDirectoryDialog>("SelectDirectoryDialog")),
      StatusBar(find<widgets::StatusBar>("StatusBar")),
      connections_{
          .checkBox = CheckBoxVerbindungen,
          .field = EditVerbindungen,
          .option = ParameterVerbindungen,
          .prefix = "-n ",
          .longestText = 2,
          .lowest = 1,
          .highest = 13,
          .changedText =
              "Parameter -n geändert. Achte auf korrekte Anzahl Verbindungen! (1>= und <=13)",
          .tooLongText = connectionsFaulty,
          .notNumber = {.status = "Fehler: Die Verbindungen muss numerisch sein!",
                        .message = "Fehler: Eingabe Verbindungen fehlerhaft!"},
          .outOfRange = {.status = "Fehler: Die Verbindungen muessen >=1 und <=13 sein!",
                         .message = connectionsFaulty},
      },
      bandwidth_{
          .checkBox = CheckBoxBandbreite,
          .field = EditBandbreite,
          .option = ParameterBandbreite,
          .prefix = "-s ",
          .longestText = 8,
          .lowest = 1024,
          .highest = 10485760,
          .changedText =
              "Parameter -s geändert. Achte auf korrekte Bandbreite!(1024>= und <=10485760)",
          .tooLongText = "Fehler: Eingabe der Bandbreite fehlerhaft! (>=1024 und <=10485760)",
          .notNumber = {.status = "Fehler: Die Bandbreite muss numerisch sein!",
                        .message = "Fehler: Eingabe der Bandbreite fehlerhaft!"},
          .outOfRange = {.status = "Fehler: Die Bandbreite muss >=1024 und <=10485760 sein!",
                         .message =
                             "Fehler: Eingabe Bandbreite fehlerhaft! (>=1024 und <=10485760)"},
      } {}

// Goes from a handler's name to the method on this window through the table above. Only the
// spelling joins the two, so "FormCreate" must read the same in the definition and in the table.
Handler TFormtidyFetchDesk::method(std::string_view name) {
    return methodFrom<TFormtidyFetchDesk>(*this, methods, name);
}

// Reads the same table as method, so the two cannot disagree about which names exist. The views
// point at string literals and stay valid after the vector and the window are gone.
std::vector<std::string_view> TFormtidyFetchDesk::methodNames() {
    std::vector<std::string_view> names;
    for (const auto& entry : methods) {
        names.push_back(entry.name);
    }
    return names;
}
