// Where the per-user data lives, from the environment.

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/store/DataDirectory.h"

namespace engine {
namespace {

// Sets or unsets an environment variable while it lives.
class EnvVar {
public:
    // A null value unsets the variable, while "" sets it to empty. The old value is copied first
    // because setenv() may invalidate what getenv() returned. The name is kept as a pointer, so it
    // must outlive this object; a literal does.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~EnvVar() { saved_ ? setenv(name_, saved_->c_str(), 1) : unsetenv(name_); }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    const char* name_;
    // Empty if the variable was unset before, which is not the same as holding an empty string;
    // the destructor then unsets it again.
    std::optional<std::string> saved_;
};

TEST(DataDirectory, ComesFromXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // Only an absolute XDG_DATA_HOME is used; unset, empty and relative values fall back to HOME.
    const Case cases[] = {
        {"/data/xdg", "/home/pilot", "/data/xdg/ironstride"},
        {nullptr, "/home/pilot", "/home/pilot/.local/share/ironstride"},
        {"", "/home/pilot", "/home/pilot/.local/share/ironstride"},
        {"relative/xdg", "/home/pilot", "/home/pilot/.local/share/ironstride"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(defaultDataDirectory(), std::filesystem::path(c.expected));
    }
}

TEST(DataDirectory, WithoutHomeUsesTheAccountsHomeDirectory) {
    // With both variables unset, the expected path comes from the account entry of the current
    // user id.
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    EnvVar xdg("XDG_DATA_HOME", nullptr);
    EnvVar home("HOME", nullptr);
    EXPECT_EQ(defaultDataDirectory(), std::filesystem::path(account->pw_dir) / ".local/share/ironstride");
}

}  // namespace
}  // namespace engine
