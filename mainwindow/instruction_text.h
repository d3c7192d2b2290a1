#pragma once

/* The text the window's text area shows when it opens. A plain literal, so that the same window
   built plainly in C for the bench shows the very same text. */
#define TFD_INSTRUCTION_TEXT                                                                       \
    " \n"                                                                                          \
    " Das Programm ist eine vereinfachte GUI\n"                                                    \
    " des Befehls \"axel\" mit nur 2 Parametern.\n"                                                \
    " Es ist selbsterklärend und intuitiv bedienbar.\n"                                           \
    " Alle Eingabefelder sind editierbar und damit\n"                                              \
    " ist eine individuelle Anpassung des Befehls\n"                                               \
    " \"axel\" möglich (auch ein anderer Befehl).\n"                                              \
    " Beachte Statuszeile! Beachte längere Laufzeit! \n"                                          \
    "\n"                                                                                           \
    " Wichtig: . <axel> muss installiert sein!\n"                                                  \
    " \n"                                                                                          \
    " Empfehlungen: \n"                                                                            \
    " . Parameter -n 1 anwenden, wenn \n"                                                          \
    "   Downloadserver keine \n"                                                                   \
    "   Mehrfachverbindung zulässt.\n"                                                            \
    " . Parameter -s x anwenden, wenn Bandbreite \n"                                               \
    "    gedrosselt werden soll.\n"                                                                \
    "\n"                                                                                           \
    " Fragen und Hinweise gern über die Projektseite."
