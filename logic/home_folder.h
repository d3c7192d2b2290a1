#pragma once

#include <functional>
#include <string>

namespace logic {

// The home folder as the environment gives it: HOME, else the first of TEMP, TMP, TMPDIR that is
// set and not empty, else "/tmp/"; always ending in a folder separator. getenvLike answers like
// std::getenv (nullptr for an unset variable).
std::string homeFolderFrom(const std::function<const char*(const char*)>& getenvLike);

// The home folder of this run: read from the environment on the first call and kept from then
// on, so that a later change of the environment cannot move it.
const std::string& homeFolder();

// The folder the download folder field starts with: the home folder's "Downloads/".
std::string defaultDownloadFolder();

} // namespace logic
