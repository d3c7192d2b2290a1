#pragma once

#include <string>

namespace test_support {

// A fresh empty folder under the system's temporary folder, for one test or one test program.
// When it goes, the working directory in force when it was made is restored (a test may enter
// the folder, and the start button does) and the folder is removed with everything in it.
class ScratchFolder {
  public:
    ScratchFolder();
    // A folder shared with the death-test children of the test, which run the test program
    // again: the folder's maker names it in the environment variable, and a child that finds it
    // named there takes that folder and leaves its removal to the maker.
    explicit ScratchFolder(const char* sharedThrough);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder's path, with no symbolic link in it.
    const std::string& path() const { return path_; }
    // The path of an entry inside the folder.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    // False in a death-test child that took its maker's folder.
    bool made() const { return made_; }

  private:
    std::string savedWorkingDirectory_;
    std::string path_;
    const char* sharedThrough_ = nullptr;
    bool made_ = true;
};

} // namespace test_support
