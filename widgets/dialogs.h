#pragma once

#include <string_view>

// Modal message dialogs. Each call builds its dialog, runs it over the active window, centred
// on the screen, and destroys it. Texts are plain text with their line ends normalised.
namespace widgets {

enum DialogResult { ResultOk = 1, ResultCancel = 2, ResultAbort = 3, ResultYes = 6, ResultNo = 7 };

// Titled "Information", an OK button; Cancel when closed without it.
int showInformation(std::string_view text);
// No title, an OK button.
void showMessage(std::string_view text);
// Titled "Confirmation", Yes (the default) and No; Cancel when closed without a button.
int askConfirmation(std::string_view text);
// The report of an unhandled failure: error icon, the given title, OK (the default) and a
// plain "Abort" button; closing it without a button counts as OK.
int showErrorReport(std::string_view title, std::string_view text);

} // namespace widgets
