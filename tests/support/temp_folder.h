// A fresh folder for one test, made unique by the system and removed with all it holds.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace kestrel::test {

class TempFolder {
  public:
    // Made under the system's temporary folder as "kestrel-PREFIX-XXXXXX"; fails the test when
    // it cannot be made.
    explicit TempFolder(const std::string& prefix = "test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string string() const { return path_.string(); }
    // A name inside the folder.
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// The whole content of a file, empty when it cannot be read.
std::string fileContents(const std::filesystem::path& path);

// Every name in a folder, links not followed, so that a leftover of any kind shows.
std::set<std::string> fileNamesIn(const std::filesystem::path& folder);

} // namespace kestrel::test
