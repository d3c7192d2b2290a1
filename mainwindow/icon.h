#pragma once

// The program's 32 × 32 icon as XPM data, for the application and its window.
const char* const* programIcon();
