/*
 * Sets up files of an exact size for the servers to hand out, and afterwards judges a download by
 * its size alone, not its contents.
 */
#include "bench/served_files.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace bench {

namespace fs = std::filesystem;

ServedFile servedFile(const Setup& setup, const std::string& name, std::uintmax_t bytes) {
    const fs::path path = fs::path(setup.served) / name;
    if (!fs::exists(path) || fs::file_size(path) != bytes) {
        // Creates the file, or empties one of the wrong size, because resize_file needs an
        // existing file.
        std::ofstream{path};
        fs::resize_file(path, bytes);
    }
    return {path.string(), setup.url + name, setup.limitedUrl + name};
}

void checkAndRemoveDownload(const std::string& download, const ServedFile& served) {
    const bool whole =
        fs::exists(download) && fs::file_size(download) == fs::file_size(served.path);
    // Both go before the throw, so a failed download leaves nothing behind either; remove accepts
    // a missing file.
    fs::remove(download);
    fs::remove(download + ".st");
    if (!whole) {
        throw std::runtime_error("axel did not download " + served.url + " completely");
    }
}

} // namespace bench
