#pragma once

// The main window's own texts, as the tests expect to see them, byte for byte.

#include <string>

namespace windowtest {

// The status line.
inline constexpr const char* welcomeStatus =
    "Programm tidyFetchDesk gestartet. Die Voreinstellungen sind optimal! "
    "Bearbeite die Download-url.";
inline constexpr const char* startedStatus = "Befehl gestartet   ><>";
inline constexpr const char* connectionsChanged =
    "Parameter -n geändert. Achte auf korrekte Anzahl Verbindungen! (1>= und <=13)";
inline constexpr const char* bandwidthChanged =
    "Parameter -s geändert. Achte auf korrekte Bandbreite!(1024>= und <=10485760)";
inline constexpr const char* addressChanged = "Download-url geändert. Achte auf gültige url!";
inline constexpr const char* commandChanged = "Befehl geändert. Achte auf gültigen Befehl!";
inline constexpr const char* folderChanged =
    "Downloadpfad geändert. Achte auf gültigen Downloadpfad!";
inline constexpr const char* chosenWithDialog =
    "Downloadpfad mit Dialog eingestellt. Achte auf gültigen Downloadpfad!";
inline constexpr const char* homeFolderSet = "Downloadpfad /home/user/Downloads/ eingestellt.";
inline constexpr const char* endRequested = "Ende / Abbruch angefordert.";
inline constexpr const char* programGoesOn = "Programm fortgesetzt.";

// A number field's text too long for the command line: status line and information dialog.
inline constexpr const char* connectionsTooLong =
    "Fehler: Eingabe Verbindungen fehlerhaft! (>=1 und <=13)";
inline constexpr const char* bandwidthTooLong =
    "Fehler: Eingabe der Bandbreite fehlerhaft! (>=1024 und <=10485760)";

// The refusals of the start checks: the status line, then the dialog.
inline constexpr const char* incompleteStatus =
    "Fehler: Eingabedaten (Downloadpfad, Download-url, Befehl) unvollständig!";
inline constexpr const char* incompleteMessage = "Fehler: Eingaben unvollständig!";
inline constexpr const char* commandCutStatus =
    "Fehler: Der Befehl wurde abgeschnitten, er darf höchstens 65534 Zeichen lang sein!";
inline constexpr const char* commandTooLongMessage =
    "Der Befehl ist zu lang: höchstens 65534 Zeichen.";

// The line a run adds when its command did not end with exit status 0, with its line break.
inline std::string exitStatusLine(int status) {
    return "Befehl beendet mit Exit-Status " + std::to_string(status) + ".\n";
}
inline std::string signalLine(int number, const std::string& name) {
    return "Befehl beendet durch Signal " + std::to_string(number) + " (" + name + ").\n";
}

// The line that ends the text area after every run, with its line break.
inline const std::string closingLine = "Danke für Ihre Benutzung   ><>\n";

} // namespace windowtest
