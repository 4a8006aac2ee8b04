#pragma once
#include <filesystem>
#include <string>
#include <string_view>

/// A fresh asset folder for one test: it becomes eng::Resources' root while it lives and is deleted after.
class TempAssetRoot {
public:
    TempAssetRoot();
    ~TempAssetRoot();
    TempAssetRoot(const TempAssetRoot&) = delete;
    TempAssetRoot& operator=(const TempAssetRoot&) = delete;

    const std::filesystem::path& Path() const { return root_; }
    /// Writes a file under the folder (folders are made as needed); returns its path.
    std::filesystem::path Write(std::string_view relative, std::string_view content) const;
    /// Writes the text resource Resources/<name>.json.
    std::filesystem::path WriteResource(std::string_view name, std::string_view json) const;

private:
    std::filesystem::path root_;
    std::filesystem::path previous_;
};
