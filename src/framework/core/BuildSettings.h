#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// Settings that belong to the build rather than the program: service addresses, web pages, the feedback
/// address and the string cipher's key, read once from the text resource "BuildSettings".
/// Local runs and tests may change the addresses after loading.
class BuildSettings {
public:
    /// Name of its text resource.
    static constexpr const char* FILE_LOAD_NAME = "BuildSettings";

    /// The settings, loaded on first use; empty values where the resource gives none (logged).
    static BuildSettings& Inst();
    /// Forgets the loaded settings so that the next Inst() reads the resource again (tests and tools).
    static void Reset();

    std::string BackendBaseUrl;                ///< REST back end: an HTTPS address without a trailing slash
    std::string FeedbackMail;                  ///< recipient of the feedback mail
    std::string UserTermUrl;                   ///< the user-terms web page
    std::string PrivacyUrl;                    ///< the privacy-policy web page
    std::vector<uint8_t> CipherKey;            ///< the string cipher's AES key (resource: "CipherKey", hex)
    std::vector<uint8_t> CipherIV;             ///< the string cipher's IV (resource: "CipherIV", hex)
    std::vector<std::string> VersionInfoUrls;  ///< mirrors of the version file, in the order they are tried

private:
    static std::unique_ptr<BuildSettings> Load();
    static std::unique_ptr<BuildSettings> _inst;
};
