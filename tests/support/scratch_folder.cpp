#include "scratch_folder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace test_support {

namespace {

std::string freshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tfd-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "no scratch folder: mkdtemp");
    }
    return std::filesystem::canonical(pattern).string();
}

} // namespace

ScratchFolder::ScratchFolder()
    : savedWorkingDirectory_(std::filesystem::current_path()), path_(freshFolder()) {}

ScratchFolder::ScratchFolder(const char* sharedThrough)
    : savedWorkingDirectory_(std::filesystem::current_path()), sharedThrough_(sharedThrough) {
    if (const char* inherited = std::getenv(sharedThrough); inherited && *inherited) {
        path_ = inherited;
        made_ = false;
        return;
    }
    path_ = freshFolder();
    ::setenv(sharedThrough, path_.c_str(), 1);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::current_path(savedWorkingDirectory_, ignored);
    if (!made_) {
        return;
    }
    if (sharedThrough_) {
        ::unsetenv(sharedThrough_);
    }
    std::filesystem::remove_all(path_, ignored);
}

} // namespace test_support
