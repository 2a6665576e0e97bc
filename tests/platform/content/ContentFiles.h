#pragma once
// Files and settings for the content tests, put back when a test ends.
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace dw::content::testing {

/// A throwaway folder that the test writes its files into.
class TempFolder {
public:
    const std::filesystem::path& path() const { return dir_.path(); }

    /// Writes `text` to `name` inside the folder (making its folders) and returns its path.
    std::filesystem::path write(const std::filesystem::path& name, std::string_view text) const {
        auto file = path() / name;  // not const: returned, it moves
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out << text;
        return file;
    }

private:
    dw::test::TempDir dir_;
};

/// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        apply(value);
    }
    ~ScopedEnv() { apply(old_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void apply(const std::optional<std::string>& value) {
        if (value)
            setenv(name_.c_str(), value->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    std::string name_;
    std::optional<std::string> old_;
};

/// The assets folder of the source tree: the shipped files themselves.
inline std::filesystem::path sourceAssets() { return std::filesystem::path{DICEWALL_SOURCE_ASSETS}; }

}  // namespace dw::content::testing
