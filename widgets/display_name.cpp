/*
 * Converts a path to displayable text with GLib, copying the result before its buffer is freed.
 */
#include "widgets/display_name.h"

#include "widgets/glib_handles.h"

namespace widgets {

std::string displayName(const std::string& path) {
    const OwnedText name{g_filename_display_name(path.c_str())};
    return name.get();
}

} // namespace widgets
