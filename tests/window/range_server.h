#pragma once

// The test file server of tests/support, serving byte ranges on 127.0.0.1.

#include <glib.h>
#include <optional>
#include <string>

namespace windowtest {

// Serves the files below `root` until this goes, logging each request to `requestLog`; with a
// rate, all bodies together go out at that many bytes a second at most.
class RangeServer {
  public:
    RangeServer(const std::string& root, const std::string& requestLog,
                std::optional<long> bytesPerSecond = std::nullopt);
    ~RangeServer();
    RangeServer(const RangeServer&) = delete;
    RangeServer& operator=(const RangeServer&) = delete;

    std::string url(const std::string& file) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + file;
    }

  private:
    void stop();

    GPid pid_ = 0;
    int port_ = 0;
};

} // namespace windowtest
