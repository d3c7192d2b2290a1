#include "widgets/display_name.h"

#include <glib.h>
#include <memory>

namespace widgets {

std::string displayName(const std::string& path) {
    const std::unique_ptr<gchar, decltype(&g_free)> name{g_filename_display_name(path.c_str()),
                                                         &g_free};
    return name.get();
}

} // namespace widgets
