#pragma once
#include <filesystem>
#include <string>

/// Settings of the developer tools, from the text resource "DevToolSettings": where their files go and the
/// addresses their test scenes talk to.
class DevToolSettings {
public:
    /// The settings, read on every call (tools run rarely; tests change the resource).
    static DevToolSettings Load();

    /// Folder the tools write to: "outputDir", else the data folder's "devtools" (created when missing).
    std::filesystem::path OutputDir() const;

    std::string outputDir;         ///< empty: <data dir>/devtools
    std::string asyncTestUrl;      ///< address the text-download test fetches
    std::string webSocketAddress;  ///< address the WebSocket console connects to
};
