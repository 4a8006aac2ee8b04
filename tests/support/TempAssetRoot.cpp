/*
 * Swaps the global asset root for a new folder on construction and puts the old one back before
 * deleting that folder.
 */
#include "support/TempAssetRoot.h"

#include <unistd.h>

#include <atomic>
#include <fstream>

#include "engine/core/Resources.h"

TempAssetRoot::TempAssetRoot() {
    static std::atomic<int> counter{0};
    // The process id keeps parallel test runs apart and the counter keeps instances within one run
    // apart. Anything left by an earlier process with the same id is removed first.
    root_ = std::filesystem::temp_directory_path() /
            ("poem-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "Resources");
    previous_ = eng::Resources::AssetRoot();
    eng::Resources::SetAssetRoot(root_);
}

TempAssetRoot::~TempAssetRoot() {
    eng::Resources::SetAssetRoot(previous_);
    // The error_code overload keeps a failed delete from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

std::filesystem::path TempAssetRoot::Write(std::string_view relative, std::string_view content) const {
    auto path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

std::filesystem::path TempAssetRoot::WriteResource(std::string_view name, std::string_view json) const {
    return Write("Resources/" + std::string(name) + ".json", json);
}
