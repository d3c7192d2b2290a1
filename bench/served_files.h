#pragma once

// The files the local HTTP servers hand out for downloads, made on first use.

#include "bench/figure_sets.h"

#include <cstdint>
#include <string>

namespace bench {

struct ServedFile {
    std::string path;       // the file behind the addresses
    std::string url;        // on the server without a limit
    std::string limitedUrl; // on the server that limits its rate
};

// A sparse file of that many bytes below the served folder, so that making it costs nothing
// and reading it costs no disk.
ServedFile servedFile(const Setup& setup, const std::string& name, std::uintmax_t bytes);

// The download must be whole, or its figure says nothing; then it goes for the next one.
void checkAndRemoveDownload(const std::string& download, const ServedFile& served);

} // namespace bench
