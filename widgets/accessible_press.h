#pragma once

// How a button pressed through the accessibility interface (a screen reader, an automation
// tool) is clicked: on both toolkits, for every button and check box, the dialogs' too.

namespace widgets {

// Makes the accessible action of every button answer at once and click from a source of its
// own that runs before anything else the main loop has to do: before the bus's next request,
// further input, the reading of output, frames and layout. The click so acts on what the window
// showed at the press, and never runs inside the bus's dispatch. Call after the toolkit's start;
// an accessibility module the desktop loads later is taken up when it comes.
void pressAccessibleButtonsPromptly();

} // namespace widgets
