#include "logic/start_folder.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace logic {

namespace {

// A descriptor that only names a folder: opening it needs no permission to read the folder,
// and fchdir on it checks the permission to enter, as chdir does. The child processes never
// inherit it.
constexpr int folderOnly = O_PATH | O_DIRECTORY | O_CLOEXEC;

int openStartFolder() {
    const int fd = open(".", folderOnly);
    return fd >= 0 ? fd : AT_FDCWD;
}

} // namespace

StartFolder::StartFolder() : fd_(openStartFolder()) {}

StartFolder::~StartFolder() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

int StartFolder::enter(const std::string& path) const {
    const int folder = openat(fd_, path.c_str(), folderOnly);
    if (folder < 0) {
        return errno;
    }
    const int result = fchdir(folder) == 0 ? 0 : errno;
    close(folder);
    return result;
}

} // namespace logic
