// The main window as data: every control with its place, texts and bound methods.

#include "mainwindow/Unit1.h"
#include "mainwindow/icon.h"

using namespace widgets;

namespace {

constexpr Rgb moneyGreen{192, 220, 192};
constexpr Rgb cream{255, 251, 240};
constexpr Font arial{"Arial", 13};

constexpr const char* instructionText = " \n"
                                        " Das Programm ist eine vereinfachte GUI\n"
                                        " des Befehls \"axel\" mit nur 2 Parametern.\n"
                                        " Es ist selbsterklärend und intuitiv bedienbar.\n"
                                        " Alle Eingabefelder sind editierbar und damit\n"
                                        " ist eine individuelle Anpassung des Befehls\n"
                                        " \"axel\" möglich (auch ein anderer Befehl).\n"
                                        " Beachte Statuszeile! Beachte längere Laufzeit! \n"
                                        "\n"
                                        " Wichtig: . <axel> muss installiert sein!\n"
                                        " \n"
                                        " Empfehlungen: \n"
                                        " . Parameter -n 1 anwenden, wenn \n"
                                        "   Downloadserver keine \n"
                                        "   Mehrfachverbindung zulässt.\n"
                                        " . Parameter -s x anwenden, wenn Bandbreite \n"
                                        "    gedrosselt werden soll.\n"
                                        "\n"
                                        " Fragen und Hinweise gern über die Projektseite.";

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
    auto add = [&form](ControlDefinition control) { form.controls.push_back(control); };
    add({.kind = Kind::Panel,
         .name = "PanelComputer",
         .left = 18,
         .top = 8,
         .width = 776,
         .height = 416,
         .tabOrder = 0,
         .color = moneyGreen,
         .font = arial});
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
    add({.kind = Kind::Label,
         .name = "LabelBefehlGREP",
         .parent = "PanelComputer",
         .left = 16,
         .top = 328,
         .width = 41,
         .height = 15,
         .text = "Befehl:"});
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
         .text = "Downloadpfad:"});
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
         .text = "Download-url:"});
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
         .color = cream});
    add({.kind = Kind::Label,
         .name = "LabelVerbindungen",
         .parent = "PanelComputer",
         .left = 40,
         .top = 48,
         .width = 126,
         .height = 15,
         .text = "Anzahl Verbindungen:"});
    add({.kind = Kind::Label,
         .name = "LabelBandbreite",
         .parent = "PanelComputer",
         .left = 40,
         .top = 136,
         .width = 66,
         .height = 15,
         .text = "Bandbreite:"});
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
    add({.kind = Kind::Label,
         .name = "LabelBytesProSekunde",
         .parent = "PanelComputer",
         .left = 208,
         .top = 136,
         .width = 97,
         .height = 15,
         .text = "Bytes / Sekunde"});
    add({.kind = Kind::StatusBar,
         .name = "StatusBar",
         .left = 0,
         .top = 434,
         .width = 810,
         .height = 21});
    add({.kind = Kind::SelectDirectoryDialog,
         .name = "SelectDirectoryDialog",
         .text = "/",
         .initialDir = "/"});
    return form;
}

} // namespace

const FormDefinition& formtidyFetchDeskDefinition() {
    static const FormDefinition definition = makeDefinition();
    return definition;
}
