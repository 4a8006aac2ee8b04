#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

/// The major and minor numbers of a version text.
struct AppVersion {
    int major = 0;
    int minor = 0;
};

/// The build's configuration: channel, language, version, consent flag, store page and save-store password.
/// Read once from the platform's text resource; the desktop editor uses the development configuration.
/// Text properties that the resource does not give are empty (none).
class AppConfig {
public:
    /// Text resources read at run time.
    static constexpr const char* ANDROID_FILE_LOAD_NAME = "AndroidAppConfig";
    static constexpr const char* iOS_File_LOAD_NAME = "iOSAppConfig";
    /// File names of those resources in the project (nothing reads them).
    static constexpr const char* ANDROID_FILE_NAME = "AndroidAppConfig.json";
    static constexpr const char* iOS_FILE_NAME = "iOSAppConfig.json";

    virtual ~AppConfig() = default;

    /// The build configuration, loaded on first use; nullptr when it cannot be loaded (tried again next
    /// time).
    static AppConfig* Inst();
    /// Does nothing; the engine driver calls it after loading.
    void Init() {}
    /// Forgets the loaded configuration so that the next Inst() loads it again (tests and tools).
    static void Reset();

    /// Whether the channel is "Development" or "iOSDevelopment" (exact).
    bool IsDevelopmentChannel() const;
    /// Whether the build's language is Chinese ("zh"); set by the loader only.
    bool IsChinese() const { return isChinese; }

    /// Developer tool: writes this configuration as JSON (UTF-8 with a byte-order mark) to
    /// <asset folder>/Resources/<name>. Returns false (and logs why) when the name or the write fails.
    bool WriteConfig(std::string_view name) const;

    /// "major.minor[.further parts]" -> the first two numbers; nothing when they are not integers.
    static std::optional<AppVersion> ParseVersion(std::string_view text);
    /// The build's own version numbers, from VERSION.
    std::optional<AppVersion> Version() const { return ParseVersion(VERSION); }

    std::string BundleName;   ///< package name of the build
    std::string ChannelName;  ///< build channel; "Development"/"iOSDevelopment" are development builds
    std::string ProductName;  ///< product name
    bool Privacy = false;     ///< the privacy consent screen must be shown once
    std::string MarketUrl;    ///< the app's store page, opened by the update prompt
    std::string CustomKey;    ///< password of the encrypted save store
    std::string Lang;         ///< language code of the build, "zh" for Chinese
    std::string VERSION;      ///< version text of the build, such as "1.0.0"

    /// The keys of the configuration's text, in order (the loader's "IsChinese" is not one of them).
    template <class Self, class V>
    static void Fields(Self& c, V& v) {
        v("BundleName", c.BundleName);
        v("ChannelName", c.ChannelName);
        v("ProductName", c.ProductName);
        v("Privacy", c.Privacy);
        v("MarketUrl", c.MarketUrl);
        v("CustomKey", c.CustomKey);
        v("Lang", c.Lang);
        v("VERSION", c.VERSION);
    }

protected:
    AppConfig() = default;

private:
    static std::unique_ptr<AppConfig> LoadConfig();
    static std::unique_ptr<AppConfig> FromResource(std::string_view name);

    bool isChinese = false;
    static std::unique_ptr<AppConfig> _inst;
};
