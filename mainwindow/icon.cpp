#include "mainwindow/icon.h"

#include "packaging/tidyFetchDesk.xpm"

const char* const* programIcon() {
    return tidyFetchDesk_xpm;
}
