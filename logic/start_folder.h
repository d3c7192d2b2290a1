#pragma once

#include <string>

namespace logic {

// The folder the program was started in, held open, so that a relative download folder names
// the same folder on every start, wherever an earlier start left the working directory, and even
// when the start folder has been renamed since.
class StartFolder {
  public:
    // Holds the current working directory. Should it not open (no descriptor left), relative
    // paths are taken from the working directory of the moment instead: a start-up never fails
    // on this.
    StartFolder();
    ~StartFolder();
    StartFolder(const StartFolder&) = delete;
    StartFolder& operator=(const StartFolder&) = delete;

    // Makes `path` the working directory of the whole process, a relative path taken from the
    // start folder; no trimming, no expansion. Returns 0, or the errno value of the refusal, in
    // which case the working directory is left as it was.
    int enter(const std::string& path) const;

  private:
    int fd_;
};

} // namespace logic
