/*
 * Gives each caller the address of one static picture, so never null.
 */
#include "mainwindow/icon.h"

#include "tidyFetchDesk_icon.h"

const widgets::Picture* programIcon() {
    static const widgets::Picture icon{tidyFetchDeskIconSize, tidyFetchDeskIconSize,
                                       tidyFetchDeskIconRgba};
    return &icon;
}
