// Prints the text that the main window's definition gives a control, named on the command line:
// what the end-to-end suite expects the running program to show there.

#include "mainwindow/Unit1.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tfd_definition_text CONTROL\n";
        return 2;
    }
    for (const widgets::ControlDefinition& control : formtidyFetchDeskDefinition().controls) {
        if (control.name == argv[1]) {
            std::cout << control.text;
            return std::cout.flush() ? 0 : 1;
        }
    }
    std::cerr << "tfd_definition_text: the definition has no control " << argv[1] << '\n';
    return 1;
}
