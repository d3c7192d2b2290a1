/*
 * Checks which folder is taken as home: the first of HOME, TEMP, TMP and TMPDIR that is set and
 * not empty, otherwise /tmp, with a slash at the end. homeFolderFrom asks a function for each
 * variable, so the table test can answer from a map. homeFolder uses the real environment and
 * keeps its first answer, so the last test must make the first call in its process.
 */
#include "logic/home_folder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using logic::homeFolderFrom;

// One variable's state: nothing when unset, otherwise its value (possibly empty).
using Variable = std::optional<std::string>;

struct HomeCase {
    Variable home, temp, tmp, tmpdir;
    std::string expected;
};

std::string homeFolderWith(const HomeCase& c) {
    const std::map<std::string, Variable> environment = {
        {"HOME", c.home}, {"TEMP", c.temp}, {"TMP", c.tmp}, {"TMPDIR", c.tmpdir}};
    // Answers as getenv does, with a null pointer for an unset variable; the other pointers lead
    // into the map, which outlives the call.
    return homeFolderFrom([&](const char* name) -> const char* {
        const auto found = environment.find(name);
        if (found == environment.end() || !found->second)
            return nullptr;
        return found->second->c_str();
    });
}

TEST(HomeFolder, FollowsHomeThenTheTemporaryFolders) {
    const Variable unset;
    // A backslash at the end also counts as a separator and gets no slash after it. A single blank
    // is not empty, so it is taken as a folder name.
    const std::vector<HomeCase> cases = {
        {"/srv/u1", unset, unset, unset, "/srv/u1/"},
        {"/srv/u1/", unset, unset, unset, "/srv/u1/"},
        {"/srv/u1\\", unset, unset, unset, "/srv/u1\\"},
        {"/", unset, unset, unset, "/"},
        {" ", unset, unset, unset, " /"},
        {"/srv/u1", "/t1", "/t2", "/t3", "/srv/u1/"},
        {"", "/t1", "/t2", "/t3", "/t1/"},
        {unset, "/t1", "/t2", "/t3", "/t1/"},
        {unset, "", "/t2", "/t3", "/t2/"},
        {unset, unset, "", "/t3/", "/t3/"},
        {unset, unset, unset, "/t3", "/t3/"},
        {unset, unset, unset, "C:\\t3\\", "C:\\t3\\"},
        {unset, unset, unset, unset, "/tmp/"},
        {"", "", "", "", "/tmp/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(homeFolderWith(c), c.expected);
    }
}

// Restores a variable of the real environment at the end of the scope.
class SavedVariable {
  public:
    explicit SavedVariable(const char* name) : name_(name) {
        // The value is copied because a later setenv may overwrite what getenv points to.
        if (const char* value = std::getenv(name))
            value_ = value;
    }
    SavedVariable(const SavedVariable&) = delete;
    SavedVariable& operator=(const SavedVariable&) = delete;
    ~SavedVariable() {
        // Unset and empty are kept apart, so a variable that was missing is removed again.
        if (value_)
            ::setenv(name_, value_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* name_;
    std::optional<std::string> value_;
};

TEST(HomeFolder, IsReadOnceFromTheRealEnvironment) {
    const SavedVariable savedHome("HOME");
    ::setenv("HOME", "/srv/first", 1);
    EXPECT_EQ(logic::homeFolder(), "/srv/first/");
    ::setenv("HOME", "/srv/second", 1);
    EXPECT_EQ(logic::homeFolder(), "/srv/first/");
    EXPECT_EQ(logic::defaultDownloadFolder(), "/srv/first/Downloads/");
}

} // namespace
