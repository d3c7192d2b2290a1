#include "process/unique_fd.h"

#include <unistd.h>

namespace process {

void UniqueFd::reset(int fd) noexcept {
    // Linux frees the descriptor even when close() reports EINTR, so a retry could close a
    // descriptor that another part of the program has just opened.
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = fd;
}

} // namespace process
