#pragma once

#include <filesystem>

namespace logic_test {

// A fresh empty folder under the system's temporary folder, removed with all it holds at the
// end of the scope.
class ScratchFolder {
  public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

} // namespace logic_test
