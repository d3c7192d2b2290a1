#pragma once

#include "widgets/definition.h"

// The program's 32 × 32 icon, for the application and its window: pixel data made from the
// XPM picture at build time.
const widgets::Picture* programIcon();
