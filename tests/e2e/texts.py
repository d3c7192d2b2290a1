"""The program's own texts that more than one test looks for."""

WELCOME = (
    "Programm tidyFetchDesk gestartet. Die Voreinstellungen sind optimal! "
    "Bearbeite die Download-url."
)

# Tooltips, by which the tests find the single-line fields.
HINT_COMMAND = "Befehl, der frei editiert werden kann."
HINT_FOLDER = (
    "Eingabe des Downloadpfades.\n"
    "Sicherer ist es, die Buttons zu benutzen.\n"
    "Eine ungültige Pfadangabe führt zu einem Fehler!"
)
HINT_ADDRESS = (
    "Eingabe der Download-url. Es sind mehrere url's\n"
    "möglich, die durch ein Leerzeichen getrennt\n"
    "sein müssen.\n"
    "Eine ungültige url führt zu einem Fehler im Skript!"
)
HINT_CONNECTIONS = (
    "Eingabe der Anzahl Verbindungen.\n"
    "1 eingeben, wenn Downloadserver keine\n"
    "Mehrfachverbindungen zulässt.\n"
    "Maximale Anzahl Verbindungen auf 13 festgelegt."
)
HINT_BANDWIDTH = "Eingabe der Bandbreite in Bytes pro Sekunde."

START_BUTTON = "Start Befehl"
END_BUTTON = "Ende / Abbruch"

ADDRESS_CHANGED = "Download-url geändert. Achte auf gültige url!"
FOLDER_CHANGED = "Downloadpfad geändert. Achte auf gültigen Downloadpfad!"
COMMAND_CHANGED = "Befehl geändert. Achte auf gültigen Befehl!"
STARTED = "Befehl gestartet   ><>"
CLOSING_LINE = "Danke für Ihre Benutzung   ><>"

INCOMPLETE_STATUS = "Fehler: Eingabedaten (Downloadpfad, Download-url, Befehl) unvollständig!"
INCOMPLETE_DIALOG = "Fehler: Eingaben unvollständig!"

END_REQUESTED = "Ende / Abbruch angefordert."
CONTINUED = "Programm fortgesetzt."
CONFIRMATION = (
    "Hinweis: Bei Abbruch könnte der aufgerufene Befehl im Hintergrund noch aktiv sein.\n"
    "Es wird der Abbruch des Prozesses oder ein sofortiger Neustart des PC empfohlen.\n"
    "Programm abbrechen?"
)
