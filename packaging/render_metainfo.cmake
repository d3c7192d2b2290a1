# Writes the AppStream metadata from its template; the build includes it, a test runs it with
# cmake -P. Variables: TEMPLATE, OUTPUT, VERSION (YYYY.MM.DD), PUBLIC_URL (may be empty).
#
# AppStream takes screenshots only as web addresses. Where the project has a public address,
# the screenshots in docs/ are named below it; without one they are left out rather than
# pointing to an address that does not exist.
string(REPLACE "." "-" TFD_RELEASE_DATE "${VERSION}")
set(TFD_METAINFO_WEB "")
if(PUBLIC_URL)
    string(REGEX REPLACE "/+$" "" url "${PUBLIC_URL}")
    string(CONCAT TFD_METAINFO_WEB
        "  <url type=\"homepage\">${url}</url>\n"
        "  <screenshots>\n"
        "    <screenshot type=\"default\">\n"
        "      <caption>The main window on GTK 2</caption>\n"
        "      <caption xml:lang=\"de\">Das Hauptfenster unter GTK 2</caption>\n"
        "      <image>${url}/docs/screenshot.png</image>\n"
        "    </screenshot>\n"
        "    <screenshot>\n"
        "      <caption>The main window on GTK 3</caption>\n"
        "      <caption xml:lang=\"de\">Das Hauptfenster unter GTK 3</caption>\n"
        "      <image>${url}/docs/screenshot-gtk3.png</image>\n"
        "    </screenshot>\n"
        "    <screenshot>\n"
        "      <caption>The main window on GTK 3 under Wayland</caption>\n"
        "      <caption xml:lang=\"de\">Das Hauptfenster unter GTK 3 und Wayland</caption>\n"
        "      <image>${url}/docs/screenshot-wayland.png</image>\n"
        "    </screenshot>\n"
        "  </screenshots>\n")
endif()
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
