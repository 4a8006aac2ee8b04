#pragma once
#include <filesystem>
#include <string>

/// A fresh, empty folder for one test, removed with everything in it when the test ends.
class TempDir {
public:
    explicit TempDir(const std::string& tag = "test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The folder.
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};
