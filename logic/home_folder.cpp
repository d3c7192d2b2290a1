#include "logic/home_folder.h"

#include <cstdlib>

namespace logic {

namespace {

// The variable's value, or nothing when it is unset or empty.
const char* usableValue(const std::function<const char*(const char*)>& getenvLike,
                        const char* name) {
    const char* value = getenvLike(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

std::string temporaryFolder(const std::function<const char*(const char*)>& getenvLike) {
    for (const char* name : {"TEMP", "TMP", "TMPDIR"})
        if (const char* value = usableValue(getenvLike, name))
            return value;
    return "/tmp/";
}

} // namespace

std::string homeFolderFrom(const std::function<const char*(const char*)>& getenvLike) {
    const char* home = usableValue(getenvLike, "HOME");
    std::string folder = home != nullptr ? std::string(home) : temporaryFolder(getenvLike);
    // A value ending in a backslash counts as already ending in a separator.
    if (folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder;
}

const std::string& homeFolder() {
    static const std::string folder =
        homeFolderFrom([](const char* name) { return std::getenv(name); });
    return folder;
}

std::string defaultDownloadFolder() {
    return homeFolder() + "Downloads/";
}

} // namespace logic
