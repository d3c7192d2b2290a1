/*
 * Titles the application before initializing it, creates one form, and returns 0 once run() comes
 * back.
 */
#include "mainwindow/Unit1.h"
#include "mainwindow/icon.h"
#include "widgets/application.h"

int main(int argc, char** argv) {
    widgets::Application application;
    application.setTitle("tidyFetchDesk");
    application.initialize(argc, argv, programIcon());
    application.createForm(FormtidyFetchDesk);
    application.run();
    return 0;
}
